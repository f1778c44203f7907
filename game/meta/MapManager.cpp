/*
 * Keeps the hub's clock and plays its reward effects. GetInternetTime() runs on awake and on each
 * return to the foreground; it sets currentdate from a server's date header, and update() then
 * moves it on second by second. The effects arrive as events while the hub is enabled: a handler
 * finds its target object by name, fly() launches the pictures, and a coroutine adds the amount
 * label after a delay. All labels, including the undelayed "-" ones, are made by makeLabel().
 */
#include "game/meta/MapManager.h"
#include "game/core/Events.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/HttpDate.h"
#include "engine/net/WebRequest.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Instantiate.h"
#include "engine/platform/Config.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiNode.h"
#include "game/core/EventManager.h"
#include "game/core/Hub.h"
#include "game/core/WorldPoint.h"
#include "game/meta/CoinEffects.h"
#include "game/meta/SpriteGroup.h"
#include "game/services/AdManager.h"

namespace game {

engine::Ref<MapManager> MapManager::instance;

namespace {
constexpr double kCoinLabelDelay = 1.5;   // seconds from the coins' launch to the "+" label
constexpr double kSheepLabelDelay = 1.0;  // seconds from the sheep's launch to the "+" label
constexpr float kLabelRevealSeconds = 0.5f;
const engine::Vec3 kUnlockBurstAt{0, 5, 1};

std::string textOr(const EventText& t) { return t ? *t : std::string(); }

// The whole text is a decimal whole number.
bool parseWhole(const std::string& s, long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Parsing must stop exactly at the end, so "12a" is refused, and a number too large for long
    // fails through ec. A minus sign is accepted, so callers check the range themselves.
    return ec == std::errc() && p == s.data() + s.size();
}

// Goes through the TextHolder interface, so it works for whatever kind of text component the
// object carries and sets all of them.
void setTexts(engine::GameObject& go, const std::string& text) {
    for (auto& c : go.components())
        if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) t->setText(text);
}
}  // namespace

std::string MapManager::clockServer() {
    std::string url = engine::Config::getString(kClockServerKey, kDefaultClockServer);
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    bool hasHost = web && url.size() > url.find("://") + 3;
    if (!hasHost || url.find_first_of(" \t\r\n") != std::string::npos) {
        engine::Log::error(std::string("hub: config \"") + kClockServerKey +
                           "\" is not an http or https address (\"" + url + "\"); using " +
                           kDefaultClockServer);
        return kDefaultClockServer;
    }
    return url;
}

void MapManager::awake() {
    // The hub is registered before the fetch starts, so whoever reacts to its result can already
    // reach it.
    instance = this;
    setHubObject(gameObject());
    startCoroutine(GetInternetTime());
}

void MapManager::start() { AdManager::Instance().init(); }

void MapManager::update() {
    // Whole-second tick: at most one second per frame, and one at once on the first frame.
    double now = engine::Time::timeSinceLevelLoad();
    if (now < time) return;
    // A tick at 7.4 s sets the next one to 8.
    time = int(std::floor(now)) + 1;
    // The clock also advances before a fetch has succeeded, starting from year 1. Whether the date
    // is usable is therefore told by isTimeLoaded(), not by the date having changed.
    currentdate = currentdate.addSeconds(1);
}

// This fetch may overlap an earlier one that is still waiting. Each success sets the clock from
// its own answer, so the one that finishes last stands.
void MapManager::onApplicationFocus(bool focused) {
    // Back from the background: the clock did not run meanwhile, so it is fetched again.
    if (focused && gameObject().activeInHierarchy()) startCoroutine(GetInternetTime());
}

