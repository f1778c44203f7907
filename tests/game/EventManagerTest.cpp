// The event bus: registration of the scene's bus, subscription identity and delivery while the
// subscriber list changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "game/core/EventManager.h"

using game::EventManager;
using game::EventText;
using game::Listener;

namespace {

// Probes placed in a scene subscribe to the bus and append what they hear to this shared journal,
// so comparing it with an expected list checks who was called, with what, and in which order. A
// probe's optional hook runs in the middle of a delivery, which lets a test unsubscribe, destroy,
// create or raise while the bus is still going through its subscribers. SetUp empties the journal,
// and tests that raise in stages clear it between them.
std::vector<std::string> journal;

// Subscribes to "Ping" while enabled and writes what it hears into the journal.
class BusProbe : public engine::Behaviour {
public:
    std::string label = "probe";
    // Subscribing and unsubscribing name the same object and method, so toggling a probe's enabled
    // state adds and removes exactly this registration.
    void onEnable() override { EventManager::StartListening("Ping", this, &BusProbe::onPing); }
    void onDisable() override { EventManager::StopListening("Ping", this, &BusProbe::onPing); }
    void onPing(engine::GameObject* obj, const EventText& p, const EventText& p2) {
        journal.push_back(label + ":" + (obj ? obj->name() : "-") + ":" + p.value_or("<none>") + ":" +
                          p2.value_or("<none>"));
        // The entry is written before the hook runs, so anything a nested raise adds comes after
        // it.
        if (onHear) onHear();
    }
    std::function<void()> onHear;
    static void describe(engine::TypeInfo<BusProbe>& t) { t.field("label", &BusProbe::label); }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene JSON used below names BusProbe as a component type, so it has to be registered
        // before that scene is loaded.
        engine::TypeRegistry::ensure<BusProbe>();
        journal.clear();
    }
    gametest::GameHarness h;

    // A scene with a bus and `n` probes named p0, p1, ...
    std::vector<BusProbe*> sceneWithProbes(int n) {
        // The bus comes first because a probe subscribes as soon as it is added; without one it
        // would only log an error. Adding the probes in index order also makes p0, p1, ... the
        // delivery order.
        h.createObject("Bus").addComponent<EventManager>();
        std::vector<BusProbe*> probes;
        for (int i = 0; i < n; ++i) {
            // Appended, not concatenated: GCC 12 warns falsely on "literal" + std::string in release builds.
            std::string id = std::to_string(i);
            auto& p = h.createObject(std::string("P").append(id)).addComponent<BusProbe>();
            p.label = std::string("p").append(id);
            probes.push_back(&p);
        }
        return probes;
    }
};

TEST_F(EventBusTest, WithoutABusRaisesAreSilentAndSubscribesLogEachTime) {
    engine::Log::clear();
    EventManager::TriggerEvent("Ping");
    EventManager::StopListening("Ping", Listener{});
    EXPECT_EQ(engine::Log::count("Have no event manager on scene"), 0);

    auto& a = h.createObject("A").addComponent<BusProbe>();
    auto& b = h.createObject("B").addComponent<BusProbe>();
    (void)a, (void)b;
    // No frame has run yet: each of the two probes subscribed, and logged, while being added.
    EXPECT_EQ(engine::Log::count("Have no event manager on scene"), 2);
    EventManager::TriggerEvent("Ping");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusTest, ASubscriberCreatedBeforeTheBusFindsItAndTheBusKeepsThatRegistration) {
    // Content creates every object before any of them wakes, so the probe subscribes first.
    engine::Log::clear();
    auto errors = engine::ContentLoader::loadSceneJson(R"({"name": "S", "objects": [
        {"name": "Early", "components": [{"type": "BusProbe", "label": "early"}]},
        {"name": "Bus", "components": [{"type": "EventManager"}]}]})",
                                                       "test", engine::SceneManager::activeScene());
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(engine::Log::count("Have no event manager on scene"), 0);
    h.runFrames(1);
    ASSERT_NE(engine::GameObject::find("Bus"), nullptr);
    // The bus the early probe registered with must be the very component on the "Bus" object, or
    // its subscription would be lost.
    EXPECT_EQ(EventManager::instance.get(), engine::GameObject::find("Bus")->getComponent<EventManager>());
    EventManager::TriggerEvent("Ping", engine::GameObject::find("Bus"), "a", "b");
    EXPECT_EQ(journal, (std::vector<std::string>{"early:Bus:a:b"}));
}

