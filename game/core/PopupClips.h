#pragma once
// Plays a dialog's or toast's named show/hide clip on its object: through its Animator (a state of that
// name), else its Animation (a clip of that name). An object without either just skips it.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// True when a clip player on `go` was asked to play `clip`.
bool playPopupClip(engine::GameObject& go, const std::string& clip);

}  // namespace game
