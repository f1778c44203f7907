// tools/art_json_to_svg.py turns art in the older JSON shape format into SVG the game reads: size, pivot,
// pixels per unit, an outline (the hull of the shapes when the JSON has none) and each variant as a layer.
#include <cstdlib>

#include "e2e/ProgramRun.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"

namespace {

class ArtConverter : public e2e::ProgramRun {
protected:
    // Runs the converter through the shell and returns its exit status. args goes into the command
    // as it stands, so spaces separate several files and options. Both output streams land in
    // convert.out, which each call overwrites.
    int convert(const std::string& args) {
        auto tool =
            std::filesystem::path(EMBERLOFT_CONTENT_DIR).parent_path() / "tools" / "art_json_to_svg.py";
        std::string cmd =
            "python3 " + tool.string() + " " + args + " >" + (dir / "convert.out").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        // std::system gives a wait status, not an exit code: an exit of 1 must be unpacked to read
        // as 1. A shell ended by a signal gives -1.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(ArtConverter, KeepsLookPivotOutlineAndVariants) {
    auto json = dir / "crate.json";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the converter reads it.
    std::ofstream(json) << R"({"size": [100, 50], "pivot": [0.5, 0], "pixelsPerUnit": 50,
      "shapes": [
        {"type": "rect", "rect": [10, 10, 80, 30], "radius": 6,
         "fill": {"from": [0, 10], "to": [0, 40], "colors": ["#ff0000", "#0000ff"]}, "stroke": "#000000", "width": 2},
        {"type": "ellipse", "center": [50, 25], "radii": [10, 5], "fill": "#00ff00", "opacity": 0.5}],
      "variants": {"2": {"shapes": [{"type": "line", "points": [[20, 25], [80, 25]], "stroke": "#ffffff", "width": 4}]}}})";
    ASSERT_EQ(convert(json.string() + " --remove"), 0) << e2e::slurp(dir / "convert.out");
    EXPECT_FALSE(std::filesystem::exists(json));

    std::string error;
    auto art = engine::SvgArt::read(e2e::slurp(dir / "crate.svg"), "crate.svg", error);
    ASSERT_TRUE(art) << error;
    EXPECT_EQ(art->size().x, 100);
    EXPECT_EQ(art->size().y, 50);
    EXPECT_EQ(art->pivot().x, 0.5f);
    EXPECT_EQ(art->pivot().y, 0);
    EXPECT_EQ(art->pixelsPerUnit(), 50);
    EXPECT_EQ(art->variants(), std::vector<std::string>{"2"});
    // The rectangle spans x 10..90 and y 10..40; half its stroke of 2 adds 1 on each side. The
    // bounds below leave one more unit for rounding.
    ASSERT_GE(art->outline().size(), 4u);
    for (auto p : art->outline()) {
        // The hull of the stroked rectangle: inside the picture, hugging the 9..91 × 9..41 box.
        EXPECT_GE(p.x, 8);
        EXPECT_LE(p.x, 92);
        EXPECT_GE(p.y, 8);
        EXPECT_LE(p.y, 42);
    }
    ASSERT_TRUE(art->validate(error)) << error;
    // At scale 1 a pixel matches a picture unit, so the points below can be read off the JSON.
    auto base = art->rasterize("", 1, error), cracked = art->rasterize("2", 1, error);
    ASSERT_TRUE(base && cracked) << error;
    // The gradient runs from y 10 to 40: row 12 is under a tenth of the way, still red, and row 37
    // about nine tenths, nearly blue. Column 15 misses the ellipse (40..60).
    EXPECT_GT(base->pixel(15, 12).r, 0.8f) << "red at the top of the gradient";
    EXPECT_GT(base->pixel(15, 37).b, 0.6f) << "blue at its bottom";
    EXPECT_LT(base->pixel(3, 3).a, 0.05f) << "transparent outside";
    // This point lies on the line (x 20..80, y 23..27) but left of the ellipse, so green can come
    // just from the variant's white.
    EXPECT_GT(cracked->pixel(30, 25).g, 0.9f) << "the variant's white line over the base";
    EXPECT_LT(base->pixel(30, 25).g, 0.9f);
}

TEST_F(ArtConverter, RefusesMalformedJsonWithTheFileNamed) {
    std::ofstream(dir / "bad.json") << R"({"size": [10, 10], "shapes": [{"type": "circle"}]})";
    std::ofstream(dir / "torn.json") << "{\"size\": [10";
    // Both files go into one run, which shows that a refused file does not keep the next from
    // being reported.
    EXPECT_EQ(convert((dir / "bad.json").string() + " " + (dir / "torn.json").string()), 1);
    const std::string text = e2e::slurp(dir / "convert.out");
    EXPECT_NE(text.find("bad.json: cannot convert"), std::string::npos) << text;
    EXPECT_NE(text.find("torn.json: cannot convert"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.svg"));
}

}  // namespace
