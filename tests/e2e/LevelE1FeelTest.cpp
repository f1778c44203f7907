// What a player sees and hears in level E1, on the real scene and prefabs: every weapon hit on a block
// chips it with sparks, dust and the block's own voice; a sheep's death shows its face and effect with its
// sound; the count pops when a sheep passes; a blast shakes the screen; and the top of the screen keeps the
// launchers' labels readable, on screen and clear of the pause button and of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "../game/ActorsTestUtil.h"
#include "../game/GameHarness.h"
#include "../game/WorldTestUtil.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/kits/camera/CameraKit.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Sheep.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "game/level/PassFlash.h"
#include "game/world/GlassItem.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec3;

namespace {

class E1Feel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::HarnessOptions options;
        options.seed = 3;
        h_ = std::make_unique<gametest::GameHarness>(options);
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
        engine::Log::clear();
        ASSERT_TRUE(h_->loadScene("E1"));
        h_->runFrames(1);
        controller_ = GameObject::findObjectOfType<game::MainScript>();
        ASSERT_NE(controller_, nullptr);
        engine::AudioManager::clearHistory();
    }
    void TearDown() override { EXPECT_EQ(engine::Log::errorCount(), 0); }

    // A copy of the prefab at `at`, after its first frame.
    GameObject& spawn(const std::string& prefab, Vec3 at) {
        GameObject* original = engine::Resources::loadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        GameObject& copy = engine::instantiate(*original, at, Vec3{});
        h_->runFrames(1);
        return copy;
    }
    void runSeconds(double seconds) { h_->runFrames(int(std::lround(seconds / h_->frameTime()))); }

    std::unique_ptr<gametest::GameHarness> h_;
    game::MainScript* controller_ = nullptr;
};

// ---- hits -----------------------------------------------------------------------------------------

struct MaterialCase {
    const char* prefab;
    const char* voice;  // the block's hit sound
    const char* dust;   // the effect made where it is chipped
};
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.prefab; }

class E1Hits : public E1Feel, public ::testing::WithParamInterface<MaterialCase> {
protected:
    // The block, floating where the weapon's piece meets it.
    engine::Ref<game::GlassItem> block(Vec3 at) {
        GameObject& go = spawn(GetParam().prefab, at);
        go.getComponent<engine::Rigidbody2D>()->setGravityScale(0);
        return go.getComponent<game::GlassItem>();
    }
    // Chipped at least once: cracked, or broken into its pieces and gone.
    void expectChipped(const engine::Ref<game::GlassItem>& b, const char* by) {
        if (b) {
            EXPECT_LT(b->level(), 4) << by;
        }
        EXPECT_GE(gametest::played(GetParam().voice), 1) << by;
        EXPECT_FALSE(gametest::copiesOf(GetParam().dust).empty()) << by;
        EXPECT_FALSE(gametest::copiesOf("HitSparks").empty()) << by;
    }
};

// Stone, metal and glass included: on E1 nothing the launchers throw is too hard for the weapon.
TEST_P(E1Hits, AFlyingSawChipsEveryMaterialWithSparksDustAndItsVoice) {
    auto b = block({0, 1, 0});
    spawn("Level/FlyingSaw", {0.2f, 1, 0});  // touching it
    runSeconds(0.3);
    expectChipped(b, "saw");
}

