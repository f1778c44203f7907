/*
 * Switches a button between two looks: an icon with text at its designed place, or a centred label
 * with the icon hidden. A part that is unset is skipped.
 */
#include "game/actors/ButtonUpgradeControl.h"

#include "engine/object/GameObject.h"
#include "game/core/Texts.h"

namespace game {

void ButtonUpgradeControl::awake() {
    // Has to be read before a label moves the text, or setText would put it back at the centre.
    if (text) posText = text->transform().localPosition();
}

void ButtonUpgradeControl::setBackground(const engine::Ref<engine::Sprite>& sprite) {
    if (auto* bg = getComponent<engine::ui::Image>()) bg->sprite = sprite;
}

void ButtonUpgradeControl::showIcon(const engine::Ref<engine::Sprite>& sprite) {
    if (!icon) return;
    // selectLabel switches the icon's object off, so a new sprite alone would stay invisible.
    icon->gameObject().setActive(true);
    icon->sprite = sprite;
}

void ButtonUpgradeControl::setText(const std::string& str) {
    if (!text) return;
    text->setText(str);
    text->transform().setLocalPosition(posText);
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
}

// The text is left alone, so after a label setText must follow to replace the word and its
// position.
void ButtonUpgradeControl::setIconUpgrade() {
    showIcon(iconUpgrade);
    setBackground(bgUpgrade);
}

void ButtonUpgradeControl::setIconLock() {
    showIcon(iconLock);
    setBackground(bgLook);
}

void ButtonUpgradeControl::selectLabel(const std::string& id, const engine::Ref<engine::Sprite>& background) {
    if (icon) icon->gameObject().setActive(false);
    setBackground(background);
    if (!text) return;
    text->setText(tr(id));
    text->transform().setLocalPosition({0, 0, 0});
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
}

void ButtonUpgradeControl::setTextSelected() { selectLabel("shop.selected", bgSelected); }

void ButtonUpgradeControl::setTextSelect() { selectLabel("shop.select", bgUnSelected); }

}  // namespace game