// Ends in one of three ways: "loaded" with a new date, "noload" when no date header came, or
// silently when the header is unreadable or implausible. Only the first touches the clock, so a
// failure after an earlier success leaves that time running.
engine::Routine MapManager::GetInternetTime() {
    // Only the headers matter: a HEAD spares the player's data the server's page.
    const std::string server = clockServer();
    const double timeout =
        engine::Config::getDouble(kClockTimeoutKey, engine::WebRequest::kDefaultTimeoutSeconds);
    auto request = engine::WebRequest::head(server);
    request.setTimeout(timeout);
    co_await request.send();
    // A server dates every answer it gives, refusals and errors included: any date is the time.
    std::optional<std::string> header = request.header("date");
    // A response code of 0 means no answer at all. The second request is skipped then, so an
    // offline player waits for one timeout and not two.
    if (!header && request.responseCode() != 0) {
        // It answered but gave no date (a server that refuses HEAD may say so bare): ask it as a browser would.
        auto page = engine::WebRequest::get(server);
        page.setTimeout(timeout);
        co_await page.send();
        header = page.header("date");
    }
    if (!header) {
        EventManager::TriggerEvent(Events::UpdateTime, &gameObject(), std::string("noload"));
        engine::Log::debug("currentdate is null ");
        co_return;
    }
    auto utc = engine::HttpDate::parse(*header);
    if (!utc) {
        // Not a date: the clock keeps its value and nobody is told, as if the fetch had not happened.
        engine::Log::warning("hub: the clock server's \"date\" header is not an HTTP date: \"" + *header +
                             "\"");
        co_return;
    }
    // The check comes before the clock is written, so a refused date leaves both currentdate and
    // the loaded flag as they were.
    if (!engine::DateTime::isPlausibleNow(*utc)) {
        // A server clock set to year 1 or 9999 would store claims and finish times there: not used.
        engine::Log::warning("hub: the clock server's date \"" + *header +
                             "\" is outside the years 2024 to 2099; the clock keeps its value");
        co_return;
    }
    // The header gives UTC while currentdate is local time. Date and flag are both set before the
    // event, because listeners such as the farm slots work out their time left when they hear
    // "loaded".
    currentdate = engine::DateTime::utcToLocal(*utc);
    timeLoaded_ = true;
    EventManager::TriggerEvent(Events::UpdateTime, &gameObject(), std::string("loaded"));
}

void MapManager::onEnable() {
    EventManager::StartListening(Events::StartCoinCollectEffect, this, &MapManager::StartCoinCollectEffect);
    EventManager::StartListening(Events::ShowSubCoinTextAction, this, &MapManager::ShowSubCoinTextAction);
    EventManager::StartListening(Events::AddSheepTextAction, this, &MapManager::AddSheepTextAction);
    EventManager::StartListening(Events::ShowUnlockEffect, this, &MapManager::ShowUnlockEffect);
}

// Has to mirror onEnable() entry by entry, or a disabled hub would go on receiving the events left
// out.
void MapManager::onDisable() {
    EventManager::StopListening(Events::StartCoinCollectEffect, this, &MapManager::StartCoinCollectEffect);
    EventManager::StopListening(Events::ShowSubCoinTextAction, this, &MapManager::ShowSubCoinTextAction);
    EventManager::StopListening(Events::AddSheepTextAction, this, &MapManager::AddSheepTextAction);
    EventManager::StopListening(Events::ShowUnlockEffect, this, &MapManager::ShowUnlockEffect);
}

// The copies start at the same point, the sender's place or the world origin without a sender, and
// have no parent. A template without CoinEffects is still copied but is given no target.
void MapManager::fly(const engine::Ref<engine::GameObject>& prefab, engine::GameObject* sender,
                     engine::GameObject& target, int count) {
    if (!prefab) return;
    engine::Vec3 from = sender ? worldPointOf(*sender) : engine::Vec3{};
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = engine::instantiate(*prefab, from, engine::Vec3{}, nullptr);
        if (auto* effect = copy.getComponent<CoinEffects>()) effect->setTarget(&target.transform(), false);
    }
}

void MapManager::StartCoinCollectEffect(engine::GameObject* sender, const EventText& name,
                                        const EventText& amount) {
    engine::GameObject* target = engine::GameObject::find(textOr(name));
    // Without an active target there is nowhere to fly to, so neither the coins nor the label
    // appear. The reward itself is not handled here.
    if (!target) return;
    fly(coinEffect, sender, *target, kCoinsPerGrant);
    // The target is passed as a checked reference because it may be destroyed during the delay;
    // the coroutine tests it after waiting and then drops the label. The amount is shown as
    // received, without being parsed.
    startCoroutine(runAddCoinText(engine::Ref<engine::GameObject>(target), textOr(amount)));
}

