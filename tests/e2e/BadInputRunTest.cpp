// The emberloft program against bad input, end to end: numbers out of range, content that would recurse
// for ever or reach outside content/, damaged recordings, bad command lines and a stop signal. Every case
// ends with a clear message and a status, never a crash, and loses nothing already saved.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "e2e/ProgramRun.h"

namespace fs = std::filesystem;
using e2e::slurp;

namespace {

class BadInputRun : public e2e::ProgramRun {
protected:
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string data(const std::string& name) { return (dir / ("data-" + name)).string(); }
};

struct BadRun {
    const char* name;
    const char* args;     // {dir} and {content} stand for the test's folders
    int status;           // the exit status expected
    const char* message;  // in the program's output or its log
};

std::string expand(std::string s, const fs::path& dir, const fs::path& content) {
    s = std::regex_replace(s, std::regex("\\{dir\\}"), dir.string());
    return std::regex_replace(s, std::regex("\\{content\\}"), content.string());
}

}  // namespace

TEST_F(BadInputRun, EachBadInputEndsWithAClearMessageAndAStatus) {
    write(dir / "overflow.txt", "{\"t\": 1e400, \"quit\": true}\n");
    write(dir / "far.txt", "{\"t\": 1e300, \"tap\": [10, 10]}\n");
    write(content / "scenes" / "Huge.json",
          R"({"name": "Huge", "objects": [ {"name": "A", "position": [1e400, 0]} ]})");
    write(dir / "a-file", "not a folder");
    const BadRun cases[] = {
        // numbers out of range: a script line, a scene
        {"ScriptNumberOverflow", "--headless --scene E1 --script {dir}/overflow.txt --data-dir {dir}/d1", 2,
         "line 1: not a JSON object (number overflow"},
        {"ScriptTimeTooFar", "--headless --scene E1 --script {dir}/far.txt --data-dir {dir}/d2", 2,
         "\"t\" must be seconds from 0 to"},
        {"SceneNumberOverflow", "--headless --no-draw --scene Huge --frames 3 --data-dir {dir}/d3", 0,
         "content: scenes/Huge.json: $: malformed JSON: number overflow"},
        // scenes by path instead of by name
        {"SceneByAbsolutePath",
         "--headless --no-draw --scene {content}/scenes/E1 --frames 3 --data-dir {dir}/d4", 1,
         "may not lead outside"},
        {"SceneClimbingOut", "--headless --no-draw --scene ../scenes/E1 --frames 3 --data-dir {dir}/d5", 1,
         "may not lead outside"},
        // command lines
        {"NegativeFrames", "--headless --frames -5 --data-dir {dir}/d6", 2,
         "--frames expects a number of frames"},
        {"AbsurdFrames", "--headless --frames 99999999999999 --data-dir {dir}/d7", 2,
         "--frames expects a number of frames"},
        {"DataFolderIsAFile", "--headless --no-draw --frames 3 --data-dir {dir}/a-file", 1,
         "cannot create the data folder"},
        {"DataFolderUnderProc", "--headless --no-draw --frames 3 --data-dir /proc/emberloft-test", 1,
         "cannot create the data folder"},
        {"MissingConfig", "--headless --frames 3 --config {dir}/nope.json --data-dir {dir}/d8", 2,
         "nope.json: cannot read"},
        {"UnwritableLog", "--headless --frames 3 --log {dir}/no-such-folder/x.log --data-dir {dir}/d9", 2,
         "cannot write the log file"},
        {"MissingRecording", "--replay {dir}/none.rec --data-dir {dir}/d10", 2,
         "recording {dir}/none.rec: cannot read the file"},
        {"NegativeClock", "--headless --frames 3 --clock -5 --data-dir {dir}/d11", 2,
         "--clock expects Unix seconds"},
        {"EmptyDataFolder", "--headless --frames 3 --data-dir ''", 2, "--data-dir needs a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rc = run(c.name, expand(c.args, dir, content));
        EXPECT_EQ(rc, c.status) << out(c.name);
        std::string message = expand(c.message, dir, content);
        EXPECT_TRUE(out(c.name).find(message) != std::string::npos ||
                    log(c.name).find(message) != std::string::npos)
            << message << "\n--- output:\n"
            << out(c.name) << "--- log:\n"
            << log(c.name);
    }
    EXPECT_EQ(slurp(dir / "a-file"), "not a folder");
    for (const char* d : {"d1", "d2", "d6", "d7", "d8", "d9", "d10"}) EXPECT_FALSE(fs::exists(dir / d)) << d;
}

// The content checker names each broken file and returns non-zero: a number out of range, a prefab that
// includes itself and one that includes a scene.
TEST_F(BadInputRun, CheckContentReportsContentThatWouldCrashIt) {
    write(content / "resources" / "Items" / "Loop.json", R"({"name": "Loop", "prefab": "@Items/Loop"})");
    write(content / "resources" / "Items" / "Huge.json", R"({"name": "Huge", "scale": 1e400})");
    write(content / "resources" / "Items" / "Sneaky.json",
          R"({"name": "Sneaky", "prefab": "@../scenes/E1"})");
    int rc = run("check", "--check-content");
    EXPECT_EQ(rc, 1) << out("check");
    for (const char* expected : {"Items/Loop.json", "includes itself", "Items/Huge.json", "number overflow",
                                 "Items/Sneaky.json", "may not lead outside"})
        EXPECT_NE(out("check").find(expected), std::string::npos) << expected << "\n" << out("check");
}

// A text that a string table lacks is a content error: a LanguageChanger naming an id no table has, and a
// table that lacks an id another has (and so every changer naming it).
TEST_F(BadInputRun, CheckContentReportsTextsMissingFromAStringTable) {
    write(content / "resources" / "Quillmoor" / "DialogNew.json",
          R"({"name": "DialogNew", "children": [{"name": "Title", "components": [)"
          R"({"type": "Text", "text": "New!"}, {"type": "LanguageChanger", "id": "new.title"}]}]})");
    std::string es = slurp(content / "strings" / "es.json");
    const std::string close = "\"dialog.close\": \"Cerrar\",";
    ASSERT_NE(es.find(close), std::string::npos);
    write(content / "strings" / "es.json", es.replace(es.find(close), close.size(), ""));
    EXPECT_EQ(run("check", "--check-content"), 1) << out("check");
    for (const char* expected :
         {"resources/Quillmoor/DialogNew.json: DialogNew/Title: LanguageChanger names \"new.title\", which "
          "strings/en.json lacks",
          "strings/es.json lacks \"dialog.close\" (strings/en.json has it)",
          "resources/Quillmoor/DialogApps.json: DialogApps/Panel/BtnOk/Label: LanguageChanger names "
          "\"dialog.close\", which strings/es.json lacks"})
        EXPECT_NE(out("check").find(expected), std::string::npos) << expected << "\n" << out("check");
}

// A build list entry that names a file outside content/scenes is skipped with an error; the next one runs.
TEST_F(BadInputRun, BuildListEntriesStayInsideTheScenesFolder) {
    write(content / "scenes" / "build.json",
          "{\"scenes\": [\"" + (content / "scenes" / "E1").string() + "\", \"../scenes/E1\", \"E1\"]}");
    ASSERT_EQ(run("build", "--headless --no-draw --frames 3 --data-dir " + data("build")), 0) << out("build");
    std::string l = log("build");
    EXPECT_NE(l.find("ran 3 frames of \"E1\""), std::string::npos) << l;
    size_t refusals = 0;
    for (size_t at = l.find("may not lead outside"); at != std::string::npos;
         at = l.find("may not lead outside", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 2u) << l;
}

// A recording whose end frame is damaged to the largest number would replay for ever: frames are capped
// as a script's are.
TEST_F(BadInputRun, ARecordingsFramesAreCappedLikeAScripts) {
    write(dir / "quit.txt", "{\"t\": 0.2, \"tap\": [360, 640]}\n{\"t\": 0.5, \"quit\": true}\n");
    ASSERT_EQ(run("record", "--headless --no-draw --scene E1 --script " + (dir / "quit.txt").string() +
                                " --record " + (dir / "run.rec").string() + " --data-dir " + data("record")),
              0)
        << out("record");
    std::string rec = slurp(dir / "run.rec");
    // The end line is {"end":true,"frame":N,"frameHash":...} (keys in order).
    const std::regex endFrame("(\\{\"end\":true,\"frame\":)[0-9]+");
    ASSERT_TRUE(std::regex_search(rec, endFrame)) << rec;
    rec = std::regex_replace(rec, endFrame, "$019223372036854775807");
    write(dir / "forever.rec", rec);
    // `timeout` stops the run if the cap is missing.
    int rc = run("forever", "--replay " + (dir / "forever.rec").string() + " --data-dir " + data("forever"),
                 "EMBERLOFT_TEST=1 timeout 60");
    EXPECT_EQ(rc, 2) << out("forever");
    EXPECT_NE(out("forever").find("\"frame\" must be a whole number from 1 to 2000000000"), std::string::npos)
        << out("forever");
}

// Without a display the first thing said is that there is none (the sound driver says nothing before it).
TEST_F(BadInputRun, WithoutADisplayTheFirstLineSaysSo) {
    int rc = run("nodisplay", "--frames 3 --data-dir " + data("nodisplay"),
                 "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER");
    EXPECT_EQ(rc, 1) << out("nodisplay");
    EXPECT_EQ(out("nodisplay").rfind("emberloft: cannot open a window", 0), 0u) << out("nodisplay");
}

// SIGTERM, SIGINT and SIGHUP (the starting terminal closed) are a request to quit, as closing the window is:
// the run ends with status 0 and the settings changed since launch (the mute toggle, M) are on disk.
TEST_F(BadInputRun, AStopSignalKeepsTheSettingsChangedSinceLaunch) {
    write(dir / "mute.txt", "{\"t\": 0.3, \"key\": \"m\"}\n");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const std::string name = "signal" + std::to_string(sig);
        const fs::path dataDir = data(name);
        const std::string cmd = "exec " + std::string(EMBERLOFT_BINARY) + " --content " + content.string() +
                                " --log " + (dir / (name + ".log")).string() +
                                " --headless --scene E1 --frames 2000000" + " --screenshot-every 60 " +
                                (dir / (name + "-frames")).string() + " --script " +
                                (dir / "mute.txt").string() + " --data-dir " + dataDir.string() + " >" +
                                (dir / (name + ".out")).string() + " 2>&1";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Past the scripted key press (frame 19): the run writes a picture every 60 frames.
        const fs::path shot = dir / (name + "-frames") / "frame_000060.png";
        for (int i = 0; i < 1200 && !fs::exists(shot); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(fs::exists(shot));
        ::kill(pid, sig);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping: " << out(name);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << out(name);
        }
        std::string settings = slurp(dataDir / "settings.json");
        EXPECT_NE(settings.find("\"audioMuted\""), std::string::npos) << settings;
        EXPECT_NE(log(name).find("app: stopped by"), std::string::npos) << log(name);
    }
}
