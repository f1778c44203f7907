#pragma once
// The tween system's door to a tween: it advances each live tween once a frame and ends those whose target
// dies. Not for game code.
#include "engine/tween/Tween.h"

namespace engine::detail {

struct TweenAccess {
    static void advance(Tween& t, float scaledDelta, float unscaledDelta) {
        t.advance(scaledDelta, unscaledDelta);
    }
    static bool targetOwnedBy(const Tween& t, const Object& o) { return t.targetOwnedBy(o); }
};

}  // namespace engine::detail
