#pragma once
// A scene for the economy's tests: an event bus, a "UICanvas", the hub (with a rewarded video and the real
// fly effects on it) whose internet clock first loads from a clock server on 127.0.0.1 and is then set by
// the test, the coin and sheep counters the effects fly to, and the scriptable ad network. Dialogs come
// from the real prefabs; buttons are pressed through their bound calls.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "ClockServer.h"
#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Config.h"
#include "engine/platform/FakeAdNetwork.h"
#include "engine/render/Camera.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/ToastControl.h"
#include "game/meta/MapManager.h"
#include "game/services/RewandAd.h"

namespace gametest {

class EconomyFixture : public ::testing::Test {
protected:
    GameHarness h;
    ClockServer clockServer{noon()};
    engine::FakeAdNetwork* ads = nullptr;
    game::MapManager* hub = nullptr;
    // Events raised on the bus, "name param param2", in order (only those the test listens to).
    std::vector<std::string> heard;

    static engine::DateTime noon() { return *engine::DateTime::fromParts(2026, 3, 1, 12, 0, 0); }

    void SetUp() override {
        auto fake = std::make_unique<engine::FakeAdNetwork>();
        ads = fake.get();
        engine::AdNetwork::install(std::move(fake));
        engine::Config::set("clock.server", clockServer.url());
        load(true);
        ASSERT_TRUE(runUntilAnswered(h, [this] { return hub->isTimeLoaded(); }))
            << "the clock server did not answer";
        holdTick();
    }

    // (Re)loads the scene; `withHub` false leaves the hub out.
    void load(bool withHub) {
        h.loadScene("EconomyTest", [this, withHub](engine::Scene&) { build(withHub); });
        h.runFrames(1);
    }
    // The scene again, with a clock server that sends no date: the clock never loads.
    void reloadWithoutClock() {
        clockServer.sendDate(false);
        engine::Log::clear();
        load(true);
        ASSERT_TRUE(runUntilAnswered(h, [] { return engine::Log::contains("currentdate is null "); }));
        holdTick();
    }
    // The clock server sends its date again and the hub fetches it (as on regaining focus); the clock
    // then reads `now`.
    void fetchClock(engine::DateTime now) {
        clockServer.sendDate(true);
        hub->onApplicationFocus(true);
        ASSERT_TRUE(runUntilAnswered(h, [this] { return hub->isTimeLoaded(); }))
            << "the clock server did not answer";
        clockLoaded(now);
    }
    // The hub's own one-second tick is held off, so the clock reads exactly what the test sets.
    void holdTick() { hub->time = std::numeric_limits<int>::max(); }

    // The scene; `withHub` false leaves the hub out.
    void build(bool withHub) {
        auto& cam = engine::GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        engine::GameObject::create("EventManager").addComponent<game::EventManager>();
        auto& canvas = engine::GameObject::create("UICanvas");
        canvas.addComponent<engine::ui::Canvas>();
        for (const char* counter : {"CoinTargetMainMenu", "SheepTargetZoneFarm"}) {
            auto& c = engine::GameObject::create(counter, &canvas.transform());
            c.addComponent<engine::ui::RectTransform>().sizeDelta = {60, 60};
        }
        if (withHub) {
            auto& go = engine::GameObject::create("MapManager");
            hub = &go.addComponent<game::MapManager>();
            hub->coinEffect = engine::Resources::loadPrefab("Menu/CoinFly");
            hub->sheepEffect = engine::Resources::loadPrefab("Menu/SheepFly");
            hub->actionText = engine::Resources::loadPrefab("Menu/ActionText");
            go.addComponent<game::RewandAd>();
        }
    }

    // Sets the hub's (loaded) clock and tells the scene, as a successful fetch returning `now` would.
    void clockLoaded(engine::DateTime now) {
        hub->currentdate = now;
        game::EventManager::TriggerEvent("UpdateTime", &hub->gameObject(), std::string("loaded"));
    }
    // Moves the hub's clock on by `seconds` and tells the scene.
    void clockMoves(long long seconds) { clockLoaded(hub->currentdate.addSeconds(seconds)); }

    void listen(const std::string& event) {
        game::Listener l;
        l.fn = [this, event](engine::GameObject*, const game::EventText& p, const game::EventText& p2) {
            heard.push_back(event + (p ? " " + *p : "") + (p2 ? " " + *p2 : ""));
        };
        game::EventManager::StartListening(event, std::move(l));
    }

    static engine::GameObject* child(engine::GameObject* root, const std::string& path) {
        if (!root) return nullptr;
        engine::Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static std::string textAt(engine::GameObject* root, const std::string& path) {
        auto* go = child(root, path);
        auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    static bool shown(engine::GameObject* root, const std::string& path) {
        auto* go = child(root, path);
        return go && go->activeInHierarchy();
    }
    // Presses the button at `path` under `root` (its bound calls run at once).
    static void press(engine::GameObject* root, const std::string& path) {
        auto* go = child(root, path);
        ASSERT_NE(go, nullptr) << path;
        auto* b = go->getComponent<engine::ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->press();
    }
    // The messages of the toasts on screen, oldest first.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (auto* t : engine::GameObject::findObjectsOfType<game::ToastControl>()) out.push_back(t->textStr);
        return out;
    }
};

}  // namespace gametest
