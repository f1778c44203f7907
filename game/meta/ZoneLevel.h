#pragma once
// The player-level display: "Level L" and an experience bar of maximum 9 × L / 2 (whole division). It
// refreshes when enabled and on "ZoneLevelUpdate", which the run raises after a balloon's experience was
// shown, so a level-up shows without leaving the scene.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/core/MyEvent.h"

namespace game {

class ZoneLevel : public engine::Behaviour {
public:
    engine::Ref<engine::Component> levelTxt;   // a text
    engine::Ref<engine::ui::Slider> levelBar;  // minimum 0

    // The experience that leaves level `level`.
    static int experienceToLeave(int level) { return 9 * level / 2; }

    void fillValue();
    // Also bound in content; the bus calls it too.
    void ZoneLevelUpdate() { fillValue(); }

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<ZoneLevel>& t) {
        t.field("levelTxt", &ZoneLevel::levelTxt).field("levelBar", &ZoneLevel::levelBar);
        t.method("fillValue", &ZoneLevel::fillValue).method("ZoneLevelUpdate", &ZoneLevel::ZoneLevelUpdate);
    }

private:
    void onLevelUpdate(engine::GameObject*, const EventText&, const EventText&) { fillValue(); }
};

}  // namespace game
