#pragma once
// DestroyWhenEmpty: removes a carrier object (one without a body of its own, such as the root of a thrown
// group of blocks or of a rope) at the end of the first frame on which it holds no child any more, so that
// it does not outlive what it carried.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine::kits {

class DestroyWhenEmpty : public Behaviour {
public:
    void update() override;

    static void describe(TypeInfo<DestroyWhenEmpty>&) {}
};

}  // namespace engine::kits
