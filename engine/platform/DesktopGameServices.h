#pragma once
// The desktop game-services client: sign-in succeeds locally, scores are kept in an SQLite file of the
// data folder, and the leaderboard screen lists the best scores (bars; a close button at the top right).
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameServices.h"
#include "engine/storage/Sqlite.h"

namespace engine {

class DesktopGameServices : public GameServices {
public:
    struct Entry {
        std::string board;
        int64_t score = 0;
    };
    // `file`: the scores database (created on first use).
    explicit DesktopGameServices(std::filesystem::path file);
    ~DesktopGameServices() override;

    void activate(bool debugLogging) override;
    bool isActivated() const override { return activated_; }
    bool isSignedIn() const override { return signedIn_; }
    void signIn(std::function<void(bool)> done) override;
    void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override;
    void showLeaderboard(const std::string& board = "") override;
    void showAchievements() override;
    void update(double realSeconds) override;
    void draw(Renderer& renderer) override;
    bool handleTap(Vec2 screen) override;
    bool isShowingScreen() const override { return screen_ != Screen::None; }

    // The best scores, highest first (every board when `board` is empty); at most `limit`.
    std::vector<Entry> topScores(const std::string& board, int limit = 10);
    // What the open leaderboard screen lists.
    const std::vector<Entry>& screenEntries() const { return entries_; }
    static Rect closeButtonRect();

private:
    bool open();
    // Logs a failure of the scores file once; quiet while it keeps failing, so a report a round does not
    // flood the log. Every use still retries, and the first success re-arms the log line.
    void fail(const std::string& text);
    storage::SqliteStatement prepare(const char* sql);
    enum class Screen { None, Leaderboard, Achievements };
    std::filesystem::path file_;
    // Opened on first use; closed again when the file is not a usable scores file.
    storage::SqliteDatabase db_;
    bool activated_ = false, signedIn_ = false, debug_ = false;
    bool failing_ = false;  // a failure is logged and the file has not worked since
    Screen screen_ = Screen::None;
    std::vector<Entry> entries_;
    std::deque<std::function<void()>> due_;
};

}  // namespace engine
