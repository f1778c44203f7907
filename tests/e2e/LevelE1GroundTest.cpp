// The ground of level E1 against its clutter, on the real scene and prefabs: whatever lands on the banks
// slides down into the drain, within the weapon's reach, and a jam that the drain cannot swallow on its own
// is cleared by the blade UFO under the bot, which keeps a saw UFO's line of fire off the sheep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/kits/spawn/Spawner.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "tools/Bot.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr int kBladeUfo = 1;
constexpr float kDrainHalfWidth = 0.9f;  // the banks meet the drain's lips at x = ±0.9, y = -2.2
constexpr float kWeaponReachX = 1.1f;

// The top of the bank at x: it falls 0.8 over 2.1 towards the drain.
float bankTop(float x) { return -2.2f + 0.8f * (std::fabs(x) - kDrainHalfWidth) / 2.1f; }

// E1 before any run: no launchers come, and the run controller is switched off so that none ever does.
class E1Ground : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::HarnessOptions options;
        options.seed = 5;
        h_ = std::make_unique<gametest::GameHarness>(options);
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
        game::Progress::saveBool(game::StoreKeys::weaponLocked(kBladeUfo), false);  // bought
        engine::Settings::setInt(game::StoreKeys::WEAPON, kBladeUfo);
        engine::Log::clear();
        ASSERT_TRUE(h_->loadScene("E1"));
        h_->runFrames(1);
        auto* controller = GameObject::findObjectOfType<game::MainScript>();
        ASSERT_NE(controller, nullptr);
        controller->setEnabled(false);
    }
    void TearDown() override { EXPECT_EQ(engine::Log::errorCount(), 0); }

    void removeWeapon() {
        while (GameObject* weapon = GameObject::findWithTag("Player")) engine::destroyImmediate(weapon);
    }

    // Every body of a new copy of the prefab at `at`, turned by `degrees`.
    std::vector<Ref<engine::Rigidbody2D>> drop(const std::string& prefab, Vec3 at, float degrees = 0) {
        GameObject* original = engine::Resources::loadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        if (!original) return {};
        GameObject& copy = engine::instantiate(*original, at, Vec3{0, 0, degrees});
        h_->runFrames(1);
        std::vector<Ref<engine::Rigidbody2D>> bodies;
        for (auto* rb : copy.getComponentsInChildren<engine::Rigidbody2D>()) bodies.push_back(rb);
        EXPECT_FALSE(bodies.empty()) << prefab;
        return bodies;
    }

    void runSeconds(double seconds) { h_->runFrames(int(std::lround(seconds / h_->frameTime()))); }

    std::unique_ptr<gametest::GameHarness> h_;
};

struct DropCase {
    const char* prefab;
    float x;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.prefab << " at x " << c.x; }

class E1GroundDrop : public E1Ground, public ::testing::WithParamInterface<DropCase> {};

// Hears what enters the exit zone, beside the zone's own remover: the body of the entering collider.
class ExitWatch : public engine::Behaviour {
public:
    std::function<void(const engine::Rigidbody2D*)> onEnter;
    void onTriggerEnter(engine::Collider2D& other) override {
        if (onEnter) onEnter(other.attachedRigidbody());
    }
};

