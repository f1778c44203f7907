// Touch phases, keys and text input as a frame sees them, from injected events.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// One frame of a touch sequence: what is injected before it and what touch 0 must look like in it.
// Steps build on each other, because the harness and its held touch carry over from one to the
// next.
struct Step {
    const char* what;
    // May be null, for a frame in which nothing new arrives.
    std::function<void()> inject;  // queued before the frame
    int count;                     // touches seen in the frame
    TouchPhase phase;              // of touch 0 (when count > 0)
    Vec2 position;
    Vec2 delta;
};

// Runs exactly one frame per step, so a row's position in the list is also its frame number. It
// returns void because the ASSERT inside needs that.
void runSteps(engine::testing::Harness& h, const std::vector<Step>& steps) {
    for (auto& s : steps) {
        if (s.inject) s.inject();
        h.runFrames(1);
        // A wrong count leaves this helper at once, since touch(0) below would have nothing to
        // read and the later steps would start from the wrong state.
        ASSERT_EQ(Input::touchCount(), s.count) << s.what;
        // With no touch expected, the phase, position and delta of the row are unused fillers.
        if (s.count == 0) continue;
        Touch t = Input::touch(0);
        EXPECT_EQ(t.phase, s.phase) << s.what;
        EXPECT_EQ(t.position, s.position) << s.what;
        EXPECT_EQ(t.deltaPosition, s.delta) << s.what;
        EXPECT_EQ(t.fingerId, 0) << s.what;
    }
}

}  // namespace

TEST(Input, TouchPhasesFollowAPressMoveReleaseSequence) {
    engine::testing::Harness h;
    runSteps(h, {
                    {"nothing pressed", nullptr, 0, {}, {}, {}},
                    {"press",
                     [] {
                         Input::pointerDown({100, 200});
                     },
                     1,
                     TouchPhase::Began,
                     {100, 200},
                     {}},
                    {"held still", nullptr, 1, TouchPhase::Stationary, {100, 200}, {}},
                    {"moved",
                     [] {
                         Input::pointerMove({110, 195});
                     },
                     1,
                     TouchPhase::Moved,
                     {110, 195},
                     {10, -5}},
                    {"two moves in a frame add up",
                     [] {
                         // The delta spans the whole frame: from (110, 195), where the last frame
                         // ended, to (130, 200) gives (20, 5). The stop at (120, 195) is not seen
                         // by itself.
                         Input::pointerMove({120, 195});
                         Input::pointerMove({130, 200});
                     },
                     1,
                     TouchPhase::Moved,
                     {130, 200},
                     {20, 5}},
                    {"a move to the same place is no move",
                     [] {
                         Input::pointerMove({130, 200});
                     },
                     1,
                     TouchPhase::Stationary,
                     {130, 200},
                     {}},
                    {"release",
                     [] {
                         // The release carries its own position and counts as a last move, so
                         // Ended reports (131, 201) with a delta of (1, 1) from (130, 200).
                         Input::pointerUp({131, 201});
                     },
                     1,
                     TouchPhase::Ended,
                     {131, 201},
                     {1, 1}},
                    {"gone after the release", nullptr, 0, {}, {}, {}},
                });
}

// A touch shows one phase per frame, so events that would need two phases are spread over two
// frames and a quick tap is not lost.
TEST(Input, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    engine::testing::Harness h;
    runSteps(h, {
                    {"press, move and release before the frame",
                     [] {
                         Input::pointerDown({10, 10});
                         // This move is folded into the press: Began already stands at (20, 10)
                         // with no delta. The release is held back, and its delta next frame is
                         // (30, 10) less (20, 10), that is (10, 0).
                         Input::pointerMove({20, 10});
                         Input::pointerUp({30, 10});
                     },
                     1,
                     TouchPhase::Began,
                     {20, 10},
                     {}},
                    {"the release waits a frame", nullptr, 1, TouchPhase::Ended, {30, 10}, {10, 0}},
                    {"then nothing", nullptr, 0, {}, {}, {}},
                    {"release then a new press in one frame",
                     [] {
                         Input::pointerDown({5, 5});
                     },
                     1,
                     TouchPhase::Began,
                     {5, 5},
                     {}},
                    {"...",
                     [] {
                         Input::pointerUp({5, 5});
                         // The old touch has to show Ended first, so this press waits a frame and
                         // then begins at its own position (50, 60), with no delta from the old
                         // touch.
                         Input::pointerDown({50, 60});
                     },
                     1,
                     TouchPhase::Ended,
                     {5, 5},
                     {}},
                    {"the second press begins next frame", nullptr, 1, TouchPhase::Began, {50, 60}, {}},
                });
}

// Without a press there is no touch to move or end, so neither event may create one, not even for
// a single frame.
TEST(Input, MoveWithoutPressAndUpWithoutPressAreIgnored) {
    engine::testing::Harness h;
    Input::pointerMove({1, 1});
    Input::pointerUp({1, 1});
    h.runFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, KeysGoDownOnceAndStayHeldUntilReleased) {
    engine::testing::Harness h;
    Input::keyPress(Key::Back);
    h.runFrames(1);
    EXPECT_TRUE(Input::keyDown(Key::Back));
    EXPECT_TRUE(Input::key(Key::Back));
    EXPECT_FALSE(Input::keyDown(Key::Space));
    // keyDown marks the change from up to held, so it turns false here while key stays true.
    Input::keyPress(Key::Back);  // auto-repeat while held is not a new press
    h.runFrames(1);
    EXPECT_FALSE(Input::keyDown(Key::Back));
    EXPECT_TRUE(Input::key(Key::Back));
    Input::keyRelease(Key::Back);
    h.runFrames(1);
    EXPECT_FALSE(Input::key(Key::Back));
    // A tap of a key between two frames still counts as down for one frame.
    Input::keyPress(Key::Enter);
    // Both events are queued before one frame. The press must still be reported there, and the
    // following frame must no longer show it.
    Input::keyRelease(Key::Enter);
    h.runFrames(1);
    EXPECT_TRUE(Input::keyDown(Key::Enter));
    h.runFrames(1);
    EXPECT_FALSE(Input::keyDown(Key::Enter));
}

TEST(Input, LosingFocusCancelsHeldTouchesAndDropsKeys) {
    engine::testing::Harness h;
    Input::pointerDown({40, 40});
    Input::keyPress(Key::Space);
    h.runFrames(1);
    // The pause stands in for the loss of focus. Frames still run afterwards, which lets the next
    // one report the cancelled touch.
    h.engine().setApplicationPaused(true);
    h.runFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled lasts one frame, as Ended does, and the touch is gone in the next. No pointerUp is
    // sent here, so the pause alone ends it.
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::key(Key::Space));
    h.runFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, TextTypedBetweenFramesIsReadOnTheNextFrameOnly) {
    engine::testing::Harness h;
    Input::textInput("hé");
    // Pieces typed before the same frame are joined in the order they came, including the
    // non-ASCII letter, and the next frame starts with an empty string.
    Input::textInput("llo");
    h.runFrames(1);
    EXPECT_EQ(Input::inputString(), "héllo");
    h.runFrames(1);
    EXPECT_EQ(Input::inputString(), "");
}