// A spent amount has no flight to wait for, so its label appears at once.
void MapManager::ShowSubCoinTextAction(engine::GameObject*, const EventText& name, const EventText& amount) {
    showActionTextCoin(textOr(name), "-", textOr(amount));
}

void MapManager::AddSheepTextAction(engine::GameObject* sender, const EventText& name,
                                    const EventText& count) {
    engine::GameObject* target = engine::GameObject::find(textOr(name));
    if (!target) return;
    long n = 0;
    // Unlike the coin amount, this text sets how many pictures are made, so anything but a
    // positive whole number stops the effect.
    if (!parseWhole(textOr(count), n) || n <= 0) return;
    // For 50 sheep, 20 fly while the label reads "+50".
    fly(sheepEffect, sender, *target, int(std::min<long>(n, kMaxSheepFlying)));
    startCoroutine(runCoutineSheep(engine::Ref<engine::GameObject>(target), std::to_string(n)));
}

void MapManager::ShowUnlockEffect(engine::GameObject*, const EventText&, const EventText&) {
    if (!UnlockEffect) return;
    engine::GameObject& burst = engine::instantiate(*UnlockEffect, kUnlockBurstAt, engine::Vec3{}, nullptr);
    // Turns the burst a further 90 degrees about x and keeps its y and z angles. Its position is
    // fixed, so the sender plays no part.
    engine::Vec3 e = burst.transform().localEulerAngles();
    burst.transform().setLocalEulerAngles({e.x + 90, e.y, e.z});
}

engine::Routine MapManager::runAddCoinText(engine::Ref<engine::GameObject> target, std::string value) {
    co_await engine::waitSeconds(kCoinLabelDelay);
    if (target) showActionTextCoin(target.get(), "+", value);
}

engine::Routine MapManager::runCoutineSheep(engine::Ref<engine::GameObject> target, std::string value) {
    co_await engine::waitSeconds(kSheepLabelDelay);
    if (target) showActionTextSheep(target.get(), "+", value);
}

void MapManager::showActionTextCoin(const std::string& nameTarget, const std::string& type,
                                    const std::string& value) {
    if (engine::GameObject* target = engine::GameObject::find(nameTarget))
        showActionTextCoin(target, type, value);
}

void MapManager::showActionTextCoin(engine::GameObject* target, const std::string& type,
                                    const std::string& value) {
    if (target) makeLabel(*target, type, value);
}

void MapManager::showActionTextSheep(engine::GameObject* target, const std::string& type,
                                     const std::string& value) {
    if (!target) return;
    engine::GameObject* label = makeLabel(*target, type, value);
    if (!label) return;
    auto* group = label->getComponent<SpriteGroup>();
    // The label is already on screen here. Without a usable first sprite it simply keeps the
    // picture of its template.
    if (!group || group->sprites.empty() || !group->sprites.front()) return;
    engine::Transform& tr = label->transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::GameObject& child = tr.child(i)->gameObject();
        if (child.name() != "gold") continue;
        if (auto* image = child.getComponent<engine::ui::Image>()) image->sprite = group->sprites.front();
    }
}

// Returns null when no label template is set, which showActionTextSheep() checks before changing
// the picture. The label has no parent, so it stays where the target was when it was made.
engine::GameObject* MapManager::makeLabel(engine::GameObject& target, const std::string& type,
                                          const std::string& value) {
    if (!actionText) return nullptr;
    engine::GameObject& label =
        engine::instantiate(*actionText, worldPointOf(target), engine::Vec3{}, nullptr);
    if (auto* canvas = label.getComponent<engine::ui::Canvas>()) canvas->sortingLayer = "UI";
    engine::Transform& tr = label.transform();
    // Looks at direct children only and picks them by name, so the template must keep "Text" and
    // "Info" at its top level.
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::GameObject& child = tr.child(i)->gameObject();
        if (child.name() == "Text") {
            for (auto& c : child.components())
                if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) {
                    // The amount is revealed over half a second on the first text component found,
                    // whereas the sign in "Info" is set at once on all of them.
                    engine::tween::text(*t, value, kLabelRevealSeconds, true, true);
                    break;
                }
        } else if (child.name() == "Info") {
            setTexts(child, type);
        }
    }
    return &label;
}

}  // namespace game