TEST_F(EventBusTest, ASecondBusRemovesItsObjectAndSubscriptionsStayWithTheFirst) {
    auto probes = sceneWithProbes(1);
    EventManager* first = EventManager::instance.get();
    auto& second = h.createObject("Bus2");
    second.addComponent<EventManager>();
    // A Ref turns false once its object is destroyed, so it can be tested after the frame that
    // removes Bus2, when the plain reference can no longer be used.
    engine::Ref<engine::GameObject> secondRef(second);
    h.runFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(EventManager::instance.get(), first);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventBusTest, SubscriptionIdentityIsTheObjectAndOperationPair) {
    auto probes = sceneWithProbes(1);
    BusProbe& p = *probes[0];
    p.setEnabled(false);
    p.setEnabled(true);
    // Had the disable not removed the first registration, enabling again would have made this 2.
    EXPECT_EQ(EventManager::listenerCount("Ping"), 1);

    // The same pair twice runs twice.
    EventManager::StartListening("Ping", &p, &BusProbe::onPing);
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal.size(), 2u);

    // A handler made anew for the same pair removes both.
    EventManager::StopListening("Ping", Listener::of(&p, &BusProbe::onPing));
    // The count goes from 2 to 0 in one call: matching is by object and method, not by the
    // particular Listener, and duplicates go together.
    EXPECT_EQ(EventManager::listenerCount("Ping"), 0);
    journal.clear();
    EventManager::TriggerEvent("Ping");
    EventManager::TriggerEvent("NeverSubscribed");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusTest, ChangesDuringDeliveryApplyFromTheNextRaise) {
    auto probes = sceneWithProbes(3);
    // p0 unsubscribes p1 and itself, and brings a late subscriber; the current raise is unchanged.
    BusProbe* late = nullptr;
    probes[0]->onHear = [&] {
        if (late) return;
        // Disabling p1 runs its onDisable and so unsubscribes it, yet it still hears the raise in
        // progress.
        probes[1]->setEnabled(false);
        EventManager::StopListening("Ping", probes[0], &BusProbe::onPing);
        // The new probe subscribes while p0 is being called, and is missing from this raise for
        // that reason; its label is set before the next one.
        late = &h.createObject("Late").addComponent<BusProbe>();
        late->label = "late";
    };
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p0:-:<none>:<none>", "p1:-:<none>:<none>", "p2:-:<none>:<none>"}));
    journal.clear();
    EventManager::TriggerEvent("Ping");
    // Three subscribers less p0 and p1, plus the late one, leaves two, with the newcomer last.
    EXPECT_EQ(journal, (std::vector<std::string>{"p2:-:<none>:<none>", "late:-:<none>:<none>"}));
}

TEST_F(EventBusTest, ANestedRaiseIsDeliveredBeforeTheOuterOneGoesOn) {
    auto probes = sceneWithProbes(2);
    auto& inner = h.createObject("Inner").addComponent<BusProbe>();
    inner.label = "inner";
    // Every probe subscribes to "Ping" when enabled; without this, inner would also hear the outer
    // raise and add an entry of its own.
    EventManager::StopListening("Ping", &inner, &BusProbe::onPing);
    EventManager::StartListening("Pong", &inner, &BusProbe::onPing);
    probes[0]->onHear = [] { EventManager::TriggerEvent("Pong", nullptr, ""); };
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p0:-:<none>:<none>", "inner:-::<none>", "p1:-:<none>:<none>"}));
}

TEST_F(EventBusTest, ASubscriberDestroyedDuringDeliveryIsNotCalled) {
    auto probes = sceneWithProbes(2);
    // Unlike a probe that is merely disabled, which still hears the current raise, a destroyed one
    // must be skipped at once, as its handler would run on an object that is gone.
    probes[0]->onHear = [&] { engine::destroyImmediate(&probes[1]->gameObject()); };
    EventManager::TriggerEvent("Ping");
    EXPECT_EQ(journal, (std::vector<std::string>{"p0:-:<none>:<none>"}));
}

TEST_F(EventBusTest, ASceneChangeDropsTheBusAndItsSubscriptions) {
    sceneWithProbes(1);
    h.loadScene("Next",
                [](engine::Scene&) { engine::GameObject::create("Bus").addComponent<EventManager>(); });
    // The new scene's own bus has taken over as the instance, and it starts with no listeners from
    // the old scene.
    ASSERT_TRUE(EventManager::instance);
    EventManager::TriggerEvent("Ping");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(EventManager::listenerCount("Ping"), 0);

    h.loadScene("Empty", [](engine::Scene&) {});
    // With no bus in the new scene, the instance must read as empty rather than keep pointing at
    // the destroyed one.
    EXPECT_FALSE(EventManager::instance);
}

}  // namespace
