// The emberloft program itself: headless screenshots of a content scene, and a plain message (no crash)
// when a window is asked for where there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
