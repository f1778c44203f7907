// Tweening library: easing curves, kills, target lifetime, time-scale independence, text reveal, shake,
// loops and the designer components.
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"

using namespace engine;

namespace {

// A stand-in for a UI text: holds the text and a colour.
class FakeText : public Component, public TextHolder, public Tintable {
public:
    const std::string& text() const override { return text_; }
    // Each write is also appended to history, so a test can look back at every string a tween put
    // on the label and not only at the last one.
    void setText(std::string t) override {
        text_ = std::move(t);
        history.push_back(text_);
    }
    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    std::vector<std::string> history;

private:
    std::string text_;
    Color color_{};
};

// Counts the completion calls bound in data.
class CompletionProbe : public Behaviour {
public:
    int calls = 0;
    void done() { ++calls; }
    // Registers done under the name the scene data uses in "CompletionProbe.done", which is how a
    // completion call written in JSON reaches the C++ method.
    static void describe(TypeInfo<CompletionProbe>& t) { t.method("done", &CompletionProbe::done); }
};

constexpr float kTol = 1e-4f;

// The middle values can be worked out by hand: OutQuad gives 1 - (1 - 0.5)^2 = 0.75 and OutExpo
// gives 1 - 2^-5 = 0.96875. OutBack and OutElastic stand above 1 there because they overshoot the
// end before they settle on it.
TEST(Ease, CurvesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float mid;
    };
    // Values at t = 0.5; every curve is 0 at t = 0 and 1 at t = 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::OutQuad, 0.75f},      {Ease::InQuad, 0.25f},
        {Ease::InOutQuad, 0.5f},      {Ease::OutExpo, 0.96875f},   {Ease::InExpo, 0.03125f},
        {Ease::OutBounce, 0.765625f}, {Ease::InOutSine, 0.5f},     {Ease::OutSine, 0.7071068f},
        {Ease::OutCubic, 0.875f},     {Ease::InOutCubic, 0.5f},    {Ease::InOutExpo, 0.5f},
        {Ease::InOutBounce, 0.5f},    {Ease::OutBack, 1.0876975f}, {Ease::OutElastic, 1.015625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(easeName(c.ease));
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0), 0);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.mid, kTol);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1), 1);
    }
    // Every named curve ends exactly and reads back from its name.
    for (auto& [e, name] : EnumNames<Ease>::names) {
        Ease back;
        // This has to be an ASSERT: back holds no value until the name has been found, so the
        // comparison after it must not run on failure.
        ASSERT_TRUE(easeFromName(name, back));
        EXPECT_EQ(back, e);
        EXPECT_FLOAT_EQ(evaluateEase(e, 1), 1) << name;
    }
}

class TweenTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(TweenTest, MoveReachesEndWithDefaultEaseAndCallsBackOnce) {
    auto& go = h.createObject("Box");
    int done = 0;
    Tween& t = tween::localMove(go.transform(), {2, 0, 0}, 1.0f).onComplete([&] { ++done; });
    EXPECT_EQ(t.easeType(), Ease::OutQuad);
    // A frame is 1/60 s, so OutQuad has x at 2 * 0.75 = 1.5 here. One frame more would add about
    // 0.033, which the tolerance of 0.02 does not let through.
    h.runFrames(30);  // half-way: OutQuad gives 0.75 of the way
    EXPECT_NEAR(go.transform().localPosition().x, 1.5f, 0.02f);
    EXPECT_EQ(done, 0);
    // 70 frames in total, ten past the end of the tween, so a second completion call or a move
    // beyond the end value would show.
    h.runFrames(40);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 2.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tween::activeCount(), 0);
}

// A looping tween too short to count its cycles in (1e-30 s) ends at its end value.
TEST_F(TweenTest, AnEndlessTweenTooShortToCountEnds) {
    auto& go = h.createObject("Box");
    // A single frame of 1/60 s holds about 1.7e28 cycles of this length, more than a 64-bit
    // integer can count. The tween therefore has to end although loops(-1) asks for no end.
    tween::localMove(go.transform(), {2, 0, 0}, 1e-30f).loops(-1);
    h.runFrames(2);
    EXPECT_EQ(tween::activeCount(), 0);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 2.0f);
}

