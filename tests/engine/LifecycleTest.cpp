// Lifecycle order: awake/onEnable/start/update/onDisable/onDestroy as objects are created, copied,
// switched off and destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
// The one log that every Recorder writes to. It outlives the harness, so a test that compares it
// clears it first, once the setup calls it does not care about are done.
std::vector<std::string> calls;

// Logs each lifecycle call as "label:call", so that one list shows the order across several
// objects.
class Recorder : public Behaviour {
public:
    std::string label = "r";
    // Optional extra work inside update, run after the update is logged, so whatever it causes
    // appears later in the list.
    std::function<void(Recorder&)> onUpdate;
    void awake() override { calls.push_back(label + ":awake"); }
    void onEnable() override { calls.push_back(label + ":enable"); }
    void start() override { calls.push_back(label + ":start"); }
    void update() override {
        calls.push_back(label + ":update");
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { calls.push_back(label + ":disable"); }
    void onDestroy() override { calls.push_back(label + ":destroy"); }
    // Registers label as a field, which is how a copy gets its template's label: in
    // InstantiateDuringUpdate the copy logs as "c" from its awake on.
    static void describe(TypeInfo<Recorder>& t) { t.field("label", &Recorder::label); }
};

using Calls = std::vector<std::string>;

struct Scenario {
    const char* name;
    std::function<void(engine::testing::Harness&)> run;
    Calls expected;
};

class LifecycleScenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(LifecycleScenarios, CallSequence) {
    engine::testing::Harness h;
    calls.clear();
    GetParam().run(h);
    // Compared while the harness is still alive, so calls made when it is torn down cannot enter
    // the result.
    EXPECT_EQ(calls, GetParam().expected);
}

Recorder& addRecorder(GameObject& go, const std::string& label) {
    // The label is known before awake runs only on a detached object; here it is set right after.
    auto& r = go.addComponent<Recorder>();
    // On an active object awake and onEnable have already run inside addComponent, hence "r:awake"
    // and "r:enable" followed by "a:start". On an inactive one nothing has run yet, so the calls
    // all carry the given label.
    r.label = label;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleScenarios,
    ::testing::Values(
        Scenario{"AddToActiveObject",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     addRecorder(go, "a");
                     // start comes right before the first update, in the same frame, and is not
                     // repeated in the second.
                     h.runFrames(2);
                 },
                 {"r:awake", "r:enable", "a:start", "a:update", "a:update"}},
        Scenario{"InstantiateDuringUpdate",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     auto& r = addRecorder(go, "a");
                     // A detached template has no lifecycle calls of its own: nothing is logged
                     // for "c" until a copy of it is made.
                     auto tpl = GameObject::createDetached("tpl");
                     tpl->addComponent<Recorder>().label = "c";
                     const GameObject* t = tpl.get();
                     bool once = false;
                     // The captured flag is local to this scenario, so no update may run after the
                     // scenario returns.
                     r.onUpdate = [&, t](Recorder&) {
                         if (once) return;
                         once = true;
                         // awake and onEnable of the copy run inside this call, before the next
                         // line. Its start waits until the current update is over, and its first
                         // update comes in the second frame, after that of "a".
                         instantiate(*t);
                         calls.push_back("a:after-instantiate");
                     };
                     h.runFrames(2);
                 },
                 {"r:awake", "r:enable", "a:start", "a:update", "c:awake", "c:enable", "a:after-instantiate",
                  "c:start", "a:update", "c:update"}},
        Scenario{"DestroyInsideUpdate",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     auto& r = addRecorder(go, "a");
                     r.onUpdate = [](Recorder& self) {
                         // The destroy is only queued, so self may still be used after it.
                         // onDisable and onDestroy follow later, and the other two frames bring no
                         // update.
                         destroy(&self.gameObject());
                         calls.push_back("a:still-valid");
                     };
                     h.runFrames(3);
                 },
                 {"r:awake", "r:enable", "a:start", "a:update", "a:still-valid", "a:disable", "a:destroy"}},
        Scenario{"DeactivateAndReactivate",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     addRecorder(go, "a");
                     h.runFrames(1);
                     // onDisable is logged at once and the frame in between adds nothing. Coming
                     // back brings onEnable but no second awake or start.
                     go.setActive(false);
                     h.runFrames(1);
                     go.setActive(true);
                     h.runFrames(1);
                 },
                 {"r:awake", "r:enable", "a:start", "a:update", "a:disable", "a:enable", "a:update"}},
        Scenario{"AddToInactiveObject",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     // Switched off before the component is added, so that even awake is put off
                     // until the object is activated.
                     go.setActive(false);
                     addRecorder(go, "a");
                     h.runFrames(1);
                     calls.push_back("activate");
                     go.setActive(true);
                     h.runFrames(1);
                 },
                 {"activate", "a:awake", "a:enable", "a:start", "a:update"}},
        Scenario{"DisabledBehaviourAwakesButDoesNotStart",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     go.setActive(false);
                     auto& r = addRecorder(go, "a");
                     // Activating the object wakes a disabled behaviour but goes no further:
                     // onEnable, start and update wait for setEnabled(true), and the frame in
                     // between logs nothing.
                     r.setEnabled(false);
                     go.setActive(true);
                     h.runFrames(1);
                     r.setEnabled(true);
                     h.runFrames(1);
                 },
                 {"a:awake", "a:enable", "a:start", "a:update"}},
        Scenario{"ChildrenAreDestroyedFirst",
                 [](engine::testing::Harness& h) {
                     auto& parent = h.createObject("p");
                     auto& child = h.createObject("c", &parent.transform());
                     addRecorder(parent, "p");
                     addRecorder(child, "c");
                     h.runFrames(1);
                     // Drops the start-up calls. Both objects still update in the frame of the
                     // destroy, and then the child is disabled and destroyed completely before its
                     // parent.
                     calls.clear();
                     destroy(parent);
                     h.runFrames(1);
                 },
                 {"p:update", "c:update", "c:disable", "c:destroy", "p:disable", "p:destroy"}},
        Scenario{"DelayedDestroyWaitsScaledTime",
                 [](engine::testing::Harness& h) {
                     auto& go = h.createObject("a");
                     addRecorder(go, "a");
                     h.runFrames(1);
                     calls.clear();
                     // Two frames at 60 a second make 0.033 s and three make 0.05 s, so 0.04 s
                     // lets three updates through. The fourth frame shows that no more follow.
                     destroy(go, 0.04f);  // due between the third and fourth frame
                     h.runFrames(4);
                 },
                 {"a:update", "a:update", "a:update", "a:disable", "a:destroy"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(Lifecycle, RefTurnsNullOnlyWhenTheDestroyHappens) {
    engine::testing::Harness h;
    auto& go = h.createObject("a");
    Ref<GameObject> ref(go);
    destroy(go);
    EXPECT_TRUE(ref) << "still valid until the end of the frame";
    h.runFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    engine::testing::Harness h;
    auto& go = h.createObject("a");
    auto& r = go.addComponent<Recorder>();
    // r dangles once the component is gone, so the checks after the frame go through this Ref.
    Ref<Recorder> ref(r);
    // Drops awake and onEnable, which ran inside addComponent. start and update are still to come,
    // because the queued destroy takes effect after them.
    calls.clear();
    destroy(r);
    h.runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(calls, (Calls{"r:start", "r:update", "r:disable", "r:destroy"})) << "it lives out its frame";
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    engine::testing::Harness h;
    auto& off = h.createObject("off");
    off.setActive(false);
    auto& go = h.createObject("a");
    go.addComponent<Recorder>();
    calls.clear();
    // The change of parent alone disables the behaviour, with no frame run in between. This is
    // also why no start or update shows up in the log.
    go.transform().setParent(&off.transform());
    EXPECT_EQ(calls, (Calls{"r:disable"}));
    EXPECT_FALSE(go.activeInHierarchy());
    go.transform().setParent(nullptr);
    EXPECT_EQ(calls, (Calls{"r:disable", "r:enable"}));
}

}  // namespace
