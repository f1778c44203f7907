#pragma once
// A bag of apples: a knock of impact 1 opens it and five apples spill out over 1 s, then it shows its
// empty look. Pieces cut from a bag (tagged "PieceSlice") spill nothing.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"

namespace engine {
class Collision2D;
}

namespace game {

class AppleBag : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> img_no;     // the empty bag
    engine::Ref<engine::GameObject> apple;  // what spills out

    // Opens the bag. Nothing on a piece or an opened bag.
    void Collect();
    bool isOpened() const { return isKilled; }
    void hitBy(float impact);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<AppleBag>& t) {
        t.field("img_no", &AppleBag::img_no).field("apple", &AppleBag::apple);
        t.method("Collect", &AppleBag::Collect);
    }

    static constexpr float kOpeningImpact = 1;
    static constexpr int kApples = 5;

private:
    engine::Routine spill();
    bool isPiece() const;

    bool isKilled = false;
};

}  // namespace game
