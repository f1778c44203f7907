#pragma once
// The promoted-apps dialog: the held list in rows of five, each entry with its icon (downloaded; the
// template's picture stays when that fails) and name. A tap plays the icon's animation and opens the app's
// store page half a second later.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace engine {
class Animation;
}

namespace game {

class DialogApps : public engine::Behaviour {
public:
    static inline const char* const kTemplate = "Quillmoor/DialogApps";
    static constexpr int kPerRow = 5;

    engine::Ref<engine::GameObject> ItemPrelad;  // template of one entry
    engine::Ref<engine::GameObject> rowPrelab;   // template of a row
    engine::Ref<engine::GameObject> grid;        // holds the rows
    engine::Ref<engine::GameObject> emptyNote;   // "nothing to show" in the template; hidden once apps are in
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    // Opens the dialog under "UICanvas"; null when the canvas or template is missing.
    static engine::GameObject* show();
    // The close control: the hide clip, then the dialog goes 0.5 s later.
    void hide();
    // An entry was tapped: its animation plays and the store page opens 0.5 s later.
    void onItemClick(const std::string& package, engine::Animation* anim);

    void start() override;
    static void describe(engine::TypeInfo<DialogApps>& t);

private:
    engine::Routine openStoreSoon(std::string package);
    bool hiding_ = false;
};

}  // namespace game
