#include "engine/platform/DesktopGameServices.h"

#include <algorithm>
#include <ctime>

#include "engine/time/DateTime.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

DesktopGameServices::DesktopGameServices(std::filesystem::path file) : file_(std::move(file)) {}
DesktopGameServices::~DesktopGameServices() = default;

void DesktopGameServices::fail(const std::string& text) {
    if (!failing_) Log::error(text);
    failing_ = true;
}

storage::SqliteStatement DesktopGameServices::prepare(const char* sql) {
    storage::SqliteStatement s = db_.prepare(sql);
    if (!s.valid()) fail("games: cannot prepare a statement: " + db_.lastError());
    return s;
}

bool DesktopGameServices::open() {
    if (db_.isOpen()) return true;
    std::string error;
    if (!db_.open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) {
        fail("games: cannot open " + file_.string() + ": " + error);
        return false;
    }
    sqlite3_busy_timeout(db_.handle(), 1000);
    int rc = db_.exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
        "reported_at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC);");
    if (rc != SQLITE_OK) {
        fail("games: " + file_.string() + " is not a usable scores file: " + db_.lastError());
        db_.close();
        return false;
    }
    return true;
}

void DesktopGameServices::activate(bool debugLogging) {
    debug_ = debugLogging;
    if (activated_) return;
    activated_ = true;
    Log::info("games: activated");
}

void DesktopGameServices::signIn(std::function<void(bool)> done) {
    bool ok = activated_;
    if (!ok) Log::warning("games: sign-in before the client was activated");
    due_.push_back([this, ok, done = std::move(done)] {
        if (ok) signedIn_ = true;
        if (debug_) Log::debug(ok ? "games: signed in" : "games: sign-in failed");
        if (done) done(ok);
    });
}

void DesktopGameServices::reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) {
    bool ok = signedIn_ && !board.empty() && open();
    if (ok) {
        storage::SqliteStatement s = prepare("INSERT INTO scores (board, score, reported_at) VALUES (?1, ?2, ?3)");
        if (s.valid()) {
            s.bind(1, std::string_view(board));
            s.bind(2, score);
            s.bind(3, DateTime::utcNow().unixTime());
        }
        ok = s.valid() && s.step() == SQLITE_DONE;
        if (!ok && s.valid()) fail("games: cannot keep a score: " + db_.lastError());
        if (ok) failing_ = false;
        // Opened afresh next time, so a file mended meanwhile (its table back, a lock gone) is used again.
        if (!ok) {
            s = storage::SqliteStatement();
            db_.close();
        }
    }
    due_.push_back([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

std::vector<DesktopGameServices::Entry> DesktopGameServices::topScores(const std::string& board, int limit) {
    std::vector<Entry> out;
    if (!open()) return out;
    storage::SqliteStatement s =
        board.empty() ? prepare("SELECT board, score FROM scores ORDER BY score DESC, rowid LIMIT ?1")
                      : prepare("SELECT board, score FROM scores WHERE board = ?2 ORDER BY score DESC, rowid LIMIT ?1");
    if (!s.valid()) return out;
    s.bind(1, int64_t(limit));
    if (!board.empty()) s.bind(2, std::string_view(board));
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back({s.columnText(0), s.columnInt(1)});
    if (rc == SQLITE_DONE) failing_ = false;
    return out;
}

void DesktopGameServices::showLeaderboard(const std::string& board) {
    entries_ = topScores(board);
    screen_ = Screen::Leaderboard;
    Log::info("games: leaderboard screen opened");
}

void DesktopGameServices::showAchievements() {
    entries_.clear();
    screen_ = Screen::Achievements;
    Log::info("games: achievements screen opened");
}

void DesktopGameServices::update(double) {
    // Runs every frame: moving a std::deque allocates, so an empty one is left alone.
    if (due_.empty()) return;
    auto due = std::move(due_);
    due_.clear();
    for (auto& fn : due) fn();
}

Rect DesktopGameServices::closeButtonRect() { return Rect{float(Renderer::kLogicalWidth) - 104, 40, 72, 72}; }

bool DesktopGameServices::handleTap(Vec2 screen) {
    if (screen_ == Screen::None) return false;
    if (closeButtonRect().contains(screen)) screen_ = Screen::None;
    return true;
}

void DesktopGameServices::draw(Renderer& r) {
    if (screen_ == Screen::None) return;
    const float w = float(Renderer::kLogicalWidth), h = float(Renderer::kLogicalHeight);
    r.fillRect(Rect{0, 0, w, h}, Color(0.08f, 0.1f, 0.16f, 0.97f));
    r.fillRect(Rect{40, 140, w - 80, 8}, screen_ == Screen::Leaderboard ? Color(0.3f, 0.7f, 0.4f) : Color(0.6f, 0.4f, 0.8f));
    // One bar per score, longest for the best; names and numbers join when the text layer draws here.
    int64_t best = 1;
    for (auto& e : entries_) best = std::max(best, e.score);
    float y = 180;
    for (auto& e : entries_) {
        float len = (w - 160) * float(std::max<int64_t>(e.score, 0)) / float(best);
        r.fillRect(Rect{80, y, w - 160, 56}, Color(0.18f, 0.2f, 0.28f));
        r.fillRect(Rect{80, y, std::max(8.0f, len), 56}, Color(0.95f, 0.75f, 0.2f));
        y += 72;
    }
    Rect c = closeButtonRect();
    r.fillRect(c, Color(0.9f, 0.9f, 0.9f));
    r.drawLine({c.x + 16, c.y + 16}, {c.x + c.width - 16, c.y + c.height - 16}, Color(0.1f, 0.1f, 0.1f));
    r.drawLine({c.x + c.width - 16, c.y + 16}, {c.x + 16, c.y + c.height - 16}, Color(0.1f, 0.1f, 0.1f));
}

}  // namespace engine
