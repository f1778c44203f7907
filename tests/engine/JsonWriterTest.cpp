// The content writer: files keep the shape designers give them when a tool rewrites them.
#include <gtest/gtest.h>

#include "engine/object/JsonWriter.h"

using engine::reformatContentJson;

// Feeds JSON text to reformatContentJson and compares the exact string it returns: a short
// document comes back on one line, a long one is opened up level by level, and a comment above the
// document survives. Success is the rewritten text ending in a newline; refusal is an empty string
// with the reason left in the error argument.
TEST(ContentWriter, ShortValuesStayOnOneLineLongOnesOpenUp) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"short arrays and records on one line",
         R"({"position": [0, -10, 0], "r": {"id": "Balls", "power": 110}})",
         "{\"position\": [0, -10, 0], \"r\": {\"id\": \"Balls\", \"power\": 110}}\n"},
        {"keys keep their order", R"({"name": "E1", "components": [], "active": false})",
         "{\"name\": \"E1\", \"components\": [], \"active\": false}\n"},
        {"too long for a line: one key per line, short parts inline",
         R"({"name": "A rather long name for an object", "position": [1.5, 2.25], "scale": [1, 1, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "@art/ground_slope", "sortingOrder": 5}]})",
         "{\n"
         " \"name\": \"A rather long name for an object\",\n"
         " \"position\": [1.5, 2.25],\n"
         " \"scale\": [1, 1, 1],\n"
         " \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"@art/ground_slope\", \"sortingOrder\": 5}]\n"
         "}\n"},
        {"comments at the top are kept", "// The drain opens on a switch.\n{\"a\": [1,\n 2]}",
         "// The drain opens on a switch.\n{\"a\": [1, 2]}\n"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(reformatContentJson(c.in, error), c.out) << c.name << " " << error;
        // Feeding the expected text back in proves it is a fixed point, so rewriting a file twice
        // adds no further differences.
        EXPECT_EQ(reformatContentJson(c.out, error), c.out) << c.name << ": a second pass changes nothing";
    }
}

TEST(ContentWriter, NoLineRunsPastTheWidthWhereItCanBeBroken) {
    std::string in = "{\"points\": [";
    // Forty pairs of 12 characters, 39 separators and the wrapper make one line of 572 characters.
    for (int i = 0; i < 40; ++i) in += (i ? ", " : "") + std::string("[1.25, -3.5]");
    in += "]}";
    std::string error;
    std::string out = reformatContentJson(in, error);
    size_t start = 0, longest = 0;
    // Measures each line without its newline; start moves past the old newline before the next
    // search. Text after the last newline would go unmeasured.
    for (size_t nl = out.find('\n'); nl != std::string::npos; start = nl + 1, nl = out.find('\n', start))
        longest = std::max(longest, nl - start);
    EXPECT_LE(longest, size_t(engine::kContentLineWidth));
    // Two spaces, one per nesting level, show that each pair got its own line unsplit.
    EXPECT_NE(out.find("  [1.25, -3.5],\n"), std::string::npos) << out;
}

TEST(ContentWriter, RefusesWhatARewriteWouldLose) {
    struct Case {
        const char* in;
        const char* expected;
    } cases[] = {{"{\"a\": 1, // the hammer's delay\n \"b\": 2}", "comments inside the document"},
                 {"{\"a\": ", "not valid JSON"}};
    for (auto& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy the search below.
        std::string error;
        EXPECT_EQ(reformatContentJson(c.in, error), "") << c.in;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}
