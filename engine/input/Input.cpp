#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>

#include "engine/core/Check.h"
#include "engine/object/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using QueuedEvent = InputEvent;

struct TrackedTouch {
    Touch touch;
    // The phase was already set to Began or Ended this frame: a second change waits for the next sample,
    // so every press is seen as Began and every release as Ended on some frame.
    bool changedThisFrame = false;
    // Taken by the interceptor: nobody else sees it, to its end.
    bool swallowed = false;
};

struct InputState {
    std::deque<QueuedEvent> queue;
    std::vector<TrackedTouch> touches;  // in the order they began
    std::array<bool, size_t(Key::Count)> held{};
    std::array<bool, size_t(Key::Count)> down{};
    std::array<bool, size_t(Key::Count)> swallowedKeys{};  // this frame only
    int visibleTouches = 0;
    std::string typed;
    bool cancelHeld = false;
    bool textInputActive = false;
    long sampledFrame = -1;             // the engine frame of the last sample
    std::function<void()> interceptor;  // sees each sample first (the platform screens)
};

// Kept apart from the engine's input state: a recording is set up before the engine it records.
Input::Observer& observer() {
    static Input::Observer o;
    return o;
}

long currentFrame() { return Engine::exists() ? Time::frameCount() : 0; }

InputState& state() { return Engine::currentModuleState<InputState>(); }

TrackedTouch* findTouch(int finger) {
    for (auto& t : state().touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

void countVisible() {
    InputState& s = state();
    s.visibleTouches = int(std::count_if(s.touches.begin(), s.touches.end(),
                                         [](const TrackedTouch& t) { return !t.swallowed; }));
}

size_t keyIndex(Key k) {
    size_t i = size_t(k);
    return i < size_t(Key::Count) ? i : 0;
}

// Applies one event; false when it has to wait for the next frame.
bool apply(const QueuedEvent& e) {
    InputState& s = state();
    switch (e.kind) {
        case QueuedEvent::Kind::Down: {
            TrackedTouch* t = findTouch(e.finger);
            if (t) {
                if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled)
                    return false;
                return true;  // already down: a repeated press changes nothing
            }
            TrackedTouch n;
            n.touch.fingerId = e.finger;
            n.touch.position = e.position;
            n.touch.phase = TouchPhase::Began;
            n.changedThisFrame = true;
            s.touches.push_back(n);
            return true;
        }
        case QueuedEvent::Kind::Move: {
            TrackedTouch* t = findTouch(e.finger);
            if (!t) return true;  // a hover without a press
            if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return false;
            if (e.position == t->touch.position) return true;
            // A touch that began this frame reports where it is now, with no movement yet.
            if (t->touch.phase != TouchPhase::Began) t->touch.deltaPosition += e.position - t->touch.position;
            t->touch.position = e.position;
            if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
            return true;
        }
        case QueuedEvent::Kind::Up: {
            TrackedTouch* t = findTouch(e.finger);
            if (!t) return true;
            if (t->changedThisFrame) return false;
            t->touch.deltaPosition += e.position - t->touch.position;
            t->touch.position = e.position;
            t->touch.phase = TouchPhase::Ended;
            t->changedThisFrame = true;
            return true;
        }
        case QueuedEvent::Kind::KeyPress: {
            size_t i = keyIndex(e.key);
            if (!s.held[i]) s.down[i] = true;
            s.held[i] = true;
            return true;
        }
        case QueuedEvent::Kind::KeyRelease: s.held[keyIndex(e.key)] = false; return true;
        case QueuedEvent::Kind::Text: s.typed += e.text; return true;
        case QueuedEvent::Kind::Reset: return true;  // never queued: reset() acts at once
    }
    return true;
}

}  // namespace

