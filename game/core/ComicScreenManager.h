#pragma once
// The first scene: the opening comic on the first launch (10 s), a short loading panel on later launches
// (1 s), then the main menu. "ComicScreen" in the settings store remembers that the comic was shown.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class ComicScreenManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ComicPanel;    // template of the comic
    engine::Ref<engine::GameObject> LoadingPanel;  // template of the short loading panel

    static constexpr float kComicSeconds = 10;
    static constexpr float kLoadingSeconds = 1;

    void start() override;

    static void describe(engine::TypeInfo<ComicScreenManager>& t) {
        t.field("ComicPanel", &ComicScreenManager::ComicPanel)
            .field("LoadingPanel", &ComicScreenManager::LoadingPanel);
    }

private:
    engine::Routine show();
};

}  // namespace game
