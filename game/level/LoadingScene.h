#pragma once
// The loading scene: cycles its pictures every 0.2 s, breaks the showpiece block on the first loading
// screen of each launch, then opens the scene named by "sceneNext" (the main menu by default). A name that
// is no scene opens the main menu instead, with a log line naming it.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneManager.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "game/world/GlassItem.h"

namespace game {

class LoadingScene : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> img;             // shows the cycling pictures
    std::vector<engine::Ref<engine::Sprite>> imgs;  // the pictures
    engine::Ref<GlassItem> ITEMhELMAL;              // the showpiece block

    static constexpr double kPictureSeconds = 0.2;
    static constexpr double kBeforeBreak = 0.2;  // seconds before the block breaks
    static constexpr double kBeforeLoad = 1;     // seconds from the break to the load

    // The scene this screen opens (valid from its first frame).
    const std::string& sceneNext() const { return sceneNext_; }

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<LoadingScene>& t) {
        t.field("img", &LoadingScene::img)
            .field("imgs", &LoadingScene::imgs)
            .field("ITEMhELMAL", &LoadingScene::ITEMhELMAL);
    }

private:
    engine::Routine load();

    std::string sceneNext_ = "MainMenu";
    std::shared_ptr<engine::AsyncOperation> loadOp_;
    double time_ = 0;
};

}  // namespace game