// Dropped on a bank, far out or near the drain, every kind of thrown thing ends in the drain: through the
// exit, or lying in the drain's mouth where the weapon reaches it. On flat banks they stayed put. A body
// that is gone counts as through the exit only if the exit zone took it; one that broke (its pieces appear
// on the frame it goes) or a bomb that went off must have done so within the weapon's reach, and the
// pieces follow the same rule.
TEST_P(E1GroundDrop, SlidesIntoTheDrain) {
    removeWeapon();
    const DropCase& c = GetParam();
    GameObject* exitZone = GameObject::findWithTag("exit");
    ASSERT_NE(exitZone, nullptr);
    auto& exit = exitZone->addComponent<ExitWatch>();
    struct Tracked {
        Ref<engine::Rigidbody2D> body;
        Vec3 lastSeen{};
        bool gone = false, broke = false, exited = false;
    };
    std::vector<Tracked> tracked;
    auto track = [&](engine::Rigidbody2D* rb) { tracked.push_back({rb, rb->transform().position()}); };
    exit.onEnter = [&](const engine::Rigidbody2D* rb) {
        for (auto& t : tracked)
            if (rb && t.body.get() == rb) t.exited = true;
    };
    for (auto& b : drop(c.prefab, {c.x, bankTop(c.x) + 0.6f, 0})) track(b.get());
    const bool isBomb = std::string(c.prefab) == "Items/Bomb";
    for (int f = 0, n = int(std::lround(8 / h_->frameTime())); f < n; ++f) {
        h_->runFrames(1);
        bool newPieces = false;
        for (GameObject* piece : GameObject::findGameObjectsWithTag("PieceSlice")) {
            auto* rb = piece->getComponent<engine::Rigidbody2D>();
            bool known = false;
            for (auto& t : tracked) known = known || t.body.get() == rb;
            if (rb && !known) track(rb), newPieces = true;
        }
        for (auto& t : tracked) {
            if (t.body) t.lastSeen = t.body->transform().position();
            else if (!t.gone) t.gone = true, t.broke = newPieces;
        }
    }
    for (const auto& t : tracked) {
        const Vec3 p = t.lastSeen;
        if (t.gone && t.exited) continue;  // through the exit
        if (t.gone && !t.broke && !isBomb)
            ADD_FAILURE() << c.prefab << " from x " << c.x << " vanished at " << p.x << ", " << p.y
                          << " without passing the exit";
        else
            EXPECT_LT(std::fabs(p.x), kWeaponReachX)
                << c.prefab << " from x " << c.x << (t.gone ? " broke or went off at " : " stopped at ")
                << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, E1GroundDrop,
    ::testing::Values(DropCase{"Items/Ball", -2.5f}, DropCase{"Items/Ball", 2.5f},
                      DropCase{"Items/WoodPlank", -2.5f}, DropCase{"Items/WoodPlank", 1.6f},
                      DropCase{"Items/StoneBlock", -2.5f}, DropCase{"Items/StoneBlock", 2.5f},
                      DropCase{"Items/GlassPane", -2.4f}, DropCase{"Items/GlassPane", 2.4f},
                      DropCase{"Items/MetalBlock", -2.4f}, DropCase{"Items/MetalBlock", 1.5f},
                      DropCase{"Items/StoneArch", -2.1f}, DropCase{"Items/StoneArch", 2.1f},
                      DropCase{"Items/RopePiece", -2.2f}, DropCase{"Items/RopePiece", 2.2f},
                      DropCase{"Items/Bomb", -2.4f}, DropCase{"Items/Bomb", 2.4f},
                      DropCase{"Level/Sheep", -2.5f}, DropCase{"Level/Sheep", 2.5f}),
    [](const ::testing::TestParamInfo<DropCase>& info) {
        std::string name =
            std::string(info.param.prefab).substr(std::string(info.param.prefab).find('/') + 1);
        return name + (info.param.x < 0 ? "_Left" : "_Right") +
               std::to_string(int(std::fabs(info.param.x) * 10));
    });

// Dragged by the finger as low as it goes and swept from side to side over the drain, no part of any weapon
// reaches the exit, which removes whatever enters it: the blade UFO that lost its blade there could no longer
// chip a jam and never harms a sheep, so its run went on with the drain plugged and the field filling up.
class E1GroundWeaponReach : public E1Ground, public ::testing::WithParamInterface<int> {};

TEST_P(E1GroundWeaponReach, NoPartOfTheWeaponReachesTheExit) {
    game::Progress::saveBool(game::StoreKeys::weaponLocked(GetParam()), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, GetParam());
    game::EventManager::TriggerEvent("CreateWeapon");
    h_->runFrames(2);  // the replaced weapon goes at the end of the frame; the mace lets its ball swing free
    GameObject* weapon = GameObject::findWithTag("Player");
    ASSERT_NE(weapon, nullptr);
    std::vector<Ref<engine::Rigidbody2D>> parts;
    for (auto* rb : weapon->getComponentsInChildren<engine::Rigidbody2D>()) parts.push_back(rb);
    for (auto* rb : GameObject::findObjectsOfType<engine::Rigidbody2D>())
        if (rb->gameObject().compareTag("heavyhammer")) parts.push_back(rb);  // the mace's free ball
    ASSERT_FALSE(parts.empty());
    std::vector<std::string> names;
    for (auto& part : parts) names.push_back(part->gameObject().name());
    auto& exit = GameObject::findWithTag("exit")->addComponent<ExitWatch>();
    std::vector<std::string> entered;
    exit.onEnter = [&](const engine::Rigidbody2D* rb) {
        for (auto& part : parts)
            if (rb && part.get() == rb) entered.push_back(rb->gameObject().name());
    };

    // The finger lands on the playfield, not on the start panel over it (a tap there would start a run and
    // make a new weapon).
    if (GameObject* start = GameObject::find("UICanvas/TapToStart")) start->setActive(false);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto finger = [&](float x) {
        return cam->worldToScreen({x, -5, 0});
    };  // below the reach: held at its floor
    engine::Input::pointerDown(finger(0));
    h_->runFrames(1);
    const int frames = int(std::lround(8 / h_->frameTime()));
    for (int f = 0; f < frames; ++f) {
        const float x = 1.5f * std::sin(float(f) * float(h_->frameTime()) * 1.6f);
        engine::Input::pointerMove(finger(x));
        h_->runFrames(1);
    }
    engine::Input::pointerUp(finger(0));
    h_->runFrames(1);
    EXPECT_TRUE(entered.empty()) << entered.front() << " entered the exit";
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_TRUE(parts[i]) << names[i] << " of weapon " << GetParam() << " is gone";
}

const char* const kWeaponNames[] = {"SawUfo", "BladeUfo", "MaceUfo", "BomberUfo"};
INSTANTIATE_TEST_SUITE_P(Weapons, E1GroundWeaponReach, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kWeaponNames[info.param]);
                         });

