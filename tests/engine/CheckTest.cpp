// Misuse that used to pass in silence: the debug build stops on it with a message saying what was wrong
// and how to fix it; the release build logs that message once and the call returns a safe value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct Misuse {
    const char* name;
    // A distinctive part of the message (what was wrong), and of the advice.
    const char* what;
    const char* fix;
    // Makes the mistake once on a fresh engine; true when the call returned its safe value.
    std::function<bool()> make;
};

bool deadRef() {
    engine::testing::Harness h;
    GameObject& go = h.createObject("Gone");
    Ref<GameObject> ref(go);
    destroyImmediate(&go);
    return ref.operator->() == nullptr;
}

bool unsetRef() {
    engine::testing::Harness h;
    Ref<Transform> ref;  // another instantiation than deadRef's: a check site of its own
    return ref.operator->() == nullptr;
}

bool childOutOfRange() {
    engine::testing::Harness h;
    GameObject& parent = h.createObject("Parent");
    h.createObject("Only", &parent.transform());
    return parent.transform().child(1) == nullptr && parent.transform().child(-1) == nullptr;
}

bool touchOutOfRange() {
    engine::testing::Harness h;
    Input::pointerDown({10, 20}, 0);
    h.runFrames(1);
    Touch t = Input::touch(1);
    return t.fingerId == Touch{}.fingerId && t.position.x == 0 && t.position.y == 0;
}

bool tweenWithoutTweenSubsystem() {
    Engine bare;  // no subsystems at all
    GameObject& go = GameObject::create("Mover");
    Tween& first = tween::moveX(go.transform(), 5, 1);
    Tween& second = tween::moveX(go.transform(), 7, 1);
    // Two dropped tweens are two live objects: chaining on the first after the second is safe.
    first.delay(1).ease(Ease::Linear);
    return &first != &second && !first.isActive() && !second.isActive();
}

bool timeWithoutEngine() {
    // No engine exists here: Time reads a stopped clock.
    return !Engine::exists() && Time::time() == 0 && Time::deltaTime() == 0 && Time::timeScale() == 1;
}

const Misuse kMisuses[] = {
    {"DeadRef", "its target was destroyed", "test it first", deadRef},
    {"UnsetRef", "it was never set", "test it first", unsetRef},
    {"ChildOutOfRange", "Transform::child\\(1\\) of \"Parent\", which has 1 children", "childCount",
     childOutOfRange},
    {"TouchOutOfRange", "Input::touch\\(1\\) with 1 touches down", "touchCount", touchOutOfRange},
    {"TweenWithoutTweenSubsystem", "no tween subsystem running", "installEngineModules",
     tweenWithoutTweenSubsystem},
    {"TimeWithoutEngine", "Time is read while no engine exists", "create the engine", timeWithoutEngine},
};

void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

class Misuses : public ::testing::TestWithParam<Misuse> {};

// Restores the build's tier after a test switched it.
struct TierScope {
    explicit TierScope(CheckTier t) : previous(check::setTier(t)) {}
    ~TierScope() { check::setTier(previous); }
    CheckTier previous;
};

}  // namespace

TEST_P(Misuses, StopTierStopsWithWhatWasWrongAndHowToFixIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse& m = GetParam();
    EXPECT_DEATH(
        {
            check::setTier(CheckTier::Stop);
            m.make();
        },
        std::string("misuse: .*") + m.what + ".*fix: .*" + m.fix);
}

TEST_P(Misuses, LogOnceTierLogsOnceAndReturnsSafely) {
    TierScope tier(CheckTier::LogOnce);
    const Misuse& m = GetParam();
    auto misuseLines = [] {
        int n = 0;
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error && l.text.starts_with("misuse: ")) ++n;
        return n;
    };
    Log::clear();
    EXPECT_TRUE(m.make());
    EXPECT_EQ(misuseLines(), 1);
    Log::clear();
    EXPECT_TRUE(m.make());  // the same mistake again: no second line
    EXPECT_EQ(misuseLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Check, Misuses, ::testing::ValuesIn(kMisuses),
                         [](const ::testing::TestParamInfo<Misuse>& info) {
                             return std::string(info.param.name);
                         });

// Nothing safe can stand in for a missing engine or share a running one's clock: both tiers stop.
TEST(Check, EngineMisuseStopsInEveryTier) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (CheckTier t : {CheckTier::Stop, CheckTier::LogOnce}) {
        EXPECT_DEATH(
            {
                check::setTier(t);
                Engine::current();
            },
            "misuse: Engine::current\\(\\) called while no engine exists.*fix: .*Engine::exists");
        EXPECT_DEATH(
            {
                check::setTier(t);
                Engine first;
                Engine second;
            },
            "misuse: a second engine::Engine was created.*fix: destroy the first");
    }
}

TEST(Check, TheBuildPicksTheTier) {
#ifdef NDEBUG
    EXPECT_EQ(check::tier(), CheckTier::LogOnce);
#else
    EXPECT_EQ(check::tier(), CheckTier::Stop);
#endif
}
