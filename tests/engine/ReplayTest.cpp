// Scripted input reaching the game on the frames a script names, recordings of what Input applied, and
// recordings played back into a fresh engine.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/NetSubsystem.h"
#include "engine/net/WebRequest.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "tools/Hashing.h"
#include "tools/InputRecording.h"
#include "tools/InputScript.h"

using namespace engine;
using tools::InputScript;
using tools::Recording;

namespace {

// Notes the frame of every click a button's bound call makes.
class ClickFrames : public Behaviour {
public:
    // Holds frame numbers in call order, so a second click in the same frame would show up as a
    // repeated number.
    std::vector<long> frames;
    void clicked() { frames.push_back(Time::frameCount()); }
    // Registers the method under the name that the scene's onClick entry uses after the dot.
    static void describe(TypeInfo<ClickFrames>& t) { t.method("clicked", &ClickFrames::clicked); }
};

// A 200×100 button in the middle of the view (x 260..460, y 590..690).
const char* kButtonScene = R"({ "name": "OneButton", "objects": [
  { "name": "Clicks", "components": [ { "type": "ClickFrames" } ] },
  { "name": "UICanvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Play", "components": [
      { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "call": "ClickFrames.clicked", "target": "/Clicks" } ] } ] } ] } ] })";

// The type is registered before the scene is read, because the JSON names ClickFrames as a
// component type. The returned reference points into the harness's scene and must not be used
// after that harness is gone.
ClickFrames& loadButtonScene(engine::testing::Harness& h) {
    TypeRegistry::ensure<ClickFrames>();
    h.loadScene("OneButton", [](Scene& s) {
        // Each loader error becomes a test failure carrying its text, and loading goes on, so one
        // run reports them all.
        for (auto& e : ContentLoader::loadSceneJson(kButtonScene, "OneButton.json", s))
            ADD_FAILURE() << e.text();
    });
    return *GameObject::find("Clicks")->getComponent<ClickFrames>();
}

// Runs `frames` frames, feeding the script in before each as the program does.
void runScripted(engine::testing::Harness& h, InputScript& script, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The frame about to run is one past the current count, and its time is one frame time
        // past the current time. The result, false once a quit is due, is ignored: only the loop
        // count ends this run.
        script.injectBefore(Time::frameCount() + 1, Time::unscaledTime() + h.frameTime());
        h.runFrames(1);
    }
}

// A script that fails to parse records a non-fatal failure and gives an empty script, since a
// gtest ASSERT cannot be used in a function that returns a value.
InputScript parsed(const std::string& text) {
    tools::ScriptError err;
    auto s = InputScript::parse(text, err);
    EXPECT_TRUE(s) << err.line << ": " << err.message;
    return s ? *s : InputScript{};
}

// A common form for events seen live and events read from a recording, so two runs can be compared
// as whole vectors. The defaulted comparison is exact, positions included.
struct AppliedEvent {
    long frame;
    InputEvent::Kind kind;
    Vec2 position;
    int finger;
    Key key;
    std::string text;
    bool operator==(const AppliedEvent&) const = default;
};

// Everything Input applies while it lives.
struct Applied {
    std::vector<AppliedEvent> events;
    Applied() {
        // The observer captures this object's address, so an Applied must stay where it was built.
        Input::setObserver([this](const InputEvent& e, long f) {
            events.push_back({f, e.kind, e.position, e.finger, e.key, e.text});
        });
    }
    // Input would otherwise keep calling into the destroyed events vector.
    ~Applied() { Input::setObserver({}); }
};

}  // namespace

TEST(ScriptedRun, ATapOnAButtonCallsItsHandlerOnTheExpectedFrame) {
    // At 60 frames a second the press is sampled on the frame whose time reaches t (frame 30 for 0.5 s),
    // the release one frame later, and the click comes with the release.
    struct Case {
        const char* script;
        std::vector<long> clicks;
    } cases[] = {
        {R"({"t": 0.5, "tap": [360, 640]})", {31}},
        {R"({"frame": 100, "tap": [300, 600]})", {101}},
        {"{\"t\": 0.2, \"tap\": [360, 640]}\n{\"frame\": 40, \"tap\": [450, 680]}", {13, 41}},
        {R"({"t": 0.5, "tap": [100, 640]})", {}},                              // beside the button
        {R"({"t": 0.5, "drag": [[360, 640], [360, 1000]], "dur": 0.2})", {}},  // dragged off it
        {R"({"frame": 5, "key": "back"})", {}},
    };
    // Each case gets its own engine, because the expected frames count from the first frame. In
    // the third case 0.2 s × 60 is frame 12 with its release on 13, and the tap named for frame 40
    // is released on 41. The 120 frames run two seconds, well past every scripted event.
    for (auto& c : cases) {
        engine::testing::Harness h;
        ClickFrames& clicks = loadButtonScene(h);
        InputScript script = parsed(c.script);
        runScripted(h, script, 120);
        EXPECT_EQ(clicks.frames, c.clicks) << c.script;
    }
}