// A plank wedged across the drain's throat with stones on it: the drain alone never swallows it, the bot
// with the blade UFO chips the plank until the jam falls through.
class E1GroundJam : public E1Ground {
protected:
    std::vector<Ref<engine::Rigidbody2D>> buildJam() {
        auto jam = drop("Items/WoodPlank", {0, -2.3f, 0});
        runSeconds(1);
        for (float x : {-0.25f, 0.25f})
            for (auto& b : drop("Items/StoneBlock", {x, -1.9f, 0})) jam.push_back(b);
        runSeconds(1);
        return jam;
    }
    static int remaining(const std::vector<Ref<engine::Rigidbody2D>>& jam) {
        int n = 0;
        for (auto& b : jam)
            if (b && b->transform().position().y > -2.9f) ++n;  // not yet below the throat
        return n;
    }
};

TEST_F(E1GroundJam, HoldsWithoutTheWeapon) {
    removeWeapon();
    auto jam = buildJam();
    ASSERT_EQ(remaining(jam), 3);
    runSeconds(10);
    EXPECT_EQ(remaining(jam), 3) << "the jam is not one: the drain swallows it alone";
}

// Under the bot each weapon that strikes clears the jam: the blade UFO chips the plank, the mace UFO swings its
// ball into it from either side in turns and lifts the ball clear of the throat between strikes (held low
// over the drain, the ball alone plugs it).
class E1GroundJamClear : public E1GroundJam, public ::testing::WithParamInterface<int> {};

TEST_P(E1GroundJamClear, TheBotClearsIt) {
    game::Progress::saveBool(game::StoreKeys::weaponLocked(GetParam()), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, GetParam());
    game::EventManager::TriggerEvent("CreateWeapon");
    h_->runFrames(1);
    GameObject* weapon = GameObject::findWithTag("Player");
    ASSERT_NE(weapon, nullptr);
    weapon->transform().setPosition({0, 0.4f, 0});  // lifted out of the way while the jam is built
    auto jam = buildJam();
    ASSERT_EQ(remaining(jam), 3);
    game::runState().isWin = false;  // the bot plays as in a run, with no launchers adding clutter
    tools::Bot bot;
    double seconds = 0;
    while (remaining(jam) > 0 && seconds < 30) {
        bot.update(float(h_->frameTime()));
        h_->runFrames(1);
        seconds += h_->frameTime();
    }
    EXPECT_EQ(remaining(jam), 0) << "still jammed after " << seconds << " s";
    if (remaining(jam) == 0) std::printf("weapon %d cleared the jam in %.1f s\n", GetParam(), seconds);
    // With nothing left to clear the weapon waits above the drain, and no part of it hangs in the throat.
    const float mouth = -2.2f;
    std::vector<Ref<engine::Collider2D>> parts;
    for (auto* c : weapon->getComponentsInChildren<engine::Collider2D>()) parts.push_back(c);
    for (auto* rb : GameObject::findObjectsOfType<engine::Rigidbody2D>())
        if (rb->gameObject().compareTag("heavyhammer"))
            for (auto* c : rb->gameObject().getComponents<engine::Collider2D>()) parts.push_back(c);
    for (int f = 0, n = int(std::lround(4 / h_->frameTime())); f < n; ++f) {
        bot.update(float(h_->frameTime()));
        h_->runFrames(1);
    }
    for (auto& part : parts) {
        ASSERT_TRUE(part);
        EXPECT_GT(part->bounds().y, mouth) << part->gameObject().name() << " hangs in the drain's throat";
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, E1GroundJamClear, ::testing::Values(kBladeUfo, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kBladeUfo ? "BladeUfo" : "MaceUfo");
                         });

