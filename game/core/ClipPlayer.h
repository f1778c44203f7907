#pragma once
// Plays a named animation clip on an object through its clip player (Animator, else Animation), found by
// type name so the kit works with whichever the object carries. An object without one just skips it.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// True when a clip player on `go` was asked to play `clip`.
bool playClip(engine::GameObject& go, const std::string& clip);

}  // namespace game
