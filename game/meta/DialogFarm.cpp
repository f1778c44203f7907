/*
 * Keeps an open farm dialog in step with the store, the internet clock and the slots. The sheep
 * count is read from Progress at start and again on ZoneSheepUIReload. The cover is set from
 * HubClock at each enabling and follows UpdateTime from then on. The speed-up button has no event
 * of its own, so update polls for it. Listening starts in onEnable and ends in onDisable, which
 * must name the same events and handlers.
 */
#include "game/meta/DialogFarm.h"
#include "game/core/Events.h"
#include "game/meta/HubClock.h"

#include "engine/object/Instantiate.h"
#include "engine/time/Time.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/PopupClips.h"
#include "game/core/Progress.h"
#include "game/core/TextRef.h"
#include "game/meta/DialogRewandTime.h"
#include "game/meta/ItemSheepFarm.h"
#include "game/meta/ObjectRefs.h"

namespace game {

void DialogFarm::describe(engine::TypeInfo<DialogFarm>& t) {
    t.field("SheepTotal", &DialogFarm::SheepTotal)
        .field("LoadingPanel", &DialogFarm::LoadingPanel)
        .field("btnSheepFaster", &DialogFarm::btnSheepFaster);
    t.method("Show", &DialogFarm::Show)
        .method("Hide", &DialogFarm::Hide)
        .method("onFaster", &DialogFarm::onFaster)
        .method("loadValue", &DialogFarm::loadValue);
}

void DialogFarm::Show() {
    gameObject().setActive(true);
    playPopupClip(gameObject(), "DialogShow");
}

engine::GameObject* DialogFarm::showFrom(engine::Ref<engine::GameObject>& made,
                                         const engine::Ref<engine::GameObject>& prefab,
                                         engine::Transform* fallbackParent) {
    if (!made) {
        if (!prefab) return nullptr;
        engine::GameObject* canvas = engine::GameObject::find("UICanvas");
        // Stored through the caller's reference, so the next call finds this farm and only shows
        // it again.
        made = &engine::instantiate(*prefab, engine::Vec3{}, engine::Vec3{},
                                    canvas ? &canvas->transform() : fallbackParent);
    }
    // Show also plays the clip; an object without a DialogFarm on it can only be activated.
    if (auto* farm = made->getComponent<DialogFarm>()) farm->Show();
    else made->setActive(true);
    return made.get();
}

// Takes effect at once, without a hide clip. The object is kept, so showFrom can bring it back.
void DialogFarm::Hide() { gameObject().setActive(false); }

void DialogFarm::onFaster() { DialogConfirm::showRewandTime(); }

void DialogFarm::loadValue() { setText(SheepTotal, std::to_string(Progress::sheep())); }

void DialogFarm::start() {
    loadValue();
    refreshFaster();
}

void DialogFarm::refreshFaster() {
    // Both conditions must hold. With kPerLaunch at 3, counts 0 to 2 leave the offer open and the
    // third grant makes 3 < 3 false.
    setShown(btnSheepFaster,
             Const::TIME_SHEEP_FASTER_COUNT < DialogRewandTime::kPerLaunch && ItemSheepFarm::busySlots() > 0);
}

void DialogFarm::update() {
    // A sheep put in or collected shows or hides the offer within a quarter of a second.
    const double now = engine::Time::unscaledTime();
    // nextRefresh_ starts at 0, so the first update looks at once; after a look at 10.0 the next
    // comes on the first frame at or past 10.25.
    if (now < nextRefresh_) return;
    nextRefresh_ = now + 0.25;
    refreshFaster();
}

void DialogFarm::onEnable() {
    // A farm opened while the clock has not loaded (it failed before, or is still on its way) covers its
    // slots until it has: their times would be worked out against year 1.
    setShown(LoadingPanel, !HubClock::isLoaded());
    EventManager::StartListening(Events::ZoneSheepUIReload, this, &DialogFarm::ZoneSheepUIReload);
    EventManager::StartListening(Events::UpdateTime, this, &DialogFarm::UpdateTime);
}

void DialogFarm::onDisable() {
    EventManager::StopListening(Events::ZoneSheepUIReload, this, &DialogFarm::ZoneSheepUIReload);
    EventManager::StopListening(Events::UpdateTime, this, &DialogFarm::UpdateTime);
}

void DialogFarm::ZoneSheepUIReload(engine::GameObject*, const EventText&, const EventText&) { loadValue(); }

void DialogFarm::UpdateTime(engine::GameObject*, const EventText& param, const EventText&) {
    // Uncovers only for the exact text "loaded"; an event without a text counts as a failed load
    // and covers the slots.
    setShown(LoadingPanel, param.value_or("") != "loaded");
}

}  // namespace game
