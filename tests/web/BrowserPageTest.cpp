// The game in a real browser: the page as built for the web (EMBERLOFT_WEB_PAGE), served by an HTTP
// server on 127.0.0.1 and driven in headless Chromium through chromium-driver, with a player's touches.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PicturesDir.h"
#include "web/WebDriver.h"

namespace {

namespace fs = std::filesystem;
using web::Json;

// The game's view, in the pixels its scripts and screen rectangles use.
constexpr double kViewWidth = 720, kViewHeight = 1280;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture decodePng(const std::string& bytes) {
    Picture p;
    int n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              int(bytes.size()), &p.width, &p.height, &n, 4);
    if (px) p.rgba.assign(px, px + size_t(p.width) * size_t(p.height) * 4);
    stbi_image_free(px);
    return p;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class BrowserPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        page = EMBERLOFT_WEB_PAGE;
        ASSERT_TRUE(fs::exists(page / "index.html"))
            << "no page at " << page << " (make test builds it: scripts/build-tests)";
        server = std::make_unique<httplib::Server>();
        ASSERT_TRUE(server->set_mount_point("/", page.string()));
        port = server->bind_to_any_port("127.0.0.1");
        serving = std::thread([] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    static void TearDownTestSuite() {
        server->stop();
        if (serving.joinable()) serving.join();
        server.reset();
    }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("emberloft-browser-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        browser = std::make_unique<web::WebDriver>(dir / "profile", 540, 960);
    }
    void TearDown() override {
        if (browser && HasFailure()) std::cerr << "browser log:\n" << browser->log();
        browser.reset();
        if (!HasFailure()) fs::remove_all(dir);
    }

    std::string url(const std::string& query) {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + query;
    }

    // Waits until the game runs `scene` (and has drawn a few frames there); false on a timeout.
    bool waitForScene(const std::string& scene, double seconds) {
        Json v = browser->waitFor("var s = Module.emberloftState; return !!s && s.scene === '" + scene + "';",
                                  seconds);
        return !v.is_null();
    }
    long frame() {
        return browser->run("return Module.emberloftState ? Module.emberloftState.frame : 0;").get<long>();
    }
    // Lets the game run `n` more frames (an animation plays out); fails the test on a timeout.
    void waitFrames(long n) {
        EXPECT_FALSE(
            browser->waitFor("return Module.emberloftState.frame > " + std::to_string(frame() + n) + ";", 60)
                .is_null())
            << "the game stopped running";
    }
    // A script that is true while the object at `path` is on screen.
    static std::string shownScript(const std::string& path) {
        return "return !!Module.ccall('emberloft_screen_rect', 'string', ['string'], ['" + path + "']);";
    }

    // Taps the middle of the object at `path` as a finger on the page would; false when it is not shown.
    bool tapObject(const std::string& path) {
        Json rect = browser->run(
            "var t = Module.ccall('emberloft_screen_rect', 'string', ['string'], [arguments[0]]);"
            "if (!t) return null;"
            "var r = JSON.parse(t), c = Module.canvas.getBoundingClientRect();"
            "return [r[0] + r[2] / 2, r[1] + r[3] / 2, c.left, c.top, c.width, c.height];",
            {path});
        if (!rect.is_array()) return false;
        double x = rect[0], y = rect[1], left = rect[2], top = rect[3], w = rect[4], h = rect[5];
        // The view is letterboxed into the canvas: the largest 9:16 box, centred.
        double scale = std::min(w / kViewWidth, h / kViewHeight);
        double ox = left + (w - kViewWidth * scale) / 2, oy = top + (h - kViewHeight * scale) / 2;
        browser->tap(ox + x * scale, oy + y * scale);
        return true;
    }

    int savedInt(const std::string& key) {
        return browser
            ->run(
                "return Module.ccall('emberloft_saved_int', 'number', ['string', 'number'], [arguments[0], -1]);",
                {key})
            .get<int>();
    }

    static inline fs::path page;
    static inline std::unique_ptr<httplib::Server> server;
    static inline std::thread serving;
    static inline int port = 0;
    fs::path dir;
    std::unique_ptr<web::WebDriver> browser;
};

// The first level the map offers a new player: the first level of the first family of the level list
// (that family is open from the start).
struct FirstLevel {
    std::string scene, family;
};
FirstLevel firstLevelOfTheMap() {
    Json list = Json::parse(slurp(fs::path(EMBERLOFT_CONTENT_DIR) / "levels.json"));
    for (const Json& family : list.at("families"))
        for (const Json& level : list.at("levels"))
            if (level.at("family") == family) return {level.at("scene"), family};
    return {};
}

// A player's first visit: the menu shows, a tap on Play opens the level map, a tap on its first level opens
// that level (its start dialog, where it has one, is tapped away), the bot plays a run there, and the sheep
// it brought home are still counted after the page is loaded again (the save went into the browser's
// storage, not only the page's memory).
TEST_F(BrowserPage, PlayThenTheMapsFirstLevelOpensItAndTheRunsSaveOutlivesAReload) {
    const FirstLevel first = firstLevelOfTheMap();
    ASSERT_FALSE(first.scene.empty()) << "the level list names no level";
    const std::string button =
        "UICanvas/DialogLevelMap/Panel/Families/Family" + first.family + "/Levels/" + first.scene;

    browser->open(url("?seed=1&fixed&levelbot"));
    ASSERT_TRUE(waitForScene("MainMenu", 120)) << "the menu never showed";
    EXPECT_LT(savedInt("SHEEP"), 0) << "a new browser profile starts without a save";
    // The menu settles (its buttons slide in) before the player taps.
    waitFrames(90);
    bool mapShown = false;
    for (int attempt = 0; attempt < 5 && !mapShown; ++attempt) {
        ASSERT_TRUE(tapObject("UICanvas/btnPlay")) << "no Play button on screen";
        mapShown = !browser->waitFor(shownScript(button), 10).is_null();
    }
    ASSERT_TRUE(mapShown) << "tapping Play showed no level map with " << first.scene;
    // The map's opening animation ends before the player taps a level.
    waitFrames(30);
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        if (!tapObject(button)) break;  // the map closed: the tap was taken
        opened = !browser->waitFor("var s = Module.emberloftState.scene; return s !== 'MainMenu' && s;", 10)
                      .is_null();
    }
    ASSERT_TRUE(waitForScene(first.scene, 60)) << "tapping " << first.scene << " on the map never opened it";
    // A level may open on its start dialog; a tap anywhere on it sends it away.
    if (!browser->waitFor(shownScript("UICanvas/DialogStartLevel(Clone)/Dim"), 3).is_null()) {
        waitFrames(30);
        tapObject("UICanvas/DialogStartLevel(Clone)/Dim");
    }

