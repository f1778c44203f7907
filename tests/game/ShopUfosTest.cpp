// The two UFOs the shop adds, as they play in the real level E1: the bomber drops a small bomb at its
// rhythm while the finger holds it (never more of them alive than it allows), and the mace UFO's ball hangs
// on its chain, lags behind a quick move, and strikes what it swings into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ActorsTestUtil.h"
#include "GameHarness.h"
#include "engine/input/Input.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/actors/BombDropper.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/world/GlassItem.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class ShopUfo : public ::testing::Test {
protected:
    gametest::GameHarness h;
    GameObject* ufo = nullptr;

    // Opens E1 with the shop's choice and taps to start the run (which makes the chosen weapon anew).
    void play(int weapon, const char* name) {
        game::Progress::saveBool(game::StoreKeys::weaponLocked(weapon), false);  // bought
        engine::Settings::setInt(game::StoreKeys::WEAPON, weapon);
        ASSERT_TRUE(h.loadScene("E1"));
        h.runFrames(1);
        // The first tap closes the level's start dialog; once it has gone, the next starts the run.
        for (int taps = 0; taps < 2 && game::runState().isWin; ++taps) {
            if (taps > 0) h.runFor(1.5);
            engine::Input::pointerDown({360, 640});
            h.runFrames(1);
            engine::Input::pointerUp({360, 640});
            h.runFrames(2);
        }
        ASSERT_FALSE(game::runState().isWin) << "the run started";
        ufo = GameObject::find(name);
        ASSERT_NE(ufo, nullptr);
    }
    // The finger at a world point (the UFO rides a little above it, inside its reach).
    static engine::Vec2 screenAt(float x, float y) {
        return engine::Camera::main()->worldToScreen({x, y, 0});
    }
};

TEST_F(ShopUfo, TheBomberDropsAtItsRhythmOnlyWhileHeldAndKeepsTwoAliveAtMost) {
    play(3, "UfoBomber(Clone)");
    auto* dropper = ufo->getComponent<game::BombDropper>();
    ASSERT_NE(dropper, nullptr);
    h.runFor(2);
    EXPECT_EQ(dropper->dropped(), 0) << "nothing falls while nobody steers";

    engine::Input::pointerDown(screenAt(0, -2.5f));
    h.runFor(1.5);
    EXPECT_EQ(dropper->dropped(), 0);
    h.runFor(0.2);
    EXPECT_EQ(dropper->dropped(), 1);
    size_t mostAlive = 0;
    for (int f = 0; f < 8 * 60; ++f) {
        engine::Input::pointerMove(screenAt(std::sin(f / 40.0f), -2.5f));
        h.runFrames(1);
        mostAlive = std::max(mostAlive, gametest::copiesOf("MiniBomb").size());
    }
    EXPECT_GE(dropper->dropped(), 4);
    EXPECT_LE(mostAlive, 2u);
    engine::Input::pointerUp(screenAt(0, -2.5f));
    h.runFrames(1);
    int released = dropper->dropped();
    h.runFor(3);
    EXPECT_EQ(dropper->dropped(), released);
}

TEST_F(ShopUfo, TheMaceHangsOnItsChainLagsBehindAQuickMoveAndStrikes) {
    play(2, "UfoMace(Clone)");
    GameObject* ball = GameObject::find("Ball");
    GameObject* hook = GameObject::find("UfoMace(Clone)/Hook");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(hook, nullptr);
    auto chain = [&] {
        Vec3 a = ball->transform().position(), b = hook->transform().position();
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    h.runFor(2);
    EXPECT_LE(chain(), 1.15f);
    EXPECT_LT(ball->transform().position().y, hook->transform().position().y);

    // Up above the banks at the left end of the reach, then a quick move to the right end, into a stone
    // block held in the air on the way.
    engine::Input::pointerDown(screenAt(-1.1f, 0));
    for (int f = 0; f < 120; ++f) {
        engine::Input::pointerMove(screenAt(-1.1f, 0));
        h.runFrames(1);
    }
    Vec3 rest = ball->transform().position();
    GameObject& post = engine::instantiate(*engine::Resources::loadPrefab("Items/StoneBlock"),
                                           {rest.x + 1.2f, rest.y + 0.35f, 0}, Vec3{}, nullptr);
    post.getComponent<engine::Rigidbody2D>()->setGravityScale(0);
    auto* block = post.getComponent<game::GlassItem>();
    ASSERT_NE(block, nullptr);
    bool lagged = false;
    float longest = 0;  // the chain gives a little under a hard jerk, and never lets go
    for (int f = 0; f < 60; ++f) {
        engine::Input::pointerMove(screenAt(1.1f, 0));
        h.runFrames(1);
        lagged |= ball->transform().position().x < ufo->transform().position().x - 0.3f;
        longest = std::max(longest, chain());
    }
    EXPECT_TRUE(lagged) << "the ball trails the UFO";
    EXPECT_LT(longest, 1.7f);
    EXPECT_LE(chain(), 1.15f) << "once the UFO is still";
    EXPECT_GE(block->damageTaken(), 1) << "the swing cracks the block";
    engine::Input::pointerUp(screenAt(1.1f, 0));
}

}  // namespace
