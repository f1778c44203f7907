// The emberloft program itself: headless screenshots of a content scene, a plain message (no crash) when a
// window is asked for where there is no display, and the renderer a window gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/RendererChoice.h"
#include "engine/render/Texture.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("emberloft-app-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int run(const std::string& env, const std::string& args) {
        std::string cmd = "env " + env + " " + EMBERLOFT_BINARY + " --data-dir " + (dir / "data").string() +
                          " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::filesystem::path dir;
};

TEST_F(Program, HeadlessScreenshotOfTheArtGallery) {
    auto png = dir / "art.png";
    ASSERT_EQ(run("", "--headless --scene ArtGallery --frames 3 --screenshot " + png.string()), 0)
        << slurp(dir / "out.txt");
    std::string bytes = slurp(png);
    std::string error;
    auto t = engine::Texture::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 720);
    EXPECT_EQ(t->height(), 1280);
    // The sky of the gallery's camera in a corner, and something drawn over it in the middle rows.
    engine::Color sky = t->pixel(5, 5);
    EXPECT_NEAR(sky.r, 0x9a / 255.0f, 0.01f);
    EXPECT_NEAR(sky.b, 0xf5 / 255.0f, 0.01f);
    EXPECT_NE(t->pixel(90, 620), sky);  // the intact wooden block
}

TEST_F(Program, WindowWithoutADisplaySaysHowToRunHeadless) {
    int rc = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1");
    std::string out = slurp(dir / "out.txt");
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("cannot open a window"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

// What the GL_RENDERER strings of Mesa's software rasterizers and of real GPUs say.
TEST(RendererChoice, SoftwareRasterizersAreToldFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

// The player's own say comes before any guess: SDL_RENDER_DRIVER names the renderer, and Mesa's switch to
// its software rasterizer means GL would be one.
TEST(RendererChoice, TheEnvironmentDecidesBeforeTheDisplayIsAsked) {
    struct Case {
        const char* variable;
        const char* value;
        bool software;
    } cases[] = {
        {"SDL_RENDER_DRIVER", "software", true},
        {"SDL_RENDER_DRIVER", "opengl", false},
        {"LIBGL_ALWAYS_SOFTWARE", "1", true},
        {"LIBGL_ALWAYS_SOFTWARE", "0", false},
    };
    for (const Case& c : cases) {
        ::setenv(c.variable, c.value, 1);
        engine::RendererChoice choice = engine::chooseWindowRenderer(nullptr);
        ::unsetenv(c.variable);
        EXPECT_EQ(choice.software, c.software) << c.variable << "=" << c.value;
        EXPECT_FALSE(choice.reason.empty());
    }
}

// Under Xvfb the only GL is Mesa's software one: the window gets SDL's software renderer, which starts
// without loading GL at all, unless SDL_RENDER_DRIVER says otherwise. Either way the first frame is drawn.
TEST_F(Program, AWindowWhereGlIsSoftwareGetsSdlsSoftwareRenderer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    struct Case {
        const char* env;
        const char* renderer;
    } cases[] = {{"", "window renderer \"software\""},
                 {"SDL_RENDER_DRIVER=opengl", "window renderer \"opengl\""}};
    for (const Case& c : cases) {
        auto log = dir / "window.log";
        // xvfb-run -a can lose the race for a display number to another one starting at the same moment.
        int rc = -1;
        for (int attempt = 0; attempt < 3 && rc != 0; ++attempt)
            // libdbus (SDL's screen saver connection) and Mesa keep allocations to the end; the program's
            // own are checked by every headless run.
            rc = run(std::string("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                                 "ASAN_OPTIONS=detect_leaks=0 ") +
                         c.env + " xvfb-run -a",
                     "--frames 3 --time-start --log " + log.string());
        std::string text = slurp(log);
        ASSERT_EQ(rc, 0) << slurp(dir / "out.txt") << text;
        if (*c.env && text.find("no accelerated renderer") != std::string::npos)
            continue;  // no GL at all here
        EXPECT_NE(text.find(c.renderer), std::string::npos) << text;
        EXPECT_NE(text.find("app: first frame drawn"), std::string::npos) << text;
        EXPECT_NE(text.find("app: window frames took"), std::string::npos) << text;
    }
}

}  // namespace