TEST_F(TweenTest, KillWithoutCompletingKeepsValueAndSkipsCallback) {
    auto& go = h.createObject("Box");
    int done = 0;
    TweenHandle handle =
        tween::localMoveY(go.transform(), 4, 1.0f).ease(Ease::Linear).onComplete([&] { ++done; });
    // A quarter of the second at a linear 4 units per second puts y near 1; the bounds leave half
    // a unit on either side.
    h.runFrames(15);
    float y = go.transform().localPosition().y;
    EXPECT_GT(y, 0.5f);
    EXPECT_LT(y, 1.5f);
    handle.kill();
    EXPECT_FALSE(handle.isActive());
    // Runs well past the 60 frames the tween would have taken, so a kill that only paused it, or a
    // callback that was merely late, would be caught.
    h.runFrames(90);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, y);
    EXPECT_EQ(done, 0);

    // Killing with completion jumps to the end and calls back exactly once.
    TweenHandle second = tween::localMoveY(go.transform(), 10, 1.0f).onComplete([&] { ++done; });
    h.runFrames(5);
    second.kill(true);
    // The repeated kill finds a tween that has already ended and must not complete it again. The
    // count of 1 comes from the second tween alone, as the first was killed without completing.
    second.kill(true);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, 10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TweenOnDestroyedTargetStopsSilently) {
    auto& go = h.createObject("Doomed");
    int done = 0;
    TweenHandle handle = tween::scale(go.transform(), 3.0f, 1.0f).onComplete([&] { ++done; });
    h.runFrames(10);
    // The target goes at frame 10 of 60 while the tween is still running. The tween must drop out
    // by itself: no write to the dead transform, no completion call and no logged error.
    destroy(go);
    h.runFrames(100);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tween::activeCount(), 0);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(TweenTest, IndependentTweenTakesTheSameRealTimeWhenPaused) {
    // Runs a fresh one-second tween to its end one frame at a time and returns the number of
    // frames it took. The limit of 2000 keeps a tween that does not finish from hanging the test,
    // and leaves ample room above the 600 frames of the slowest case.
    auto framesToFinish = [&](bool independent) {
        auto& go = h.createObject("Star");
        bool done = false;
        tween::move(go.transform(), {1, 1, 0}, 1.0f).independentOfTimeScale(independent).onComplete([&] {
            done = true;
        });
        int frames = 0;
        while (!done && frames < 2000) {
            h.runFrames(1);
            ++frames;
        }
        return frames;
    };
    Time::setTimeScale(1);
    const int normal = framesToFinish(true);
    // Time is slowed to a tenth, not stopped, so the scaled tween can still finish: 1 s at 0.1
    // takes 10 s of real time, or 600 frames. The independent one must still need about 60.
    Time::setTimeScale(0.1f);
    const int pausedIndependent = framesToFinish(true);
    const int pausedScaled = framesToFinish(false);
    Time::setTimeScale(1);
    EXPECT_NEAR(normal, 60, 1);
    EXPECT_EQ(pausedIndependent, normal);
    EXPECT_NEAR(pausedScaled, 600, 2);
}

TEST_F(TweenTest, TextRevealScramblesDigitsAndEndsOnTheExactText) {
    auto& go = h.createObject("Label");
    auto& label = go.addComponent<FakeText>();
    // This write becomes history[0], which is why the loop over the history starts at 1.
    label.setText("0");
    const std::string target = "<color=#ffcc00>Gold</color> 1500";
    bool done = false;
    tween::text(label, target, 0.5f).onComplete([&] { done = true; });
    h.runUntil([&] { return done; }, 2);
    EXPECT_EQ(label.text(), target);
    // Half a second is about 30 frames, so more than ten writes should be recorded. Without this
    // check a tween that jumped straight to the final text would leave the loop below nothing to
    // examine.
    ASSERT_GT(label.history.size(), 10u);
    // While revealing: tags stay whole, revealed places show the new text, the rest only digits.
    const std::string visible = "Gold 1500";
    // Skips the first entry, written by the test itself, and the last one, which is the finished
    // text.
    for (size_t i = 1; i + 1 < label.history.size(); ++i) {
        const std::string& s = label.history[i];
        ASSERT_EQ(s.rfind("<color=#ffcc00>", 0), 0u) << s;
        // 15 is the length of the opening tag, and the 8 characters erased below are the closing
        // tag. What remains is the visible text of that frame.
        std::string plain = s.substr(15);
        auto close = plain.find("</color>");
        ASSERT_NE(close, std::string::npos) << s;
        plain.erase(close, 8);
        // Each frame must already show as many characters as the final text, nine for "Gold 1500",
        // so the label does not grow while it is being revealed.
        ASSERT_EQ(plain.size(), visible.size()) << s;
        // Measures the longest start that already agrees with the final text. A scrambled digit
        // that happens to be right only lengthens this part, so the digit check on the rest still
        // holds.
        size_t revealed = 0;
        while (revealed < plain.size() && plain[revealed] == visible[revealed]) ++revealed;
        for (size_t k = revealed; k < plain.size(); ++k)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(plain[k]))) << s;
    }
}