// The bot goes for the wedged plank, as low as the weapon reaches. The blade UFO harms no sheep and goes
// straight down onto it. The saw UFO's saws leave their guns and fly outwards a little below it across the
// whole screen: it holds the gun that fires next just behind the plank, so that the saw crosses it, and
// rises until that line and the saw's burst pass clear of a living sheep standing by the drain, which
// survives the bot's play.
struct WeaponCase {
    int weapon;
    bool firesSaws;
};
void PrintTo(const WeaponCase& c, std::ostream* os) { *os << "weapon " << c.weapon; }

class E1GroundBotAim : public E1GroundJam, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(E1GroundBotAim, StrikesTheJamAndKeepsSawsOffSheep) {
    game::Progress::saveBool(game::StoreKeys::weaponLocked(GetParam().weapon), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, GetParam().weapon);
    game::EventManager::TriggerEvent("CreateWeapon");
    h_->runFrames(1);  // the replaced weapon is gone at the end of the frame
    GameObject* weapon = GameObject::findWithTag("Player");
    weapon->transform().setPosition({0, 0.4f, 0});
    auto plank = drop("Items/WoodPlank", {0, -2.3f, 0});
    runSeconds(1);
    auto sheep = drop("Level/Sheep", {1.0f, bankTop(1.0f) + 0.25f, 0});
    ASSERT_EQ(sheep.size(), 1u);
    sheep[0]->setBodyType(engine::RigidbodyType2D::Kinematic);  // stands still where the saws would pass

    game::runState().isWin = false;
    tools::Bot bot;
    bot.update(float(h_->frameTime()));
    const float plankX = plank[0]->transform().position().x;
    if (GetParam().firesSaws) {
        const float sawLine = bot.target().y - 0.2f;
        EXPECT_GE(std::fabs(sawLine - sheep[0]->transform().position().y), 0.5f)
            << "target y " << bot.target().y;
        // A saw bursts about a unit out and its pieces fly every way: past the sheep's height by that much
        // at most, and not up to the top of its reach.
        EXPECT_LT(bot.target().y, sheep[0]->transform().position().y + 1.5f)
            << "rose further than the sheep asks";
        const engine::kits::Spawner* next = nullptr;
        for (auto* gun : weapon->getComponentsInChildren<engine::kits::Spawner>())
            if (!next || gun->secondsToNextSpawn() < next->secondsToNextSpawn()) next = gun;
        ASSERT_NE(next, nullptr);
        const float gunOffset = next->transform().position().x - weapon->transform().position().x;
        const float gunAt = bot.target().x + gunOffset, outwards = gunOffset < 0 ? -1.0f : 1.0f;
        const float ahead = (plankX - gunAt) * outwards;  // how far the plank lies along the saw's flight
        EXPECT_GE(ahead, 0.0f) << "the saw starts past the plank";
        EXPECT_LE(ahead, 0.4f) << "the saw starts too far behind the plank";
    } else {
        // The blade hangs below the weapon: the weapon goes just above the plank, or as low as it reaches.
        EXPECT_NEAR(bot.target().y, std::max(-2.2f, plank[0]->transform().position().y + 0.3f), 0.02f);
        EXPECT_NEAR(bot.target().x, plankX, 0.05f);
    }
    // Played on, shot after shot, the bot's own saws and their pieces never reach the sheep.
    auto* standing = GameObject::findObjectOfType<game::Sheep>();
    ASSERT_NE(standing, nullptr);
    for (int f = 0, n = int(std::lround(8 / h_->frameTime())); f < n && !standing->ISDie(); ++f) {
        bot.update(float(h_->frameTime()));
        h_->runFrames(1);
    }
    EXPECT_FALSE(standing->ISDie()) << "the bot's saws killed the sheep standing by the drain";
}

INSTANTIATE_TEST_SUITE_P(Weapons, E1GroundBotAim,
                         ::testing::Values(WeaponCase{0, true}, WeaponCase{kBladeUfo, false}),
                         [](const ::testing::TestParamInfo<WeaponCase>& info) {
                             return std::string(info.param.firesSaws ? "SawUfo" : "BladeUfo");
                         });

}  // namespace