TEST(ScriptedRun, QuitIsDueAtItsTime) {
    InputScript script = parsed("{\"t\": 0.1, \"tap\": [1, 1]}\n{\"t\": 0.5, \"quit\": true}");
    // Frame 29 is at 0.483 s, before the quit at 0.5 s, so the run may go on. Frame 30 is at
    // exactly 0.5 s, and false tells the caller to stop.
    EXPECT_TRUE(script.injectBefore(29, 29 / 60.0));
    EXPECT_FALSE(script.injectBefore(30, 30 / 60.0));
    EXPECT_TRUE(script.finished());
}

TEST(Recording, WhatInputAppliedReplaysOnTheSameFramesInAFreshEngine) {
    // The process id keeps test runs going on at the same time from sharing a file.
    auto file =
        std::filesystem::temp_directory_path() / ("emberloft-rec-" + std::to_string(::getpid()) + ".jsonl");
    std::vector<AppliedEvent> recorded;
    std::vector<long> recordedClicks;
    {
        // This engine lives only inside the braces, so it is gone before the playback engine is
        // built further down.
        engine::testing::Harness h;
        ClickFrames& clicks = loadButtonScene(h);
        tools::InputRecorder rec;
        std::string error;
        tools::RecordingHeader header;
        header.seed = 7;
        header.scene = "OneButton";
        // Uses the highest and the lowest bit, so a hash passed through a signed integer or a
        // double on its way to the file would not come back equal.
        header.contentHash = 0xfeedbeefcafe0001ull;
        ASSERT_TRUE(rec.open(file.string(), header, error)) << error;
        rec.attach();
        InputScript script = parsed(
            "{\"t\": 0.2, \"tap\": [360, 640]}\n"
            "{\"t\": 0.5, \"drag\": [[100, 100], [700, 1200], [20, 30]], \"dur\": 0.3}\n"
            "{\"frame\": 70, \"key\": \"back\"}\n");
        // Frames 1 to 30: the tap is over by frame 13, and the drag due at 0.5 s has just pressed
        // on frame 30.
        runScripted(h, script, 30);
        // Two presses of one finger in one frame: the second waits a frame, and is recorded on that frame.
        // (finger 1: the script's drag holds finger 0 now.)
        Input::pointerDown({360, 640}, 1);
        Input::pointerUp({360, 640}, 1);
        // One pixel away from the first tap, so the two can be told apart when the events are
        // compared.
        Input::pointerDown({361, 641}, 1);
        Input::pointerUp({361, 641}, 1);
        // Holds a character outside ASCII, to show that text survives the trip through the file.
        Input::textInput("é!");
        runScripted(h, script, 30);
        // A press held when the app loses focus ends as Canceled: the reset is recorded too.
        Input::pointerDown({300, 600});
        // Frames 61 and 62 apply the press before the reset comes. It lies on the button, yet adds
        // no click to the three expected below.
        h.runFrames(2);
        Input::reset();
        runScripted(h, script, 40);
        // The last frame is 30 + 30 + 2 + 40 = 102, which frames() must give back below.
        rec.finish(Time::frameCount(), 0x1234);
        // Copied out, because the component goes away with this block's harness.
        recordedClicks = clicks.frames;
    }
    std::string error;
    auto recording = Recording::load(file.string(), error);
    // Removed ahead of the assertions, so a failing one leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->header().seed, 7u);
    EXPECT_EQ(recording->header().scene, "OneButton");
    EXPECT_EQ(recording->header().contentHash, 0xfeedbeefcafe0001ull);
    EXPECT_EQ(recording->frames(), 102);
    EXPECT_EQ(recording->frameHash(), 0x1234u);
    for (auto& e : recording->entries())
        recorded.push_back(
            {e.frame, e.input.kind, e.input.position, e.input.finger, e.input.key, e.input.text});
    // Guards the comparison further down: two nearly empty lists would be equal and prove nothing.
    ASSERT_GT(recorded.size(), 30u);
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                            [](auto& e) { return e.kind == InputEvent::Kind::Reset; }));
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(), [](auto& e) { return e.text == "é!"; }));
    EXPECT_EQ(recordedClicks.size(), 3u) << "the scripted tap and the two quick taps";

    // Played back: every event applies on its recorded frame, and the button clicks on the same frames.
    engine::testing::Harness h;
    ClickFrames& clicks = loadButtonScene(h);
    // Starts listening after the scene is loaded and before the first frame, so it sees the whole
    // playback.
    Applied applied;
    for (long f = 1; f <= recording->frames(); ++f) {
        // Names the coming frame just as runScripted does; an offset of one would shift every
        // event against the recording.
        recording->applyBefore(Time::frameCount() + 1);
        h.runFrames(1);
    }
    EXPECT_EQ(applied.events, recorded);
    EXPECT_EQ(clicks.frames, recordedClicks);
}

