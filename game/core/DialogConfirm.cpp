/*
 * Opens dialogs and toasts from templates and fills them in. Each opener goes through create,
 * which puts a copy under the scene's "UICanvas" and returns null when the canvas or the template
 * is not there; the openers pass that null on. Confirm dialogs and toasts are made anew on each
 * call and then filled through their control component. The two grant dialogs are first looked up
 * in a map kept in the engine's module state, so a repeated call returns the one on screen instead
 * of stacking a second.
 */
#include "game/core/DialogConfirm.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/object/Resources.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/ToastControl.h"

namespace game {

engine::GameObject* DialogConfirm::create(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::find("UICanvas");
    if (!canvas) {
        engine::Log::warning("dialogs: no \"UICanvas\" in the scene; \"" + path + "\" is not shown");
        return nullptr;
    }
    engine::GameObject* prefab = engine::Resources::loadPrefab(path);
    if (!prefab) return nullptr;  // the loader logged why
    return &engine::instantiate(*prefab, &canvas->transform());
}

namespace {
// The grant dialog last opened from each grant template; its Ref empties when the dialog is destroyed.
struct OpenGrants {
    // Keyed by template path, so one dialog of each kind can be open at the same time.
    std::map<std::string, engine::Ref<engine::GameObject>> byTemplate;
};
std::map<std::string, engine::Ref<engine::GameObject>>& openGrants() {
    return engine::Engine::currentModuleState<OpenGrants>().byTemplate;
}

// The grant dialog of `path` that is on screen (in this scene), or null.
engine::GameObject* openGrant(const std::string& path) {
    auto it = openGrants().find(path);
    engine::GameObject* go = it == openGrants().end() ? nullptr : it->second.get();
    // A dialog that still exists but is hidden counts as closed; the next call makes a new one,
    // which takes over its map entry.
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Accepts null so that the result of create can be passed straight in, the reason having been
// logged already. When the control is absent the callers skip the filling but still return the
// object.
DialogConfirmControl* confirmControl(engine::GameObject* go) {
    if (!go) return nullptr;
    auto* c = go->getComponent<DialogConfirmControl>();
    if (!c) engine::Log::warning("dialogs: \"" + go->name() + "\" has no DialogConfirmControl");
    return c;
}
}  // namespace

engine::GameObject* DialogConfirm::show(const std::string& title, const std::string& text, bool isShowClose,
                                        std::shared_ptr<DialogConfirmListener> listen) {
    engine::GameObject* go = create(kConfirmTemplate);
    if (auto* c = confirmControl(go)) {
        c->setListener(std::move(listen));
        c->setTitle(title);
        c->setText(text);
        c->setVisiableButtonClose(isShowClose);
    }
    return go;
}

engine::GameObject* DialogConfirm::showDialogConfirm(const std::string& title, const std::string& text,
                                                     bool isShowClose, bool isAnimation,
                                                     std::function<void()> yes) {
    engine::GameObject* go = create(kConfirmTemplate);
    if (auto* c = confirmControl(go)) {
        c->setTitle(title);
        c->setText(text);
        c->setVisiableButtonClose(isShowClose);
        c->SetActiveAnimation(isAnimation);
        // Only the yes action is supplied; the second callback is left empty.
        c->setAction(std::move(yes), nullptr);
    }
    return go;
}

engine::GameObject* DialogConfirm::showRewandX2(int typeRewand, int number, int multiplier) {
    // An open dialog keeps the amounts it was first given; the new arguments are not applied to
    // it.
    if (engine::GameObject* open = openGrant(kRewandX2Template)) return open;
    engine::GameObject* go = create(kRewandX2Template);
    if (!go) return nullptr;
    // Recorded before the receiver is looked for, so a dialog without one still counts as open and
    // is not stacked.
    openGrants()[kRewandX2Template] = go;
    // The receiver is found by its interface, not by a concrete type. Only components on the
    // dialog's root object are searched, and the first match gets the amounts.
    for (auto& c : go->components())
        if (auto* r = dynamic_cast<RewandAmountReceiver*>(c.get())) {
            r->SetAmount(typeRewand, number, multiplier);
            return go;
        }
    engine::Log::warning("dialogs: \"" + go->name() + "\" has no reward dialog to fill");
    return go;
}

engine::GameObject* DialogConfirm::showRewandTime() {
    if (engine::GameObject* open = openGrant(kRewandTimeTemplate)) return open;
    engine::GameObject* go = create(kRewandTimeTemplate);
    // A failed creation leaves the map untouched, so the next call tries again.
    if (go) openGrants()[kRewandTimeTemplate] = go;
    return go;
}

engine::GameObject* Toast::show(const std::string& str, float time) {
    // Earlier toasts are not looked up, so calls in quick succession can show several at once.
    engine::GameObject* go = DialogConfirm::create(kTemplate);
    if (!go) return nullptr;
    if (auto* t = go->getComponent<ToastControl>()) {
        t->setText(str);
        t->setTime(time);
    } else {
        engine::Log::warning("dialogs: \"" + go->name() + "\" has no ToastControl");
    }
    return go;
}

}  // namespace game
