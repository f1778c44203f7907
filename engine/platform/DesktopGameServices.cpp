#include "engine/platform/DesktopGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFiles.h"
#include "engine/time/DateTime.h"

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
    // A damaged file would take scores and never show them again: it is set aside and a fresh one begun.
    int checked = SQLITE_OK;
    const std::string check = db_.queryText("PRAGMA integrity_check", checked);
    if (storage::isCorruptionCode(checked) || (checked == SQLITE_OK && check != "ok")) {
        db_.close();
        auto aside = storage::moveAside(file_, {"-wal", "-shm"});
        Log::warning(
            "games: " + file_.filename().string() + " is damaged (" +
            (checked == SQLITE_OK ? check : std::string("not a database")) + "); " +
            (aside.empty() ? "it cannot be moved aside" : "moved aside to " + aside.filename().string()) +
            ", starting empty");
        if (aside.empty() || !db_.open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) {
            fail("games: cannot open " + file_.string() + ": " + error);
            return false;
        }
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

void DesktopGameServices::reportScore(int64_t score, const std::string& board,
                                      std::function<void(bool)> done) {
    bool ok = signedIn_ && !board.empty() && open();
    if (ok) {
        storage::SqliteStatement s =
            prepare("INSERT INTO scores (board, score, reported_at) VALUES (?1, ?2, ?3)");
        if (s.valid()) {
            s.bind(1, std::string_view(board));
            s.bind(2, score);
            s.bind(3, DateTime::utcNow().unixTime());
        }
        ok = s.valid() && s.step() == SQLITE_DONE;
        if (ok) {
            // One row a run would grow the file for good: a board keeps its kKeptScores best.
            storage::SqliteStatement prune = prepare(
                "DELETE FROM scores WHERE board = ?1 AND rowid NOT IN "
                "(SELECT rowid FROM scores WHERE board = ?1 ORDER BY score DESC, rowid LIMIT ?2)");
            if (prune.valid()) {
                prune.bind(1, std::string_view(board));
                prune.bind(2, int64_t(kKeptScores));
                prune.step();
            }
        }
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
        board.empty()
            // A run reported to the main board and to its level family's board is one row here.
            ? prepare(
                  "SELECT MIN(board), score, reported_at FROM scores GROUP BY score, reported_at "
                  "ORDER BY score DESC, MIN(rowid) LIMIT ?1")
            : prepare(
                  "SELECT board, score, reported_at FROM scores WHERE board = ?2 "
                  "ORDER BY score DESC, rowid LIMIT ?1");
    if (!s.valid()) return out;
    s.bind(1, int64_t(limit));
    if (!board.empty()) s.bind(2, std::string_view(board));
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back({s.columnText(0), s.columnInt(1), s.columnInt(2)});
    if (rc == SQLITE_DONE) failing_ = false;
    return out;
}

void DesktopGameServices::showLeaderboard(const std::string& board) {
    if (screen_ != Screen::None) return;
    board_ = board;
    entries_ = topScores(board);
    screen_ = Screen::Leaderboard;
    Log::info("games: leaderboard screen opened");
}

void DesktopGameServices::showAchievements() {
    if (screen_ != Screen::None) return;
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

namespace {
// The card of a screen, in logical pixels: clear of the screen's corners, where the game keeps its
// pause and menu buttons.
constexpr Rect kCard{40, 150, 640, 1000};
constexpr float kBandHeight = 100;
constexpr float kRowTop = 330, kRowHeight = 64;

const Color kDim(0.07f, 0.09f, 0.14f, 0.92f);
const Color kEdge(0.478f, 0.29f, 0.141f);  // the dialogs' brown frame
const Color kFace(1.0f, 0.957f, 0.863f);   // cream
const Color kInk(0.29f, 0.204f, 0.137f);   // dark brown text
const Color kSoftInk(0.55f, 0.44f, 0.34f);
const Color kRed(0.898f, 0.341f, 0.31f);
const Color kGreen(0.357f, 0.749f, 0.29f);
const Color kGreenEdge(0.247f, 0.58f, 0.204f);
const Color kPurple(0.56f, 0.42f, 0.85f);
const Color kWhite(1, 1, 1);

// A filled disc made of horizontal spans (the renderer has rectangles and lines).
void fillDisc(Renderer& r, Vec2 c, float radius, Color color) {
    for (float dy = -radius; dy <= radius; dy += 1) {
        float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        r.fillRect(Rect{c.x - half, c.y + dy, half * 2, 1}, color);
    }
}
}  // namespace

Rect DesktopGameServices::closeButtonRect() { return Rect{kCard.x + kCard.width - 84, kCard.y + 15, 70, 70}; }

Rect DesktopGameServices::closeBarRect() { return Rect{240, kCard.y + kCard.height - 130, 240, 96}; }

std::string DesktopGameServices::dateLine(int64_t unixSeconds) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateTime d = DateTime::utcToLocal(DateTime::fromUnixTime(unixSeconds));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d %s %d, %02d:%02d", d.day(), kMonths[(d.month() + 11) % 12], d.year(),
                  d.hour(), d.minute());
    return buf;
}

bool DesktopGameServices::handleTap(Vec2 screen) {
    if (screen_ == Screen::None) return false;
    if (closeButtonRect().contains(screen) || closeBarRect().contains(screen)) {
        screen_ = Screen::None;
        Log::info("games: screen closed");
    }
    return true;
}

bool DesktopGameServices::handleBack() {
    if (screen_ == Screen::None) return false;
    screen_ = Screen::None;
    Log::info("games: screen closed with the back key");
    return true;
}

void DesktopGameServices::drawCard(Renderer& r, const std::string& title, Color band) {
    const float w = float(Renderer::kLogicalWidth), h = float(Renderer::kLogicalHeight);
    r.fillRect(Rect{0, 0, w, h}, kDim);
    r.fillRect(kCard, kEdge);
    r.fillRect(Rect{kCard.x + 7, kCard.y + 7, kCard.width - 14, kCard.height - 14}, kFace);
    r.fillRect(Rect{kCard.x + 7, kCard.y + 7, kCard.width - 14, kBandHeight - 7}, band);
    r.fillRect(Rect{kCard.x + 7, kCard.y + kBandHeight - 8, kCard.width - 14, 8},
               Color(band.r * 0.85f, band.g * 0.85f, band.b * 0.85f));
    text_.draw(r, title, 44, true, kWhite, {w / 2, kCard.y + kBandHeight / 2 + 2}, ScreenText::Align::Center);

    Rect x = closeButtonRect();
    r.fillRect(x, kRed);
    text_.draw(r, "X", 40, true, kWhite, {x.x + x.width / 2, x.y + x.height / 2}, ScreenText::Align::Center);

    Rect bar = closeBarRect();
    r.fillRect(bar, kGreen);
    r.fillRect(Rect{bar.x, bar.y + bar.height - 12, bar.width, 12}, kGreenEdge);
    text_.draw(r, "Close", 38, true, kWhite, {bar.x + bar.width / 2, bar.y + bar.height / 2 - 4},
               ScreenText::Align::Center);
}

void DesktopGameServices::drawLeaderboard(Renderer& r) {
    drawCard(r, "Leaderboard", kGreen);
    const float left = kCard.x + 40, right = kCard.x + kCard.width - 40;
    text_.draw(r, "Your best runs: sheep passed", 28, false, kSoftInk, {left, kRowTop - 36});
    if (entries_.empty()) {
        text_.draw(r, "No runs on the board yet", 34, true, kInk, {360, 560}, ScreenText::Align::Center);
        text_.draw(r, "Finish a run to put your score here.", 28, false, kSoftInk, {360, 610},
                   ScreenText::Align::Center);
        return;
    }
    static const Color kMedals[] = {Color(0.96f, 0.74f, 0.16f), Color(0.72f, 0.76f, 0.82f),
                                    Color(0.8f, 0.52f, 0.3f)};
    const bool manyBoards =
        board_.empty() && std::any_of(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return e.board != entries_.front().board; });
    float y = kRowTop;
    for (size_t i = 0; i < entries_.size(); ++i, y += kRowHeight) {
        const Entry& e = entries_[i];
        if (i % 2 == 0)
            r.fillRect(Rect{left - 16, y, right - left + 32, kRowHeight}, Color(0.96f, 0.9f, 0.78f));
        Vec2 mid{left + 24, y + kRowHeight / 2};
        fillDisc(r, mid, 22, i < 3 ? kMedals[i] : Color(0.86f, 0.8f, 0.7f));
        text_.draw(r, std::to_string(i + 1), 26, true, i < 3 ? kWhite : kInk, mid, ScreenText::Align::Center);
        text_.draw(r, std::to_string(e.score) + " sheep", 32, true, kInk, {left + 66, mid.y});
        std::string when = dateLine(e.reportedAt);
        if (manyBoards) when = e.board + "  " + when;
        text_.draw(r, when, 24, false, kSoftInk, {right, mid.y}, ScreenText::Align::Right);
    }
}

void DesktopGameServices::drawAchievements(Renderer& r) {
    drawCard(r, "Achievements", kPurple);
    fillDisc(r, {360, 520}, 90, Color(0.86f, 0.82f, 0.92f));
    fillDisc(r, {360, 520}, 62, Color(0.74f, 0.68f, 0.86f));
    text_.draw(r, "?", 72, true, kWhite, {360, 520}, ScreenText::Align::Center);
    text_.draw(r, "No achievements unlocked yet", 34, true, kInk, {360, 680}, ScreenText::Align::Center);
    text_.draw(r, "Keep the sheep running!", 28, false, kSoftInk, {360, 730}, ScreenText::Align::Center);
}

void DesktopGameServices::draw(Renderer& r) {
    if (screen_ == Screen::Leaderboard) drawLeaderboard(r);
    if (screen_ == Screen::Achievements) drawAchievements(r);
}

}  // namespace engine