TEST(Recording, ABrokenRecordingNamesItsLine) {
    const std::string header =
        R"({"recording": "emberloft", "version": 1, "seed": 1, "scene": "S", "contentHash": "00000000000000ff", "frameTime": 0.0166, "realTime": false, "clock": 0})";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "line 1: empty recording"},
        {"no header", R"({"frame": 1, "down": [1, 2]})", "line 1: not an emberloft recording"},
        {"newer version", R"({"recording": "emberloft", "version": 2})",
         "line 1: unsupported recording version 2"},
        {"bad hash",
         R"({"recording": "emberloft", "version": 1, "seed": 1, "scene": "S", "contentHash": "xyz", "frameTime": 0.1, "clock": 0})",
         "line 1: \"contentHash\""},
        {"not JSON", header + "\n{\"frame\": 2, \"down\": [1, 2]}\n{oops", "line 3: not a JSON object"},
        {"frames go back", header + "\n{\"frame\": 5, \"up\": [1, 2]}\n{\"frame\": 4, \"up\": [1, 2]}",
         "line 3: frames go backwards"},
        {"unknown key", header + "\n{\"frame\": 5, \"keyPress\": \"hyper\"}", "line 2: unknown key name"},
        {"nothing to do", header + "\n{\"frame\": 5, \"jump\": true}", "line 2: an entry needs one of"},
        {"after the end", header + "\n{\"frame\": 5, \"end\": true}\n{\"frame\": 6, \"up\": [1, 2]}",
         "line 3: a line after the end"},
        // Fields of the wrong type are refused by name, not thrown out of the parser.
        {"header not a string", R"({"recording": 5, "version": 1})", "line 1: not an emberloft recording"},
        {"realTime not a flag",
         R"({"recording": "emberloft", "version": 1, "seed": 1, "scene": "S", "contentHash": "00000000000000ff", "frameTime": 0.1, "realTime": 1, "clock": 0})",
         "line 1: \"realTime\""},
        {"finger not a number", header + "\n{\"frame\": 5, \"down\": [1, 2], \"finger\": \"two\"}",
         "line 2: \"finger\""},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Recording::parse(c.text, error)) << c.what;
        // Only a part of the message is compared: the line number and the words that name the
        // cause.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Recording, AWindowRunReplaysItsMeasuredFrameTimes) {
    std::string error;
    // Two entries share frame 2, which is allowed: frames may repeat but not go back. Frame 3 has
    // no entry at all.
    auto r = Recording::parse(
        R"({"recording": "emberloft", "version": 1, "seed": 3, "scene": "S", "contentHash": "0000000000000001", "frameTime": 0.0166, "realTime": true, "clock": 1798000000})"
        "\n{\"frame\": 1, \"dt\": 0.0166}\n{\"frame\": 2, \"dt\": 0.031}\n{\"frame\": 2, \"pause\": "
        "true}\n{\"frame\": 4, \"dt\": 0.5}",
        error);
    ASSERT_TRUE(r) << error;
    EXPECT_TRUE(r->header().realTime);
    EXPECT_EQ(r->header().clock, 1798000000);
    EXPECT_DOUBLE_EQ(r->frameTimeOf(2), 0.031);
    EXPECT_DOUBLE_EQ(r->frameTimeOf(3), 0.0166) << "a frame without its own dt runs the header's";
    EXPECT_DOUBLE_EQ(r->frameTimeOf(4), 0.5);
    EXPECT_EQ(r->frames(), 4) << "cut off without an end line: its last frame";
    EXPECT_FALSE(r->hasEnd());
}