void Input::sample() {
    InputState& s = state();
    // Touches that ended last frame are gone; the rest start this frame at rest.
    std::erase_if(s.touches, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.touch.deltaPosition = {};
        if (t.touch.phase == TouchPhase::Began || t.touch.phase == TouchPhase::Moved)
            t.touch.phase = TouchPhase::Stationary;
        t.changedThisFrame = false;
        if (s.cancelHeld) {
            t.touch.phase = TouchPhase::Canceled;
            t.changedThisFrame = true;
        }
    }
    s.cancelHeld = false;
    s.down.fill(false);
    s.typed.clear();
    // Events apply in order until one has to wait (a second press/release of one finger in one frame);
    // it and everything after it carry over, so the order of events is never changed.
    s.sampledFrame = currentFrame();
    while (!s.queue.empty()) {
        if (!apply(s.queue.front())) break;
        if (observer()) observer()(s.queue.front(), s.sampledFrame);
        s.queue.pop_front();
    }
    s.swallowedKeys.fill(false);
    countVisible();
    if (s.interceptor) s.interceptor();
}

int Input::touchCount() { return state().visibleTouches; }

Touch Input::touch(int i) {
    InputState& s = state();
    if (!EMBERLOFT_CHECK(i >= 0 && i < s.visibleTouches,
                         "Input::touch(" + std::to_string(i) + ") with " + std::to_string(s.visibleTouches) +
                             " touches down",
                         "ask touchCount() first; touch(i) is valid for 0 <= i < touchCount()"))
        return Touch{};
    for (auto& t : s.touches) {
        if (t.swallowed) continue;
        if (i-- == 0) return t.touch;
    }
    return Touch{};
}

bool Input::keyDown(Key k) {
    InputState& s = state();
    return s.down[keyIndex(k)] && !s.swallowedKeys[keyIndex(k)];
}
bool Input::key(Key k) {
    InputState& s = state();
    return s.held[keyIndex(k)] && !s.swallowedKeys[keyIndex(k)];
}

void Input::setInterceptor(std::function<void()> f) { state().interceptor = std::move(f); }

void Input::swallowTouch(int fingerId) {
    if (TrackedTouch* t = findTouch(fingerId)) t->swallowed = true;
    countVisible();
}

void Input::swallowKey(Key k) { state().swallowedKeys[keyIndex(k)] = true; }

void Input::pointerDown(Vec2 screen, int finger) {
    state().queue.push_back({QueuedEvent::Kind::Down, screen, finger, Key::Back, {}});
}
void Input::pointerMove(Vec2 screen, int finger) {
    state().queue.push_back({QueuedEvent::Kind::Move, screen, finger, Key::Back, {}});
}
void Input::pointerUp(Vec2 screen, int finger) {
    state().queue.push_back({QueuedEvent::Kind::Up, screen, finger, Key::Back, {}});
}
void Input::keyPress(Key k) { state().queue.push_back({QueuedEvent::Kind::KeyPress, {}, 0, k, {}}); }
void Input::keyRelease(Key k) { state().queue.push_back({QueuedEvent::Kind::KeyRelease, {}, 0, k, {}}); }
void Input::textInput(std::string utf8) {
    if (utf8.empty()) return;
    state().queue.push_back({QueuedEvent::Kind::Text, {}, 0, Key::Back, std::move(utf8)});
}
const std::string& Input::inputString() { return state().typed; }
void Input::setTextInputActive(bool active) { state().textInputActive = active; }
bool Input::isTextInputActive() { return state().textInputActive; }

void Input::inject(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Reset) {
        reset();
        return;
    }
    if (e.kind == InputEvent::Kind::Text && e.text.empty()) return;
    state().queue.push_back(e);
}

void Input::setObserver(Observer o) { observer() = std::move(o); }

void Input::reset() {
    InputState& s = state();
    if (observer()) {
        // Seen by this frame's sample when it has not run yet, else by the next frame's.
        long f = currentFrame();
        observer()(InputEvent{InputEvent::Kind::Reset, {}, 0, Key::Back, {}},
                   std::max(1L, s.sampledFrame >= f ? f + 1 : f));
    }
    s.queue.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.typed.clear();
    s.textInputActive = false;
    s.cancelHeld = !s.touches.empty();
}

}  // namespace engine
