// The length-checked binary cache format and the JSON helpers for outside data.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/net/JsonInput.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
// A record shaped like the promoted-apps cache: a day, then apps of (id, name, package, icon, priority).
struct AppRow {
    int32_t id;
    std::string name, package, icon;
    int32_t priority;
};

// The row count goes in ahead of the rows because decode has no other way to know how many follow.
// The field order here and in decode must stay the same: a field added, dropped or moved on one
// side has to change on the other too.
std::vector<uint8_t> encode(int32_t day, const std::vector<AppRow>& apps) {
    BinaryWriter w;
    w.writeInt32(day);
    w.writeUInt32(uint32_t(apps.size()));
    for (auto& a : apps) {
        w.writeInt32(a.id);
        w.writeString(a.name);
        w.writeString(a.package);
        w.writeString(a.icon);
        w.writeInt32(a.priority);
    }
    return BinaryArchive::wrap("APPS", w.bytes());
}

// Works in two stages: unwrap checks the envelope and the "APPS" kind, then the reader takes the
// fields in the order encode wrote them. Any failure gives nullopt, never a partial list. By then
// day may already be overwritten, so it means something only when a list comes back.
std::optional<std::vector<AppRow>> decode(std::span<const uint8_t> bytes, int32_t& day) {
    auto payload = BinaryArchive::unwrap("APPS", bytes);
    if (!payload) return std::nullopt;
    BinaryReader r(*payload);
    uint32_t n = 0;
    if (!r.readInt32(day) || !r.readUInt32(n)) return std::nullopt;
    std::vector<AppRow> apps;
    // n comes from the input, so nothing is reserved for it. A failed read clears r.ok() and ends
    // the loop, which keeps a huge count from running past the data.
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        AppRow a;
        if (r.readInt32(a.id) && r.readString(a.name) && r.readString(a.package) && r.readString(a.icon) &&
            r.readInt32(a.priority))
            apps.push_back(a);
    }
    // Bytes left over after the last row also make the record invalid.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return apps;
}

// The second row covers the edge values: an empty string and a negative number.
const std::vector<AppRow> kApps = {{1, "Sky Farm", "com.example.sky", "http://127.0.0.1/i/1.png", 3},
                                   {12, "", "com.example.b", "http://127.0.0.1/i/2.png", -1}};
}  // namespace

TEST(BinaryArchive, RoundTripsThroughAFile) {
    engine::testing::Harness h;
    auto file = h.dataDir() / "store3.dat";
    BinaryWriter w;
    w.writeInt32(22);
    w.writeString("hello");
    // Outside the 32-bit range, so a value cut to 32 bits would not come back equal.
    w.writeInt64(-5'000'000'000);
    ASSERT_TRUE(BinaryArchive::saveFile(file, "APPS", w.bytes()));
    auto payload = BinaryArchive::loadFile(file, "APPS");
    ASSERT_TRUE(payload.has_value());
    BinaryReader r(*payload);
    int32_t day;
    std::string s;
    int64_t big;
    ASSERT_TRUE(r.readInt32(day) && r.readString(s) && r.readInt64(big));
    EXPECT_EQ(day, 22);
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(big, -5'000'000'000);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(BinaryArchive::loadFile(h.dataDir() / "absent.dat", "APPS").has_value());
    // A file of another kind is not this record.
    EXPECT_FALSE(BinaryArchive::loadFile(file, "SAVE").has_value());
}

TEST(BinaryArchive, RejectsEveryTruncationAndFlippedByte) {
    auto bytes = encode(7, kApps);
    int32_t day = 0;
    auto apps = decode(bytes, day);
    ASSERT_TRUE(apps.has_value());
    EXPECT_EQ(day, 7);
    ASSERT_EQ(apps->size(), 2u);
    EXPECT_EQ((*apps)[0].name, "Sky Farm");
    EXPECT_EQ((*apps)[1].priority, -1);

    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(decode(std::span(bytes).first(n), day).has_value()) << "truncated to " << n;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto copy = bytes;
        // XOR with a nonzero mask always changes the byte, and the fresh copy keeps the damage to
        // one byte at a time.
        copy[i] ^= 0x40;
        EXPECT_FALSE(decode(copy, day).has_value()) << "byte " << i << " flipped";
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decode(longer, day).has_value());
}

TEST(BinaryArchive, RandomInputIsRejectedWithoutReadingPastItsEnd) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    int32_t day;
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 199, so empty input can occur too.
        std::vector<uint8_t> junk(size_t(rng() % 200));
        for (auto& b : junk) b = uint8_t(rng());
        EXPECT_FALSE(decode(junk, day).has_value());
    }
    // A reader given a huge length prefix stops at the end of its bytes.
    BinaryWriter w;
    w.writeUInt32(0xFFFFFFF0u);
    w.writeString("abc");
    BinaryReader r(w.bytes());
    std::string s;
    // SIZE_MAX lifts the caller's length limit, leaving the end of the bytes as the only thing
    // that can refuse the prefix.
    EXPECT_FALSE(r.readString(s, SIZE_MAX));
    EXPECT_FALSE(r.ok());
    int32_t v;
    // A failure sticks: later reads fail as well, which is why decode can test r.ok() once after
    // its loop.
    EXPECT_FALSE(r.readInt32(v));
}

TEST(JsonInput, WholeNumbersFromNumbersOrTexts) {
    struct Case {
        const char* json;
        std::optional<int32_t> expected;
    };
    // A text counts only if all of it is the number, so spaces and fractions are refused.
    // 3000000000 is whole but above the int32_t maximum of 2147483647.
    const Case cases[] = {{"12", 12},         {"\"12\"", 12},   {"-3", -3},         {"\"-3\"", -3},
                          {"\"twelve\"", {}}, {"\"12.5\"", {}}, {"12.5", {}},       {"\"\"", {}},
                          {"\" 12\"", {}},    {"\"12 \"", {}},  {"3000000000", {}}, {"null", {}},
                          {"true", {}},       {"[1]", {}}};
    for (const auto& c : cases) {
        auto doc = nlohmann::json::parse(c.json);
        EXPECT_EQ(JsonInput::wholeNumber(doc), c.expected) << c.json;
    }
    EXPECT_FALSE(JsonInput::parse("{\"appsads\": [", "list").has_value());
    EXPECT_TRUE(JsonInput::parse("{\"appsads\": []}", "list").has_value());
}