    // The run: sheep reach the exit and each one home is saved.
    Json sheep = browser->waitFor(
        "var n = Module.ccall('emberloft_saved_int', 'number', ['string', 'number'], ['SHEEP', -1]);"
        "return n > 0 ? n : null;",
        240);
    ASSERT_FALSE(sheep.is_null()) << "the run saved no sheep";
    ASSERT_FALSE(
        browser->waitFor("return Module.emberloftSyncs > 0 && Module.emberloftSynced();", 30).is_null())
        << "the save never reached the browser's storage";
    int saved = savedInt("SHEEP");

    browser->open(url("?seed=1&fixed"));
    ASSERT_TRUE(waitForScene("MainMenu", 120)) << "the menu did not show after the reload";
    EXPECT_EQ(savedInt("SHEEP"), saved);
}

// On a phone's screen (two device pixels to a CSS pixel) the menu is drawn at the screen's own pixels and
// a tap still lands where the finger is; the sound runs once the player has touched the page; and the
// rating dialog's Rate opens the game's page in a tab of its own.
TEST_F(BrowserPage, OnAPhoneScreenTheMenuIsSharpTheSoundRunsAfterATapAndRateOpensATab) {
    browser.reset();
    browser = std::make_unique<web::WebDriver>(dir / "phone", 540, 960, 2);
    browser->open(url("?seed=1&fixed"));
    ASSERT_TRUE(waitForScene("MainMenu", 120)) << "the menu never showed";
    Json canvas = browser->run(
        "var c = Module.canvas; return [window.devicePixelRatio, c.width, c.clientWidth, c.height, c.clientHeight];");
    EXPECT_EQ(canvas[0].get<double>(), 2.0);
    EXPECT_EQ(canvas[1].get<int>(), 2 * canvas[2].get<int>()) << "the canvas is drawn at CSS pixels, blurred";
    EXPECT_EQ(canvas[3].get<int>(), 2 * canvas[4].get<int>());
    const std::string sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ''";
    // The page opens its sound at once; a phone's browser holds it until the first touch (headless Chromium
    // may let it run at once).
    const std::string state = browser->run("return " + sound + ";");
    EXPECT_TRUE(state == "suspended" || state == "running")
        << "the page opened no sound: \"" << state << "\"";
    waitFrames(90);

    const std::string rate = "UICanvas/DialogRate 2(Clone)/Panel/";
    ASSERT_TRUE(tapObject("UICanvas/btnRate")) << "no rating button on screen";
    ASSERT_FALSE(browser->waitFor(shownScript(rate + "BtnRate"), 10).is_null())
        << "the tap missed the button";
    EXPECT_FALSE(browser->waitFor("return " + sound + " === 'running';", 10).is_null())
        << "the first tap did not start the sound";
    waitFrames(30);
    ASSERT_TRUE(tapObject(rate + "PanelRate/Stars/Star5"));
    waitFrames(5);
    const size_t windows = browser->windowCount();
    ASSERT_TRUE(tapObject(rate + "BtnRate"));
    for (int i = 0; i < 50 && browser->windowCount() == windows; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(browser->windowCount(), windows + 1) << "Rate opened no tab";
}

// The same level on the same seed looks the same in the browser as on the desktop: the frame the page
// keeps and the desktop build's screenshot of that frame differ only by rounding in the drawing.
TEST_F(BrowserPage, TheLevelLooksAsOnTheDesktop) {
    const int kFrame = 180;
    fs::path native = dir / "native.png";
    std::string cmd = std::string(EMBERLOFT_BINARY) + " --headless --scene E1 --seed 1 --bot --frames " +
                      std::to_string(kFrame) + " --data-dir " + (dir / "data").string() + " --screenshot " +
                      native.string() + " > " + (dir / "native.log").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir / "native.log");

    browser->open(url("?scene=E1&seed=1&fixed&bot&shot=" + std::to_string(kFrame)));
    ASSERT_FALSE(browser->waitFor("return !!Module.emberloftShot;", 180).is_null())
        << "the page kept no frame";
    std::string b64 = browser->run(
        "var b = Module.FS.readFile('/shot.png'), s = '';"
        "for (var i = 0; i < b.length; i += 32768) s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));"
        "return btoa(s);");
    // The page as the browser shows it (the README's picture of the game in the browser).
    std::ofstream(testpictures::picture("browser_e1.png"), std::ios::binary) << browser->screenshot();
    Picture got = decodePng(web::base64Decode(b64)), want = decodePng(slurp(native));
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    ASSERT_GT(want.width, 0);
    // Per pixel: the largest channel difference. Filtering and blending round differently in the two
    // renderers; a missing picture, a moved body or a wrong colour shows as many pixels far off.
    size_t far = 0;
    double sum = 0;
    const size_t n = size_t(want.width) * size_t(want.height);
    for (size_t i = 0; i < n; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(got.rgba[i * 4 + c]) - int(want.rgba[i * 4 + c])));
        sum += d;
        if (d > 48) ++far;
    }
    EXPECT_LT(sum / double(n), 4.0) << "mean difference";
    EXPECT_LT(double(far) / double(n), 0.02) << far << " pixels far off";
    if (HasFailure()) {
        std::ofstream(dir / "browser.png", std::ios::binary) << web::base64Decode(b64);
        std::cerr << "pictures kept in " << dir << "\n";
    }
}

}  // namespace