TEST_P(E1Hits, TheBladeChipsEveryMaterialWithSparksDustAndItsVoice) {
    game::Progress::saveBool(game::StoreKeys::weaponLocked(1), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, 1);
    GameObject& ufo = spawn("Level/UfoBlade", {0, 1.45f, 0});  // its blade hangs 0.45 below, at y 1
    auto b = block({0.55f, 1.05f, 0});
    runSeconds(0.3);
    expectChipped(b, "blade");
    EXPECT_TRUE(ufo.activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Materials, E1Hits,
                         ::testing::Values(MaterialCase{"Items/WoodPlank", "woodhit", "DustWood"},
                                           MaterialCase{"Items/StoneBlock", "stonehit", "DustStone"},
                                           MaterialCase{"Items/MetalBlock", "metalhit", "DustMetal"},
                                           MaterialCase{"Items/GlassPane", "glasshit", "DustGlass"}),
                         [](const ::testing::TestParamInfo<MaterialCase>& info) {
                             std::string p = info.param.prefab;
                             return p.substr(p.find('/') + 1);
                         });

// A bomb's blast shows its burst and shakes the screen; the burst goes once it has faded.
TEST_F(E1Feel, ABlastBurstsAndShakesTheScreen) {
    auto* kit = engine::kits::CameraKit::instance();
    ASSERT_NE(kit, nullptr) << "E1's camera has no camera kit";
    GameObject& bomb = spawn("Items/Bomb", {0, 1, 0});
    bomb.getComponent<engine::Rigidbody2D>()->setGravityScale(0);
    bool shook = false, burst = false;
    for (int f = 0; f < int(2.5 / h_->frameTime()); ++f) {  // the fuse burns 2 s
        h_->runFrames(1);
        shook = shook || kit->isShaking();
        burst = burst || !gametest::copiesOf("BombExplosion").empty();
    }
    EXPECT_EQ(gametest::played("explosion"), 1);
    EXPECT_TRUE(burst);
    EXPECT_TRUE(shook);
    runSeconds(1);
    EXPECT_TRUE(gametest::copiesOf("BombExplosion").empty()) << "blast effects pile up";
    EXPECT_FALSE(kit->isShaking());
}

// ---- sheep ----------------------------------------------------------------------------------------

TEST_F(E1Feel, ASheepsDeathShowsItsFaceAndEffectWithItsSound) {
    GameObject& go = spawn("Level/Sheep", {0, 1, 0});
    go.getComponent<engine::Rigidbody2D>()->setGravityScale(0);
    engine::Transform* faceAt = go.transform().find("DeadFace");
    ASSERT_NE(faceAt, nullptr);
    GameObject* face = &faceAt->gameObject();
    EXPECT_FALSE(face->activeInHierarchy());
    go.getComponent<game::Sheep>()->forceDie();
    h_->runFrames(1);
    EXPECT_TRUE(face->activeInHierarchy());
    EXPECT_EQ(gametest::played("sheep die"), 1);
    ASSERT_EQ(gametest::copiesOf("SheepDieEffect").size(), 1u);
    const float startY = gametest::copiesOf("SheepDieEffect")[0]->transform().position().y;
    runSeconds(0.5);
    ASSERT_EQ(gametest::copiesOf("SheepDieEffect").size(), 1u);
    EXPECT_GT(gametest::copiesOf("SheepDieEffect")[0]->transform().position().y, startY + 0.2f) << "it rises";
    runSeconds(0.7);
    EXPECT_TRUE(gametest::copiesOf("SheepDieEffect").empty());
}

// A sheep through the drain makes the count swell and flash, then settle; after the run has ended it
// neither counts nor pops.
TEST_F(E1Feel, APassingSheepPopsTheCount) {
    controller_->StartGame();
    GameObject* number = GameObject::find("UICanvas/Number");
    ASSERT_NE(number, nullptr);
    auto* flash = number->getComponent<game::PassFlash>();
    ASSERT_NE(flash, nullptr);
    const Vec3 rest = number->transform().localScale();
    spawn("Level/Sheep", {0, -1.6f, 0});
    float biggest = 0;
    for (int f = 0; f < int(3 / h_->frameTime()) && game::runState().sheepPass == 0; ++f) h_->runFrames(1);
    ASSERT_EQ(game::runState().sheepPass, 1) << "the sheep did not fall through the drain";
    for (int f = 0; f < int(1 / h_->frameTime()); ++f) {
        h_->runFrames(1);
        biggest = std::max(biggest, number->transform().localScale().x / rest.x);
    }
    EXPECT_EQ(flash->flashes(), 1);
    EXPECT_GT(biggest, 1.3f);
    EXPECT_FLOAT_EQ(number->transform().localScale().x, rest.x) << "the count stays swollen";

    game::runState().isWin = true;
    spawn("Level/Sheep", {0, -1.6f, 0});
    runSeconds(3);
    EXPECT_EQ(flash->flashes(), 1);
}

// ---- the top of the screen ------------------------------------------------------------------------

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect spriteOnScreen(const GameObject& go, const engine::Camera& cam) {
    auto* sr = go.getComponent<engine::SpriteRenderer>();
    Rect local = sr && sr->sprite ? sr->sprite->localBounds() : Rect{};
    Vec3 p = go.transform().position();
    engine::Vec2 a = cam.worldToScreen({p.x + local.x, p.y + local.y, 0});
    engine::Vec2 b = cam.worldToScreen({p.x + local.x + local.width, p.y + local.y + local.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Over the first 30 s of a run (three pairs arrive, one pair retires while the next slides in), every
// launcher sliding in keeps its label on screen and on its own box, stays clear of the pause button, and
// no label lies on another launcher.
TEST_F(E1Feel, LaunchersAndTheirLabelsStayClearOfThePauseButtonAndOfEachOther) {
    game::Progress::saveBool(game::StoreKeys::weaponLocked(1), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, 1);  // the blade UFO: no sheep dies, the run goes on
    controller_->StartGame();
    engine::Camera* cam = engine::Camera::main();
    GameObject* pause = GameObject::find("UICanvas/btnPause");
    ASSERT_TRUE(cam && pause);
    const Rect pauseRect = pause->getComponent<engine::ui::RectTransform>()->screenRect();
    std::map<uint64_t, double> firstSeen;
    int maxSliding = 0;
    for (int f = 0; f < int(30 / h_->frameTime()); ++f) {
        h_->runFrames(1);
        const double now = engine::Time::timeSinceLevelLoad();
        struct Seen {
            GameObject* go;
            Rect body, label;
        };
        std::vector<Seen> sliding;
        for (GameObject* go : GameObject::findGameObjectsWithTag("launcher")) {
            auto [it, fresh] = firstSeen.emplace(go->instanceId(), now);
            if (now - it->second > 12) continue;  // retiring: it leaves the screen on purpose
            engine::Transform* label = go->transform().find("Label/Text");
            ASSERT_NE(label, nullptr) << go->name();
            sliding.push_back({go, spriteOnScreen(*go, *cam),
                               label->gameObject().getComponent<engine::ui::RectTransform>()->screenRect()});
        }
        maxSliding = std::max(maxSliding, int(sliding.size()));
        for (const Seen& s : sliding) {
            EXPECT_GE(s.label.x, 0) << s.go->name() << " at " << now;
            EXPECT_LE(s.label.x + s.label.width, 720) << s.go->name() << " at " << now;
            EXPECT_GE(s.label.y, 0) << s.go->name() << " at " << now;
            EXPECT_FALSE(overlaps(s.body, pauseRect)) << s.go->name() << " under the pause button at " << now;
            EXPECT_TRUE(overlaps(s.label, s.body)) << s.go->name() << "'s label is off its box at " << now;
            for (const Seen& other : sliding) {
                if (other.go == s.go) continue;
                EXPECT_FALSE(overlaps(s.label, other.body))
                    << s.go->name() << "'s label on another launcher at " << now;
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GE(maxSliding, 4) << "two pairs were never on screen together";
}

}  // namespace
