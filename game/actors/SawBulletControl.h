#pragma once
// A one-shot spawner: on its first frame it throws a flying saw (left or right) from where it stands with
// its own scale, then removes itself.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SawBulletControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sawLeft;  // flying-saw templates
    engine::Ref<engine::GameObject> sawRight;

    // Chooses the left or right saw; only before the spawner's first frame (later calls change nothing).
    void setLeft(bool left);
    bool isLeftSaw() const { return isLeft; }

    void start() override;

    static void describe(engine::TypeInfo<SawBulletControl>& t) {
        t.field("sawLeft", &SawBulletControl::sawLeft).field("sawRight", &SawBulletControl::sawRight);
        t.method("setLeft", &SawBulletControl::setLeft);
    }

private:
    bool isLeft = true;
};

}  // namespace game