// A recording stops at its size limit and reads back as a cut-off run: its frames so far, no end line.
TEST(Recording, StopsAtItsLimitAndReadsBackAsACutOffRun) {
    const auto file =
        std::filesystem::temp_directory_path() / ("emberloft-limit-" + std::to_string(::getpid()) + ".rec");
    tools::InputRecorder recorder;
    recorder.setMaxBytes(2000);
    std::string error;
    tools::RecordingHeader header;
    header.scene = "S";
    header.realTime = true;
    ASSERT_TRUE(recorder.open(file.string(), header, error)) << error;
    // An entry in the form the parser reads takes more than 20 bytes, so 500 of them need over
    // 10000, far beyond the limit of 2000.
    for (long frame = 1; frame <= 500; ++frame) recorder.frameTime(frame, 0.0171);
    // Comes after the limit was reached, so it must not add an end line; hasEnd() checks this
    // below.
    recorder.finish(500, 0x1234);
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    EXPECT_EQ(engine::Log::count("the recording reached its limit of 2000 bytes"), 1);
    auto r = tools::Recording::load(file.string(), error);
    ASSERT_TRUE(r) << error;
    EXPECT_FALSE(r->hasEnd());
    // The lower bound shows that entries were written before the stop, the upper one that the run
    // really was cut.
    EXPECT_GT(r->frames(), 10);
    EXPECT_LT(r->frames(), 500);
    std::filesystem::remove(file);
}

TEST(Recording, AFrameTimeFarAheadTakesNoMemoryForTheFramesBefore) {
    const std::string header =
        R"({"recording": "emberloft", "version": 1, "seed": 3, "scene": "S", "contentHash": "0000000000000001", "frameTime": 0.0166, "realTime": true, "clock": 0})";
    std::string error;
    // One entry at frame 2000000000. A table with a double for each frame up to there would take
    // 16 GB, so this passes only if times are kept by the frames that have one.
    auto r = Recording::parse(header + "\n{\"frame\": 2000000000, \"dt\": 0.25}", error);
    ASSERT_TRUE(r) << error;
    EXPECT_DOUBLE_EQ(r->frameTimeOf(2000000000L), 0.25);
    EXPECT_DOUBLE_EQ(r->frameTimeOf(7), 0.0166);
    // Past the last frame a script may name, a recording could replay for ever.
    EXPECT_FALSE(Recording::parse(header + "\n{\"frame\": 2000000001, \"end\": true}", error));
    EXPECT_NE(error.find("\"frame\" must be a whole number from 1 to 2000000000"), std::string::npos)
        << error;
}

TEST(ContentHash, DependsOnPathsAndBytesNotOnTheOrderFilesWereMade) {
    namespace fs = std::filesystem;
    auto base = fs::temp_directory_path() / ("emberloft-hash-" + std::to_string(::getpid()));
    auto write = [](const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of its statement, so the bytes are in the file
        // before anything hashes it.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    };
    auto a = base / "a", b = base / "b";
    write(a / "scenes/One.json", "{}");
    write(a / "art/ball.json", "[1]");
    write(a / "config.json", "{\"x\": 1}");
    write(b / "config.json", "{\"x\": 1}");
    write(b / "art/ball.json", "[1]");
    write(b / "scenes/One.json", "{}");
    uint64_t h = tools::contentHash(a);
    // Zero is the answer for a missing folder, as checked at the end, so a real folder must not
    // give it.
    EXPECT_NE(h, 0u);
    EXPECT_EQ(tools::contentHash(b), h) << "made in another order";
    write(b / "scenes/One.json", "{ }");
    EXPECT_NE(tools::contentHash(b), h) << "one byte more";
    // Puts the old bytes back, so that the rename is the only difference in the next check.
    write(b / "scenes/One.json", "{}");
    fs::rename(b / "art/ball.json", b / "art/bal.json");
    EXPECT_NE(tools::contentHash(b), h) << "a renamed file";
    EXPECT_EQ(tools::contentHash(base / "missing"), 0u);
    fs::remove_all(base);
}

TEST(ReplayedRunNet, OnlyThisMachineIsReachedAndOthersFailAtOnce) {
    engine::testing::Harness h;
    auto* net = NetSubsystem::current();
    ASSERT_TRUE(net);
    // Set before the first request is sent, since the limit is what each request below must run
    // into.
    net->setLoopbackOnly(true);
    // Hosts that would leave the machine end as network errors on the next frame, without a connection
    // attempt; a user name that looks like a local address does not fool the check.
    for (const char* url : {"http://192.0.2.1/", "https://example.com/x", "http://127.0.0.1@192.0.2.1/",
                            "http://127.0.0.1.example.com/"}) {
        WebRequest r = WebRequest::get(url);
        r.send();
        h.runFrames(1);
        EXPECT_TRUE(r.isNetworkError()) << url;
        EXPECT_NE(r.error().find("only reaches 127.0.0.1"), std::string::npos) << url << ": " << r.error();
    }
}