TEST_F(TweenTest, ShakeScaleMovesThenReturnsToTheOriginalScale) {
    auto& go = h.createObject("Item");
    go.transform().setLocalScale({0.8f, 0.8f, 1});
    bool done = false;
    tween::shakeScale(go.transform(), 1.0f, 0.1f, 5, 90, true).loops(5).onComplete([&] { done = true; });
    float maxOffset = 0;
    // Five loops of one second take about 300 frames; 400 bounds the wait if the completion call
    // does not come.
    for (int i = 0; i < 400 && !done; ++i) {
        h.runFrames(1);
        Vec3 s = go.transform().localScale();
        maxOffset = std::max({maxOffset, std::abs(s.x - 0.8f), std::abs(s.y - 0.8f)});
        EXPECT_LE(std::abs(s.x - 0.8f), 0.1f + kTol);
    }
    EXPECT_TRUE(done);
    // Without a lower bound, a shake that did not move at all would pass the other checks.
    EXPECT_GT(maxOffset, 0.03f);
    // The comparison is exact, so five loops may not leave even a small drift from the starting
    // scale.
    EXPECT_EQ(go.transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
}

TEST_F(TweenTest, RotateFastTakesShortWayAndBeyond360TakesTheLiteralTurn) {
    auto& a = h.createObject("Gear");
    auto& b = h.createObject("Wheel");
    a.transform().setLocalEulerAngles({0, 0, 350});
    b.transform().setLocalEulerAngles({0, 0, 0});
    // From 350 to 10 the short way is 20 degrees forward, so the angle runs on to 370 and is not
    // wrapped back to 10. Half-way it is at 360.
    tween::localRotate(a.transform(), {0, 0, 10}, 1.0f).ease(Ease::Linear);
    tween::localRotate(b.transform(), {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).ease(Ease::Linear);
    h.runFrames(30);
    EXPECT_NEAR(a.transform().localEulerAngles().z, 360, 0.5f);
    // The wheel turns 720 degrees in 60 frames, 12 per frame, so the tolerance of 6 is half a
    // frame.
    EXPECT_NEAR(b.transform().localEulerAngles().z, 360, 6);
    h.runFrames(40);
    EXPECT_NEAR(a.transform().localEulerAngles().z, 370, kTol);
    EXPECT_FLOAT_EQ(b.transform().localEulerAngles().z, 720);
}

TEST_F(TweenTest, LoopsYoyoDelayAndKillAll) {
    auto& go = h.createObject("Bob");
    int done = 0;
    // The whole run is 0.5 s of delay and two legs of 0.5 s, 90 frames in all. The checks fall at
    // frame 29 in the delay, at 59 just before the turn, where x is about 29/30, and at 99 after
    // the end.
    tween::localMoveX(go.transform(), 1, 0.5f)
        .ease(Ease::Linear)
        .loops(2, LoopType::Yoyo)
        .delay(0.5f)
        .onComplete([&] { ++done; });
    h.runFrames(29);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);  // still in its delay
    h.runFrames(30);
    EXPECT_NEAR(go.transform().localPosition().x, 1, 0.05f);  // end of the first leg
    h.runFrames(40);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);  // a yoyo of two legs ends where it began
    EXPECT_EQ(done, 1);

    // Forever loops never complete; killAll on the object stops its tweens on any component.
    auto& label = go.addComponent<FakeText>();
    tween::localMoveY(go.transform(), 1, 0.2f).loops(-1).onComplete([&] { ++done; });
    // The fade is given the object, not the label, and works on the tintable component it finds
    // there.
    tween::fade(go, 0, 1.0f);
    h.runFrames(120);
    EXPECT_EQ(tween::activeCount(), 1);  // the fade ended, the loop runs on
    EXPECT_FLOAT_EQ(label.color().a, 0);
    // killAll returns how many tweens it stopped, here just the loop. The completion count stays
    // at 1, so neither the endless loop nor its kill called back.
    EXPECT_EQ(tween::killAll(go), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tween::activeCount(), 0);

    // Nothing to fade: logged, and the completion never runs.
    auto& bare = h.createObject("Bare");
    tween::fade(bare, 0, 0.1f).onComplete([&] { ++done; });
    h.runFrames(20);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Log::contains("\"Bare\" has nothing to fade"));
}

