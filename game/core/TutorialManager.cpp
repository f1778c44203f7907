/*
 * A coroutine begun in start() sets canClose_ after its wait; until then Close() drops the call
 * and does not remember it.
 */
#include "game/core/TutorialManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Instantiate.h"
#include "engine/tween/Tween.h"

namespace game {

engine::Routine TutorialManager::armClose() {
    co_await engine::waitSeconds(kClosableAfter);
    canClose_ = true;
}

void TutorialManager::SetText(const std::string& txt) {
    // An unset reference or a component that holds no text ends here, with nothing typed.
    auto* holder = dynamic_cast<engine::TextHolder*>(text.get());
    if (!holder) return;
    holder->setText("");
    engine::tween::text(*holder, txt, kTypeSeconds, true, false);
}

void TutorialManager::Close() {
    if (canClose_) engine::destroy(&gameObject());
}

}  // namespace game
