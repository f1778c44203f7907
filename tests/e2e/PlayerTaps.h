#pragma once
// A player's taps through the input, as the e2e tests give them: on the middle of a UI object's rectangle,
// pressed in one frame and released in the next.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

namespace gametest {

// The middle of `go`'s rectangle on the screen ({0, 0}, with a test failure, when it has none).
inline engine::Vec2 middleOf(engine::GameObject* go) {
    auto* rt = go ? go->getComponent<engine::ui::RectTransform>() : nullptr;
    EXPECT_NE(rt, nullptr) << (go ? go->name() : "no object");
    if (!rt) return {};
    engine::Rect r = rt->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A tap at `at`: pressed in one frame, released in the next.
inline void tapAt(engine::testing::Harness& h, engine::Vec2 at) {
    engine::Input::pointerDown(at);
    h.runFrames(1);
    engine::Input::pointerUp(at);
    h.runFrames(1);
}

// A tap on the middle of `go`.
inline void tap(engine::testing::Harness& h, engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    tapAt(h, middleOf(go));
}

}  // namespace gametest
