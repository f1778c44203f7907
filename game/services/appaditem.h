#pragma once
// An entry of the bonus wall: the promoted app it shows (none for a bonus entry) and its picture.
#include <optional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "game/services/AppData.h"

namespace game {

class appaditem : public engine::Behaviour {
public:
    bool animDone = false;  // left alone when the wall is enabled again

    void setApp(std::optional<App> app) { app_ = std::move(app); }
    const std::optional<App>& getApp() const { return app_; }
    void setImg(engine::Sprite* img) { img_ = engine::Ref<engine::Sprite>(img); }
    engine::Sprite* getImg() const { return img_.get(); }

    static void describe(engine::TypeInfo<appaditem>& t) { t.field("animDone", &appaditem::animDone); }

private:
    std::optional<App> app_;
    engine::Ref<engine::Sprite> img_;
};

}  // namespace game
