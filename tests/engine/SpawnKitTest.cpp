// The spawn kit's clean-up pieces: a carrier that outlives nothing it carried.
#include <gtest/gtest.h>

#include "engine/kits/spawn/DestroyWhenEmpty.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A thrown group's root keeps nothing alive itself: it goes on the frame its last child has gone, whether
// that child was destroyed or moved out, and not before.
TEST(DestroyWhenEmpty, TheCarrierGoesWithItsLastChild) {
    engine::testing::Harness h;
    h.loadScene("Carrier", [](Scene&) {});
    GameObject& carrier = h.createObject("Carrier");
    carrier.addComponent<kits::DestroyWhenEmpty>();
    GameObject& stone = h.createObject("Stone", &carrier.transform());
    GameObject& rope = h.createObject("Rope", &carrier.transform());
    Ref<GameObject> ref(carrier);
    h.runFrames(3);
    ASSERT_TRUE(ref);
    destroy(&stone);
    h.runFrames(3);
    ASSERT_TRUE(ref) << "gone while it still carried the rope";
    rope.transform().setParent(nullptr, true);
    h.runFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_NE(GameObject::find("Rope"), nullptr);
}

}  // namespace