TEST_F(TweenTest, PathVisitsWaypointsAtSteadySpeed) {
    auto& go = h.createObject("Rocket");
    // The path starts at the object's own position, the origin, which is not among the waypoints.
    // Two legs of 3 units make 6, so half the time ends at the corner (3, 0, 0). A frame covers
    // 0.1 units, and the tolerance allows one frame of difference.
    tween::path(go.transform(), {{3, 0, 0}, {3, 3, 0}}, 1.0f).ease(Ease::Linear);
    h.runFrames(30);  // half of a 6-unit path
    EXPECT_NEAR(go.transform().position().x, 3, 0.11f);
    EXPECT_NEAR(go.transform().position().y, 0, 0.11f);
    h.runFrames(40);
    EXPECT_EQ(go.transform().position(), (Vec3{3, 3, 0}));
}

TEST_F(TweenTest, RoutineWaitsForTweenToFinish) {
    struct Waiter : Behaviour {
        bool resumed = false;
        TweenHandle handle;
        bool second = false;
        // Waits for two tweens in a row. The second one is created only after the first has
        // finished, so its quarter of a second starts at about frame 30.
        Routine run() {
            co_await handle.finished();
            resumed = true;
            co_await tween::localMoveX(transform(), 1, 0.25f).finished();
            second = true;
        }
    };
    auto& go = h.createObject("W");
    auto& w = go.addComponent<Waiter>();
    // The handle must be set before the coroutine starts, since run() awaits it first. The setter
    // does nothing because only the duration matters here.
    w.handle = tween::value(
        0, 1, 0.5f, [](float) {}, &go);
    w.startCoroutine(w.run());
    h.runFrames(20);
    EXPECT_FALSE(w.resumed);
    h.runFrames(20);
    EXPECT_TRUE(w.resumed);
    // At frame 40 the first tween, 30 frames long, is over, but the second needs about 15 more and
    // is still running.
    EXPECT_FALSE(w.second);
    h.runFrames(20);
    EXPECT_TRUE(w.second);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 1);
}

TEST_F(TweenTest, DesignerComponentsPlayFromContentAndCallBoundMethods) {
    // The probe is a type of this test, so it has to be registered before the JSON can name it as
    // a component.
    TypeRegistry::ensure<CompletionProbe>();
    // The saw's completion call names no target and reaches the probe on its own object, while the
    // rocket's is sent to "/Saw". Both therefore count on the same probe, which makes 2 calls.
    const char* json = R"({ "name": "Tweens", "objects": [
      { "name": "Saw", "position": [0, 0], "components": [
        { "type": "CompletionProbe" },
        { "type": "TweenAnimation", "animationType": "LocalMoveY", "endValueFloat": 2, "duration": 0.5,
          "easeType": "Linear", "onComplete": {"call": "CompletionProbe.done"} } ] },
      { "name": "Rocket", "position": [1, 1], "components": [
        { "type": "PathTween", "waypoints": [[1, 0], [0, 1]], "relative": true, "duration": 0.5,
          "pathType": "CatmullRom", "onComplete": {"call": "CompletionProbe.done", "target": "/Saw"} } ] },
      { "name": "Door", "components": [
        { "type": "TweenAnimation", "animationType": "Scale", "endValueV3": [2, 2, 1], "autoPlay": false } ] } ] })";
    std::vector<ContentError> errors;
    h.loadScene("Tweens",
                [&](Scene& scene) { errors = ContentLoader::loadSceneJson(json, "Tweens", scene); });
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* saw = GameObject::find("Saw");
    auto* rocket = GameObject::find("Rocket");
    auto* door = GameObject::find("Door");
    ASSERT_TRUE(saw && rocket && door);
    auto* probe = saw->getComponent<CompletionProbe>();
    h.runFrames(60);
    EXPECT_FLOAT_EQ(saw->transform().localPosition().y, 2);
    // Relative waypoints are each measured from the start, not from the waypoint before: (1, 1) +
    // (0, 1) = (1, 2). Adding them one after another would have ended at (2, 2).
    EXPECT_EQ(rocket->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(probe->calls, 2);
    EXPECT_EQ(door->transform().localScale(), Vec3::one());  // no autoplay

    // play() restarts from where the object is; kill() stops it without the completion call.
    auto* anim = saw->getComponent<TweenAnimation>();
    anim->play();
    h.runFrames(10);
    // Stopped after 10 of its 30 frames; the 60 frames that follow would show a completion call
    // that still got through.
    anim->kill();
    h.runFrames(60);
    EXPECT_EQ(probe->calls, 2);
    EXPECT_FALSE(anim->isPlaying());
    // Starts the door through the type registry, by method name, so that play is shown to be
    // callable from data as well as from C++.
    TypeRegistry::find("TweenAnimation")
        ->method("play")
        ->call(*door->getComponent<TweenAnimation>(), nullptr, nullptr);
    h.runFrames(70);
    EXPECT_EQ(door->transform().localScale(), (Vec3{2, 2, 1}));
}

}  // namespace
