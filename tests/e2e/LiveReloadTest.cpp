// Live reload, end to end: a headless --watch run of E1 on a copy of the content; the test edits the level
// file under it and sees the new version running (no background, a red sky in the frames written), then writes a
// broken file and sees the running scene kept and the file, line and fault logged.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "e2e/ProgramRun.h"
#include "engine/render/Texture.h"

namespace {

class LiveReload : public e2e::ProgramRun {
protected:
    // Waits (up to two minutes) until `done` holds for the log.
    bool waitForLog(const std::string& name, const std::function<bool(const std::string&)>& done) {
        for (int i = 0; i < 1200; ++i) {
            if (done(log(name))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // The newest frame written (frame_NNNNNN.png sort by number).
    static std::filesystem::path newestFrame(const std::filesystem::path& frames) {
        std::filesystem::path newest;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(frames, ec))
            if (e.path().extension() == ".png" && e.path() > newest) newest = e.path();
        return newest;
    }
    // The newest frame's pixel at the left edge, high up (the sky).
    engine::Color newestSky(const std::filesystem::path& frames) {
        const std::filesystem::path newest = newestFrame(frames);
        const std::string bytes = e2e::slurp(newest);
        std::string error;
        auto image =
            engine::Texture::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
        return image ? image->pixel(4, 300) : engine::Color{};
    }
};

TEST_F(LiveReload, AnEditedLevelRunsAtOnceAndABrokenFileKeepsTheRunningScene) {
    const auto frames = dir / "frames";
    const pid_t pid =
        launch("watch", "--headless --watch --scene E1 --frames 2000000 --screenshot-every 30 " +
                            frames.string() + " --data-dir " + (dir / "data").string());
    ASSERT_GT(pid, 0);
    struct Kill {
        pid_t pid;
        ~Kill() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } killAtEnd{pid};
    ASSERT_TRUE(waitForLog("watch", [](const std::string& l) {
        return l.find("watch: watching") != std::string::npos;
    })) << log("watch");
    ASSERT_TRUE(waitForLog("watch", [&](const std::string&) {
        std::error_code ec;
        return std::filesystem::exists(frames / "frame_000060.png", ec);
    }));
    const engine::Color before = newestSky(frames);

    // The sky of E1 turns red.
    std::string level = e2e::slurp(content / "scenes" / "E1.json");
    const std::string camera = R"({"prefab": "@Level/Camera"})";
    ASSERT_NE(level.find(camera), std::string::npos);
    const std::string background = R"({"prefab": "@Level/Background"})";
    ASSERT_NE(level.find(background), std::string::npos);
    std::string red = level;
    red.replace(
        red.find(camera), camera.size(),
        R"({"prefab": "@Level/Camera", "components": [{"type": "Camera", "backgroundColor": "#ff0000"}]})");
    red.replace(red.find(background), background.size(),
                R"({"prefab": "@Level/Background", "active": false})");
    std::ofstream(content / "scenes" / "E1.json") << red;
    ASSERT_TRUE(waitForLog("watch", [](const std::string& l) {
        return l.find("watch: scenes/E1.json changed; reloading \"E1\"") != std::string::npos &&
               count(l, "scenes: loaded \"E1\"") >= 2;
    })) << log("watch");
    // Frames keep coming: the first written after the reload shows the new sky.
    const auto reloaded = newestFrame(frames);
    ASSERT_TRUE(waitForLog("watch", [&](const std::string&) { return newestFrame(frames) > reloaded; }));
    const engine::Color now = newestSky(frames);
    // Red under the start dialog's dimming: the dimmed blue sky's red is about 0.24.
    EXPECT_GT(now.r, 0.3f) << "before " << before.r << "," << before.g << "," << before.b;
    EXPECT_LT(now.g, 0.1f) << "red under the start dialog's dimming";

    // A broken file: the line and the fault are logged, the red E1 keeps running and is not reloaded.
    std::ofstream(content / "scenes" / "E1.json")
        << "{\n \"name\": \"E1\",\n \"objects\": [\n  {\"prefab\": }\n ]\n}\n";
    ASSERT_TRUE(waitForLog("watch", [](const std::string& l) {
        return l.find("watch: scenes/E1.json: ") != std::string::npos &&
               l.find("the running scene is kept") != std::string::npos;
    })) << log("watch");
    const std::string l = log("watch");
    EXPECT_NE(l.find("line 4"), std::string::npos) << l;
    EXPECT_EQ(count(l, "scenes: loaded \"E1\""), 2u);
    const auto broken = newestFrame(frames);
    ASSERT_TRUE(waitForLog("watch", [&](const std::string&) { return newestFrame(frames) > broken; }));
    EXPECT_GT(newestSky(frames).r, 0.3f) << "the running scene is kept";
}

}  // namespace
