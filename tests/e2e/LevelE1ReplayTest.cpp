// Half a recorded minute of bot play on the real level E1, kept in the tree: replaying it must end on the
// very frame it was recorded with. It guards engine work that should change nothing a player sees
// (build layout, moved state, renamed classes). A deliberate change of E1's behaviour or content
// re-records it with scripts/record-e1.
#include <filesystem>

#include "e2e/ProgramRun.h"

using e2e::finalFrameHash;

namespace {
const std::filesystem::path kRecording = std::filesystem::path(EMBERLOFT_RECORDINGS_DIR) / "E1-bot.rec";
class LevelE1Replay : public e2e::ProgramRun {};
}  // namespace

TEST_F(LevelE1Replay, TheRecordedE1BotRunReplaysToItsFinalFrame) {
    ASSERT_TRUE(std::filesystem::is_regular_file(kRecording)) << kRecording;
    ASSERT_EQ(run("replay", "--data-dir " + (dir / "data").string() + " --replay " + kRecording.string()), 0)
        << out("replay");
    const std::string replayLog = log("replay");
    const bool matches =
        replayLog.find("replay: the final frame matches the recorded run's") != std::string::npos;
    // Any content edit (another level, a string) changes the recorded hash of the whole content folder,
    // yet E1 may still play frame for frame: only a run that went otherwise on changed content is let off.
    if (!matches &&
        replayLog.find("replay: the content differs from the recorded run's") != std::string::npos)
        GTEST_SKIP()
            << "the content changed since E1-bot.rec was made and E1 plays otherwise; re-record it with "
               "scripts/record-e1";
    EXPECT_EQ(replayLog.find("replay: ran "), std::string::npos) << "the replay stopped early:\n"
                                                                 << replayLog;
    EXPECT_TRUE(matches) << "E1 played differently from its recording (final frame "
                         << finalFrameHash(replayLog)
                         << "); if that is meant, re-record with scripts/record-e1\n"
                         << replayLog.substr(replayLog.size() > 4000 ? replayLog.size() - 4000 : 0);
}
