#pragma once
// The hub of a scene, one per scene that uses the farm, the daily reward, reward dialogs, promoted apps or
// fire; other components reach it (and the components on its object) through `instance`. It keeps the
// internet clock (the "date" header of the clock server, then one second per second of scene time), plays
// the reward effects asked for on the event bus (coins or sheep flying to a counter, "+"/"-" amount
// labels, the unlock burst) and starts the ad network on its first frame.
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/DateTime.h"
#include "engine/time/Routine.h"
#include "game/core/MyEvent.h"

namespace game {

class MapManager : public engine::Behaviour {
public:
    // The hub created most recently (null once its scene is gone). Set when a hub is created.
    static engine::Ref<MapManager> instance;

    // ---- settings: effect templates ----
    engine::Ref<engine::GameObject> coinEffect;    // one flying coin (carries CoinEffects)
    engine::Ref<engine::GameObject> sheepEffect;   // one flying sheep (carries CoinEffects)
    engine::Ref<engine::GameObject> actionText;    // the floating amount label ("Text", "Info", "gold")
    engine::Ref<engine::GameObject> UnlockEffect;  // the unlock burst

    // ---- the internet clock ----
    // Local date and time; the smallest date (year 1) until the first successful fetch.
    engine::DateTime currentdate;
    // Whether a fetch has set the clock since this hub was created.
    bool isTimeLoaded() const { return timeLoaded_; }
    // The scene time, whole seconds, at which the clock next advances.
    int time = 0;

    // Coins flying per grant, whatever the amount.
    static constexpr int kCoinsPerGrant = 8;
    // Sheep flying per grant: one per sheep, at most this many (the label still reads the whole count).
    static constexpr int kMaxSheepFlying = 20;
    // The config key of the clock server's address (an http or https URL; the headers of its root are
    // fetched). Any always-on public web server does; the default is the one the game ships with, used
    // when the config names none or a bad one.
    static inline const char* const kClockServerKey = "clock.server";
    static inline const char* const kDefaultClockServer = "https://www.wikipedia.org/";
    // Seconds a fetch may take before it counts as failed (config; the web default when absent).
    static inline const char* const kClockTimeoutKey = "clock.timeoutSeconds";

    // Fetches the date from the clock server and raises "UpdateTime" ("loaded" or "noload").
    engine::Routine GetInternetTime();

    // A floating amount label (sign `type`, amount `value`) at the active object named `nameTarget`.
    void showActionTextCoin(const std::string& nameTarget, const std::string& type, const std::string& value);
    void showActionTextCoin(engine::GameObject* target, const std::string& type, const std::string& value);
    // The sheep variant (its "gold" picture shows the first sprite of the label's SpriteGroup).
    void showActionTextSheep(engine::GameObject* target, const std::string& type, const std::string& value);

    // ---- event handlers ----
    void StartCoinCollectEffect(engine::GameObject* sender, const EventText& name, const EventText& amount);
    void ShowSubCoinTextAction(engine::GameObject* sender, const EventText& name, const EventText& amount);
    void AddSheepTextAction(engine::GameObject* sender, const EventText& name, const EventText& count);
    void ShowUnlockEffect(engine::GameObject* sender, const EventText& param, const EventText& param2);

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;

    static void describe(engine::TypeInfo<MapManager>& t) {
        t.field("coinEffect", &MapManager::coinEffect)
            .field("sheepEffect", &MapManager::sheepEffect)
            .field("actionText", &MapManager::actionText)
            .field("UnlockEffect", &MapManager::UnlockEffect);
    }

private:
    engine::Routine runAddCoinText(engine::Ref<engine::GameObject> target, std::string value);
    engine::Routine runCoutineSheep(engine::Ref<engine::GameObject> target, std::string value);
    engine::GameObject* makeLabel(engine::GameObject& target, const std::string& type,
                                  const std::string& value);
    void fly(const engine::Ref<engine::GameObject>& prefab, engine::GameObject* sender,
             engine::GameObject& target, int count);
    static std::string clockServer();

    bool timeLoaded_ = false;
};

}  // namespace game
