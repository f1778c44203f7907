// Nothing thrown in level E1 passes through the ground or the weapon, however fast it comes: the real
// scene and prefabs, fired far faster than any launcher throws (without continuous collision most of them
// go through: the last test shows it), with the physics stepping as in play.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kBladeUfo = 1;
constexpr float kSpeed = 90;  // metres a second: 1.8 a physics step, near the most Box2D moves a body in one
constexpr float kDrainHalfWidth = 0.9f;

// The top of the bank at x: it falls 0.8 over 2.1 towards the drain.
float bankTop(float x) { return -3.0f + 0.8f * (std::fabs(x) - kDrainHalfWidth) / 2.1f; }

const char* const kThrown[] = {"Items/Ball",      "Items/WoodPlank",  "Items/StoneBlock",
                               "Items/GlassPane", "Items/MetalBlock", "Items/StoneArch",
                               "Items/RopePiece", "Items/Bomb",       "Level/Sheep"};

class E1Tunnelling : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { start(); }

    void start() {
        engine::testing::HarnessOptions options;
        options.seed = 5;
        h_ = std::make_unique<gametest::GameHarness>(options);
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
        game::Progress::saveBool(game::StoreKeys::weaponLocked(kBladeUfo), false);  // bought
        engine::Settings::setInt(game::StoreKeys::WEAPON, kBladeUfo);
        ASSERT_TRUE(h_->loadScene("E1"));
        h_->runFrames(1);
        auto* controller = GameObject::findObjectOfType<game::MainScript>();
        ASSERT_NE(controller, nullptr);
        controller->setEnabled(false);  // no launchers: only what the test fires
    }

    // Every body of a new copy of the prefab at `at`, all moving at `velocity`.
    std::vector<Ref<Rigidbody2D>> fire(Vec3 at, Vec2 velocity, const char* prefab = nullptr) {
        if (!prefab) prefab = GetParam();
        GameObject* original = engine::Resources::loadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        if (!original) return {};
        GameObject& copy = engine::instantiate(*original, at, Vec3{});
        std::vector<Ref<Rigidbody2D>> bodies;
        for (auto* rb : copy.getComponentsInChildren<Rigidbody2D>()) {
            if (!rb->isDynamic()) continue;
            rb->setVelocity(velocity);
            bodies.push_back(rb);
        }
        EXPECT_FALSE(bodies.empty()) << prefab;
        return bodies;
    }

    // Fires the prefab straight down into each bank with no weapon about; where a body of it went into a
    // bank, or empty when none did.
    std::string throwIntoTheBanks(const char* prefab) {
        while (GameObject* weapon = GameObject::findWithTag("Player")) engine::destroyImmediate(weapon);
        for (float x : {-2.6f, 2.6f}) {
            auto bodies = fire({x, 1.5f, 0}, {0, -kSpeed}, prefab);
            for (int frame = 0; frame < 40; ++frame) {
                h_->runFrames(1);
                for (auto& b : bodies) {
                    if (!b) continue;  // broke or went off on impact: not through
                    Vec3 p = b->transform().position();
                    if (std::fabs(p.x) > kDrainHalfWidth + 0.2f && p.y <= bankTop(p.x) - 0.35f)
                        return "x " + std::to_string(p.x) + ", y " + std::to_string(p.y);
                }
            }
        }
        return {};
    }

    std::unique_ptr<gametest::GameHarness> h_;
};

TEST_P(E1Tunnelling, NothingPassesThroughTheBank) {
    const std::string into = throwIntoTheBanks(GetParam());
    EXPECT_TRUE(into.empty()) << GetParam() << " went into the bank at " << into;
}

TEST_P(E1Tunnelling, NothingPassesThroughTheSpinningBlade) {
    GameObject* weapon = GameObject::findWithTag("Player");
    ASSERT_NE(weapon, nullptr);
    weapon->transform().setPosition({0, 0, 0});
    h_->runFrames(1);
    Rigidbody2D* blade = weapon->getComponentInChildren<Rigidbody2D>();
    ASSERT_NE(blade, nullptr);
    const Vec3 b = blade->transform().position();
    auto bodies = fire({b.x - 3, b.y, 0}, {kSpeed, 0});
    for (int frame = 0; frame < 30; ++frame) {
        h_->runFrames(1);
        for (auto& body : bodies) {
            if (!body) continue;  // cut or broken by the blade: stopped
            Vec3 p = body->transform().position();
            // Through: past the blade on the far side, still at its height.
            ASSERT_FALSE(p.x > b.x + 0.9f && std::fabs(p.y - b.y) < 0.25f)
                << GetParam() << " passed through the blade to " << p.x << ", " << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Thrown, E1Tunnelling, ::testing::ValuesIn(kThrown),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('/') + 1);
                         });

// The check above can fail: with the physics' continuous collision off, most kinds end up in the banks.
TEST(E1TunnellingWithoutContinuousCollision, MostThrownKindsGoIntoTheBanks) {
    struct Probe : E1Tunnelling {
        void TestBody() override {}
        using E1Tunnelling::h_;
        using E1Tunnelling::start;
        using E1Tunnelling::throwIntoTheBanks;
    };
    int through = 0;
    std::string which;
    for (const char* prefab : kThrown) {
        Probe probe;
        probe.start();
        engine::SceneManager::activeScene().extension<engine::PhysicsWorld>().setContinuous(false);
        if (!probe.throwIntoTheBanks(prefab).empty()) ++through, which += std::string(" ") + prefab;
        probe.h_.reset();
    }
    EXPECT_GT(through, int(std::size(kThrown)) / 2) << "only" << which;
}

}  // namespace
