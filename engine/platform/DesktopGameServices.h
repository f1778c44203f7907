#pragma once
// The desktop game-services client: sign-in succeeds locally, scores are kept in an SQLite file of the
// data folder, and the leaderboard screen lists the player's best runs with their dates; the achievements
// screen lists what has been unlocked (nothing yet). Both screens are modal: they take every tap that
// begins while they are open and the back key, and close with their X or their Close button.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameServices.h"
#include "engine/platform/ScreenText.h"
#include "engine/storage/Sqlite.h"

namespace engine {

class DesktopGameServices : public GameServices {
public:
    struct Entry {
        std::string board;
        int64_t score = 0;
        int64_t reportedAt = 0;  // Unix seconds (UTC) of the report
    };
    enum class Screen { None, Leaderboard, Achievements };
    // `file`: the scores database (created on first use).
    explicit DesktopGameServices(std::filesystem::path file);
    ~DesktopGameServices() override;

    void activate(bool debugLogging) override;
    bool isActivated() const override { return activated_; }
    bool isSignedIn() const override { return signedIn_; }
    void signIn(std::function<void(bool)> done) override;
    void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override;
    // Opens the screen unless one is already open (a second tap on the button behind does nothing).
    void showLeaderboard(const std::string& board = "") override;
    void showAchievements() override;
    void update(double realSeconds) override;
    void draw(Renderer& renderer) override;
    bool handleTap(Vec2 screen) override;
    bool handleBack() override;
    bool isShowingScreen() const override { return screen_ != Screen::None; }
    Screen screen() const { return screen_; }

    // The best scores, highest first, at most `limit`: of one board, or of every board when `board` is
    // empty (one run reported at the same second to two boards counts once).
    std::vector<Entry> topScores(const std::string& board, int limit = kRows);
    // What the open leaderboard screen lists.
    const std::vector<Entry>& screenEntries() const { return entries_; }
    // The screen's X (top right of its card, clear of the game's own corner buttons) and Close button,
    // in logical pixels.
    static Rect closeButtonRect();
    static Rect closeBarRect();
    // "3 Jan 2026, 14:05" in local time, the month's name in the current language.
    static std::string dateLine(int64_t unixSeconds);
    // Every text the two screens show, with the room each has.
    static std::vector<ScreenLine> screenLines();
    static constexpr int kRows = 10;
    // The best scores a board keeps in the file; lower ones are dropped as new ones arrive.
    static constexpr int kKeptScores = 1000;

private:
    bool open();
    // Logs a failure of the scores file once; quiet while it keeps failing, so a report a round does not
    // flood the log. Every use still retries, and the first success re-arms the log line.
    void fail(const std::string& text);
    storage::SqliteStatement prepare(const char* sql);
    void drawCard(Renderer& r, const ScreenLine& title, Color band);
    void drawLeaderboard(Renderer& r);
    void drawAchievements(Renderer& r);
    std::filesystem::path file_;
    // Opened on first use; closed again when the file is not a usable scores file.
    storage::SqliteDatabase db_;
    bool activated_ = false, signedIn_ = false, debug_ = false;
    bool failing_ = false;  // a failure is logged and the file has not worked since
    Screen screen_ = Screen::None;
    std::string board_;  // the board the open leaderboard shows; empty: every board
    std::vector<Entry> entries_;
    ScreenText text_;
    std::deque<std::function<void()>> due_;
};

}  // namespace engine
