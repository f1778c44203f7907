// Placeholder Input for the drawing branch: keeps the window loop and the debug overlay linkable until
// the input implementation (ui branch) lands. Replace this file with that one on merge.
#include "engine/input/Input.h"

#include <array>

#include "engine/time/Time.h"

namespace engine {
namespace {
struct State {
    long sampledFrame = -1;
    std::array<bool, size_t(Key::Count)> held{}, down{}, queuedDown{}, queuedUp{};
};
State& state() {
    static State s;
    return s;
}
void sampleKeys() {
    State& s = state();
    long f = Time::frameCount();
    if (s.sampledFrame == f) return;
    s.sampledFrame = f;
    for (size_t i = 0; i < s.held.size(); ++i) {
        s.down[i] = s.queuedDown[i];
        if (s.queuedDown[i]) s.held[i] = true;
        if (s.queuedUp[i]) s.held[i] = false;
        s.queuedDown[i] = s.queuedUp[i] = false;
    }
}
}  // namespace

int Input::touchCount() { return 0; }
Touch Input::touch(int) { return {}; }
bool Input::keyDown(Key k) { sampleKeys(); return k < Key::Count && state().down[size_t(k)]; }
bool Input::key(Key k) { sampleKeys(); return k < Key::Count && state().held[size_t(k)]; }
void Input::pointerDown(Vec2, int) {}
void Input::pointerMove(Vec2, int) {}
void Input::pointerUp(Vec2, int) {}
void Input::keyPress(Key k) { if (k < Key::Count) state().queuedDown[size_t(k)] = true; }
void Input::keyRelease(Key k) { if (k < Key::Count) state().queuedUp[size_t(k)] = true; }
void Input::reset() { state() = State{}; }
void Input::textInput(std::string) {}
const std::string& Input::inputString() {
    static const std::string none;
    return none;
}
void Input::setTextInputActive(bool) {}
bool Input::isTextInputActive() { return false; }
void Input::sample() { sampleKeys(); }
void Input::clear() { state() = State{}; }

}  // namespace engine
