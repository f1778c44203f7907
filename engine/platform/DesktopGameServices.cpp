#include "engine/platform/DesktopGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "engine/net/DateTime.h"
#include "engine/object/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        Log::error(std::string("games: cannot prepare a statement: ") + sqlite3_errmsg(db));
        return nullptr;
    }
    return Stmt(s);
}
}  // namespace

void DesktopGameServices::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

DesktopGameServices::DesktopGameServices(std::filesystem::path file) : file_(std::move(file)) {}
DesktopGameServices::~DesktopGameServices() = default;

bool DesktopGameServices::open() {
    if (db_) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DbCloser> owned(db);
    if (rc != SQLITE_OK) {
        Log::error("games: cannot open " + file_.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        return false;
    }
    sqlite3_busy_timeout(db, 1000);
    char* err = nullptr;
    rc = sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
                      "reported_at INTEGER NOT NULL);"
                      "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC);",
                      nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::error("games: " + file_.string() + " is not a usable scores file: " + (err ? err : "?"));
        sqlite3_free(err);
        return false;
    }
    db_ = std::move(owned);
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
        Stmt s = prepare(db_.get(), "INSERT INTO scores (board, score, reported_at) VALUES (?1, ?2, ?3)");
        ok = s && sqlite3_bind_text(s.get(), 1, board.c_str(), int(board.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_int64(s.get(), 2, score) == SQLITE_OK &&
             sqlite3_bind_int64(s.get(), 3, DateTime::utcNow().unixTime()) == SQLITE_OK &&
             sqlite3_step(s.get()) == SQLITE_DONE;
        if (!ok) Log::error(std::string("games: cannot keep a score: ") + sqlite3_errmsg(db_.get()));
    }
    due_.push_back([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

std::vector<DesktopGameServices::Entry> DesktopGameServices::topScores(const std::string& board, int limit) {
    std::vector<Entry> out;
    if (!open()) return out;
    Stmt s = board.empty()
                 ? prepare(db_.get(), "SELECT board, score FROM scores ORDER BY score DESC, rowid LIMIT ?1")
                 : prepare(db_.get(),
                           "SELECT board, score FROM scores WHERE board = ?2 ORDER BY score DESC, rowid LIMIT ?1");
    if (!s) return out;
    sqlite3_bind_int(s.get(), 1, limit);
    if (!board.empty()) sqlite3_bind_text(s.get(), 2, board.c_str(), int(board.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        const auto* b = sqlite3_column_text(s.get(), 0);
        out.push_back({b ? reinterpret_cast<const char*>(b) : "", sqlite3_column_int64(s.get(), 1)});
    }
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
