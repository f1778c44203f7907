/*
 * Declares a button whose setters restyle its parts directly and keep no record of the current
 * look, so the last call wins. The setters are registered in describe next to the sprites they
 * use, while the helpers they share stay private.
 */
#pragma once
// A button of the upgrade screen, restyled by its designer-set events: upgrade or lock icon and background,
// or the "Selected" / "Select" label in place of the icon.
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ButtonUpgradeControl : public engine::Behaviour {
public:
    // Applied to the Image on this same object; bgLook goes with the lock icon.
    engine::Ref<engine::Sprite> bgUpgrade, bgLook, bgSelected, bgUnSelected;
    engine::Ref<engine::Sprite> iconUpgrade, iconLock;
    engine::Ref<engine::ui::Text> text;
    // Its whole object is switched off while a label shows, so it must not sit on the button's own
    // object, or the button would vanish too.
    engine::Ref<engine::ui::Image> icon;

    // Takes the finished words, unlike the two labels, which are looked up by id.
    void setText(const std::string& str);
    void setIconUpgrade();
    void setIconLock();
    void setTextSelected();
    void setTextSelect();

    void awake() override;

    static void describe(engine::TypeInfo<ButtonUpgradeControl>& t) {
        t.field("bgUpgrade", &ButtonUpgradeControl::bgUpgrade)
            .field("bgLook", &ButtonUpgradeControl::bgLook)
            .field("bgSelected", &ButtonUpgradeControl::bgSelected)
            .field("bgUnSelected", &ButtonUpgradeControl::bgUnSelected)
            .field("iconUpgrade", &ButtonUpgradeControl::iconUpgrade)
            .field("iconLock", &ButtonUpgradeControl::iconLock)
            .field("text", &ButtonUpgradeControl::text)
            .field("icon", &ButtonUpgradeControl::icon);
        t.method("setText", &ButtonUpgradeControl::setText)
            .method("setIconUpgrade", &ButtonUpgradeControl::setIconUpgrade)
            .method("setIconLock", &ButtonUpgradeControl::setIconLock)
            .method("setTextSelected", &ButtonUpgradeControl::setTextSelected)
            .method("setTextSelect", &ButtonUpgradeControl::setTextSelect);
    }

private:
    void setBackground(const engine::Ref<engine::Sprite>& sprite);
    void showIcon(const engine::Ref<engine::Sprite>& sprite);
    // `id` is a text id handed to tr, not the words shown.
    void selectLabel(const std::string& id, const engine::Ref<engine::Sprite>& background);
    // Local position of the text as designed, saved in awake; zero if the text was unset then.
    engine::Vec3 posText{};
};

}  // namespace game
