// The emberloft program's recorded, replayed and scripted runs, end to end: a one-minute bot run over a
// scene that stores values, played back from its recording; seeds; a broken script.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <regex>
#include <thread>

#include "e2e/ProgramRun.h"

namespace fs = std::filesystem;
using e2e::finalFrameHash;
using e2e::slurp;
using e2e::storedValues;

namespace {

// Taps leave markers tinted by the seeded random and stored counts; the button in the middle of the
// bottom row counts clicks.
const char* kProbeScene = R"({ "name": "ReplayProbe", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographicSize": 5, "backgroundColor": "#9ad9f5" } ] },
  { "name": "Probe", "components": [ { "type": "ReplayProbe", "marker": "@art/ball" } ] },
  { "name": "UICanvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Count", "position": [0, -500], "components": [
      { "type": "RectTransform", "sizeDelta": [240, 120] }, { "type": "Image", "color": [1, 0.6, 0.1, 1] },
      { "type": "Button", "onClick": [ { "call": "ReplayProbe.click", "target": "/Probe" } ] } ] } ] } ] })";

// A bot for one minute at 60 frames a second: drags across the playfield and taps, from a fixed
// pseudo-random pattern, a tap on the button every five seconds, and a quit at 60 s.
std::string botScript() {
    uint64_t s = 0x9e3779b97f4a7c15ull;
    auto next = [&](int lo, int hi) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return lo + int(s % uint64_t(hi - lo + 1));
    };
    std::ostringstream out;
    out << "# bot: one minute over the probe scene\n";
    for (int i = 0; i < 60; ++i) {
        double t = 0.3 + i;
        out << "{\"t\": " << t << ", \"drag\": [[" << next(40, 680) << ", " << next(100, 1000) << "], ["
            << next(40, 680) << ", " << next(100, 1000) << "], [" << next(40, 680) << ", " << next(100, 1000)
            << "]], \"dur\": 0.4}\n";
        out << "{\"t\": " << t + 0.6 << ", \"tap\": [" << next(40, 680) << ", " << next(100, 1000) << "]}\n";
        if (i % 5 == 4) out << "{\"t\": " << t + 0.5 << ", \"tap\": [360, 1140]}\n";
    }
    out << "{\"t\": 60.0, \"quit\": true}\n";
    return out.str();
}

class ReplayRun : public e2e::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        std::ofstream(content / "scenes" / "ReplayProbe.json") << kProbeScene;
        std::ofstream(dir / "bot.txt") << botScript();
    }
};

}  // namespace

TEST_F(ReplayRun, AOneMinuteBotRunReplaysToTheSameStoredValuesAndFinalFrame) {
    auto rec = dir / "bot.rec";
    ASSERT_EQ(
        run("record", "--headless --scene ReplayProbe --seed 42 --data-dir " + (dir / "data1").string() +
                          " --script " + (dir / "bot.txt").string() + " --record " + rec.string() +
                          " --screenshot-every 1200 " + (dir / "shots").string()),
        0)
        << out("record");
    EXPECT_NE(log("record").find("app: ran 3600 frames of \"ReplayProbe\""), std::string::npos)
        << log("record");
    auto recorded = storedValues(dir / "data1" / "probe.kvf");
    EXPECT_EQ(recorded["taps"], "int:132") << "60 drags, 60 taps and 12 on the button";
    EXPECT_EQ(recorded["clicks"], "int:12") << "the button every five seconds";
    for (const char* shot : {"frame_001200.png", "frame_002400.png", "frame_003600.png"})
        EXPECT_TRUE(fs::is_regular_file(dir / "shots" / shot)) << shot;

    // The replay takes its seed, scene and frames from the recording alone.
    ASSERT_EQ(run("replay", "--data-dir " + (dir / "data2").string() + " --replay " + rec.string()), 0)
        << out("replay");
    EXPECT_EQ(storedValues(dir / "data2" / "probe.kvf"), recorded);
    std::string recordedHash = finalFrameHash(log("record"));
    ASSERT_EQ(recordedHash.size(), 16u) << log("record");
    EXPECT_NE(recordedHash, "0000000000000000") << "the final frame was drawn";
    EXPECT_EQ(finalFrameHash(log("replay")), recordedHash);
    EXPECT_NE(log("replay").find("replay: the final frame matches the recorded run's"), std::string::npos);
    EXPECT_EQ(log("replay").find("content differs"), std::string::npos);
    EXPECT_NE(log("replay").find("app: ran 3600 frames"), std::string::npos);

    // Changed content: the replay still runs, and says so.
    std::ofstream(content / "config.json", std::ios::app) << "\n";
    ASSERT_EQ(
        run("changed", "--frames 60 --data-dir " + (dir / "data3").string() + " --replay " + rec.string()), 0)
        << out("changed");
    EXPECT_NE(log("changed").find("replay: the content differs from the recorded run's"), std::string::npos)
        << log("changed");
}

