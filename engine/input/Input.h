#pragma once
// Touches and keys, sampled once a frame before update. The window maps the left mouse button to touch 0
// and Escape/Backspace to Key::Back. Tests, the bot and scripted runs inject events the same way.
// Screen positions are logical pixels of the 720×1280 view, origin top left, y down.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Space, Enter, F1, F11, M, P, R, Left, Right, Up, Down, Count };

// One input event as the injection calls queue it; recordings store these. Reset stands for reset().
struct InputEvent {
    enum class Kind { Down, Move, Up, KeyPress, KeyRelease, Text, Reset };
    Kind kind = Kind::Down;
    Vec2 position;  // Down, Move, Up
    int finger = 0;
    Key key = Key::Back;  // KeyPress, KeyRelease
    std::string text;     // Text
};

class Input {
public:
    // Touches of this frame. A press and release inside one frame gives one touch that Began and Ended
    // on the same frame is reported as Began this frame and Ended the next.
    static int touchCount();
    // The i-th touch of this frame; a default touch when out of range.
    static Touch touch(int i);
    // The key went down this frame / is held.
    static bool keyDown(Key k);
    static bool key(Key k);

    // Injection: queued now, applied when the next frame samples input.
    static void pointerDown(Vec2 screen, int finger = 0);
    static void pointerMove(Vec2 screen, int finger = 0);
    static void pointerUp(Vec2 screen, int finger = 0);
    static void keyPress(Key k);
    static void keyRelease(Key k);
    // Typed text (UTF-8, from the window's text-input events or a test); applied with the next sample.
    static void textInput(std::string utf8);
    // Text typed this frame, in order; "\b" stands for one Backspace while text input is active.
    static const std::string& inputString();
    // While a text field has focus, Backspace edits the text instead of being the back key.
    static void setTextInputActive(bool active);
    static bool isTextInputActive();
    // Drops every key and queued event; touches still held are reported Canceled on the next sample,
    // then removed (the app lost focus).
    static void reset();

    // Queues an event like the matching injection call; Reset calls reset() at once. Replays use it.
    static void inject(const InputEvent& e);
    // Called with each event when a sample applies it, and with each reset(), together with the frame
    // whose sample sees it: the one choke point recordings listen at. One observer; an empty function
    // removes it. It belongs to the process, not to an engine: a recording spans engines.
    using Observer = std::function<void(const InputEvent&, long frame)>;
    static void setObserver(Observer observer);

    // Applies the queued events: called once a frame by the input subsystem, before update.
    static void sample();
};

}  // namespace engine