TEST_F(ReplayRun, TheSameSeedRunsTheSameAndAnotherSeedDiffers) {
    std::map<std::string, std::pair<std::map<std::string, std::string>, std::string>> runs;
    for (const char* name : {"seed7", "seed7again", "seed8"}) {
        std::string seed = std::string(name).substr(4, 1);
        ASSERT_EQ(run(name, "--headless --scene ReplayProbe --frames 300 --seed " + seed + " --data-dir " +
                                (dir / name).string() + " --script " + (dir / "bot.txt").string()),
                  0)
            << out(name);
        runs[name] = {storedValues(dir / name / "probe.kvf"), finalFrameHash(log(name))};
        EXPECT_EQ(runs[name].first["taps"], "int:11") << name << ": five drags, five taps, one on the button";
    }
    EXPECT_EQ(runs["seed7"], runs["seed7again"]);
    EXPECT_EQ(log("seed7"), log("seed7again")) << "the log too";
    EXPECT_NE(runs["seed7"].first["sum"], runs["seed8"].first["sum"]);
    EXPECT_NE(runs["seed7"].second, runs["seed8"].second);
}

TEST_F(ReplayRun, AMalformedScriptStopsTheRunBeforeAnySaveData) {
    std::ofstream(dir / "bad.txt")
        << "{\"t\": 1, \"tap\": [100, 200]}\n# fine so far\n{\"t\": 2, \"tap\": [100]}\n";
    auto data = dir / "data";
    int rc = run("bad", "--headless --scene ReplayProbe --data-dir " + data.string() + " --script " +
                            (dir / "bad.txt").string() + " --record " + (dir / "bad.rec").string());
    EXPECT_NE(rc, 0);
    EXPECT_NE(out("bad").find("line 3"), std::string::npos) << out("bad");
    EXPECT_FALSE(fs::exists(data)) << "the data folder was made";
    EXPECT_FALSE(fs::exists(dir / "bad.rec"));

    // A missing script and a broken recording are refused the same way.
    EXPECT_NE(
        run("missing", "--headless --data-dir " + data.string() + " --script " + (dir / "none.txt").string()),
        0);
    EXPECT_NE(out("missing").find("cannot read"), std::string::npos) << out("missing");
    std::ofstream(dir / "broken.rec") << "{\"recording\": \"emberloft\", \"version\": 1}\n";
    EXPECT_NE(run("broken", "--data-dir " + data.string() + " --replay " + (dir / "broken.rec").string()), 0);
    EXPECT_NE(out("broken").find("line 1"), std::string::npos) << out("broken");
    EXPECT_NE(run("unwritable", "--headless --data-dir " + data.string() + " --script " +
                                    (dir / "bot.txt").string() + " --record " +
                                    (dir / "no-such-folder" / "x.rec").string()),
              0);
    EXPECT_NE(out("unwritable").find("cannot write"), std::string::npos) << out("unwritable");
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(ReplayRun, AWebRequestToThisMachineComesBackOnItsRecordedFrame) {
    // Headless frames take no real time, so a page comes back on the frame after it was sent however long
    // the server takes (two runs of one seed match); a replay hands it back on the recorded frame.
    std::atomic<int> delayMs{400};
    httplib::Server server;
    server.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        res.set_content("ok", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string scene = kProbeScene;
    scene.replace(scene.find("\"marker\""), 0,
                  "\"url\": \"http://127.0.0.1:" + std::to_string(port) + "/page\", ");
    std::ofstream(content / "scenes" / "ReplayProbe.json") << scene;

    auto rec = dir / "web.rec";
    int slowRc = run("record", "--headless --scene ReplayProbe --frames 600 --data-dir " +
                                   (dir / "data1").string() + " --record " + rec.string());
    delayMs = 0;
    int fastRc =
        run("fast", "--headless --scene ReplayProbe --frames 600 --data-dir " + (dir / "data3").string());
    int replayRc = run("replay", "--data-dir " + (dir / "data2").string() + " --replay " + rec.string());
    server.stop();
    thread.join();
    ASSERT_EQ(slowRc, 0) << out("record");
    ASSERT_EQ(fastRc, 0) << out("fast");
    ASSERT_EQ(replayRc, 0) << out("replay");
    auto recorded = storedValues(dir / "data1" / "probe.kvf");
    EXPECT_EQ(recorded["webCode"], "int:200");
    ASSERT_FALSE(recorded["webFrame"].empty());
    EXPECT_EQ(storedValues(dir / "data3" / "probe.kvf"), recorded)
        << "a slow and a fast page, the same frame";
    EXPECT_EQ(storedValues(dir / "data2" / "probe.kvf"), recorded);
    EXPECT_NE(slurp(rec).find("\"webDone\":1"), std::string::npos);
}

TEST_F(ReplayRun, AWindowRecordingKeepsItsFrameTimesAndReplaysHeadless) {
    // SDL's dummy video driver gives a real window loop (measured frame times) without a display.
    std::ofstream(dir / "short.txt")
        << "{\"t\": 0.3, \"tap\": [360, 640]}\n{\"t\": 0.6, \"drag\": [[100, 200], [600, 900]], "
           "\"dur\": 0.3}\n{\"t\": 1.0, \"tap\": [360, 1140]}\n{\"t\": 1.5, \"quit\": true}\n";
    auto rec = dir / "window.rec";
    ASSERT_EQ(run("window",
                  "--scene ReplayProbe --data-dir " + (dir / "data1").string() + " --script " +
                      (dir / "short.txt").string() + " --record " + rec.string(),
                  "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
              0)
        << out("window");
    std::string text = slurp(rec);
    EXPECT_NE(text.find("\"realTime\":true"), std::string::npos);
    EXPECT_NE(text.find("{\"dt\":"), std::string::npos) << "each frame's measured time";
    ASSERT_EQ(run("replay", "--data-dir " + (dir / "data2").string() + " --replay " + rec.string()), 0)
        << out("replay");
    auto recorded = storedValues(dir / "data1" / "probe.kvf");
    EXPECT_EQ(recorded["clicks"], "int:1");
    EXPECT_EQ(storedValues(dir / "data2" / "probe.kvf"), recorded);
    EXPECT_EQ(finalFrameHash(log("replay")), finalFrameHash(log("window")));
}

TEST_F(ReplayRun, EveryContentSceneRunsTheSameTwice) {
    // The real scenes (physics, particles, slicing and all), headless with one seed: the same frames and
    // the same log each time.
    for (auto& entry : fs::directory_iterator(EMBERLOFT_CONTENT_DIR "/scenes")) {
        std::string scene = entry.path().stem().string();
        if (entry.path().extension() != ".json" || scene == "build") continue;
        for (const char* name : {"first", "second"}) {
            std::string run_name = scene + "-" + name;
            ASSERT_EQ(run(run_name, "--headless --scene " + scene + " --frames 120 --seed 5 --data-dir " +
                                        (dir / run_name).string()),
                      0)
                << out(run_name);
        }
        // A refused connection's message carries how long the refusal took ("after 0 ms"): the one
        // line of the log that is the machine's, not the run's.
        auto run_log = [&](const char* name) {
            static const std::regex took(" after [0-9]+ ms");
            return std::regex_replace(log(scene + "-" + name), took, " after some ms");
        };
        EXPECT_EQ(run_log("first"), run_log("second")) << scene;
        EXPECT_NE(finalFrameHash(log(scene + "-first")), "") << scene;
    }
}
