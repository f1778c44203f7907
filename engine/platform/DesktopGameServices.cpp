/*
 * Keeps scores in a local SQLite file and draws two full-screen cards over the game, one for the
 * best runs and one for achievements. Reads and writes go through open(), which connects on first
 * use, sets a damaged file aside and creates the table. Sign-in and score reports queue their
 * answers in due_, and update() delivers them, so signedIn_ turns true only once update() has run.
 * Opening the leaderboard copies rows into entries_, and drawing reads that copy, not the file.
 * screen_ decides what is drawn and whether taps and the back key are consumed.
 */
#include "engine/platform/DesktopGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFiles.h"
#include "engine/time/DateTime.h"

namespace engine {

DesktopGameServices::DesktopGameServices(std::filesystem::path file) : file_(std::move(file)) {}
DesktopGameServices::~DesktopGameServices() = default;

// One flag covers all failures, so a different error is also silent while failing_ is set. A
// stored score or a read that reaches its end clears it.
void DesktopGameServices::fail(const std::string& text) {
    if (!failing_) Log::error(text);
    failing_ = true;
}

// May return an invalid statement, already logged here; callers test valid() before binding or
// stepping.
storage::SqliteStatement DesktopGameServices::prepare(const char* sql) {
    storage::SqliteStatement s = db_.prepare(sql);
    if (!s.valid()) fail("games: cannot prepare a statement: " + db_.lastError());
    return s;
}

bool DesktopGameServices::open() {
    // A connection that is still open skips the integrity check and the schema step, so whoever
    // finds the file unusable has to close db_ to have them run again.
    if (db_.isOpen()) return true;
    std::string error;
    if (!db_.open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) {
        fail("games: cannot open " + file_.string() + ": " + error);
        return false;
    }
    // A damaged file would take scores and never show them again: it is set aside and a fresh one begun.
    int checked = SQLITE_OK;
    // Damage shows in two ways: the query fails with a corruption code, or it runs and answers
    // something other than "ok". Any other error code is no proof of damage and leaves the file
    // where it is.
    const std::string check = db_.queryText("PRAGMA integrity_check", checked);
    if (storage::isCorruptionCode(checked) || (checked == SQLITE_OK && check != "ok")) {
        // The connection is closed before the file moves. The two suffixes are SQLite's
        // write-ahead companions, which belong to the old data and must not be left beside a fresh
        // database.
        db_.close();
        auto aside = storage::moveAside(file_, {"-wal", "-shm"});
        Log::warning(
            "games: " + file_.filename().string() + " is damaged (" +
            (checked == SQLITE_OK ? check : std::string("not a database")) + "); " +
            (aside.empty() ? "it cannot be moved aside" : "moved aside to " + aside.filename().string()) +
            ", starting empty");
        // When the move failed, opening again would only reach the same damaged file, so this
        // gives up with db_ closed.
        if (aside.empty() || !db_.open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) {
            fail("games: cannot open " + file_.string() + ": " + error);
            return false;
        }
    }
    // Belongs to the connection, so it is set after each opening. A statement that meets another
    // connection's lock waits up to 1000 ms before it fails, and the caller waits with it.
    sqlite3_busy_timeout(db_.handle(), 1000);
    // With WAL, synchronous=FULL syncs the log at each commit, so a stored score survives a power
    // cut. IF NOT EXISTS lets the batch run on every opening without touching existing rows.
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
    // Set ahead of the early return, so a repeated call can still switch debug logging.
    debug_ = debugLogging;
    if (activated_) return;
    activated_ = true;
    Log::info("games: activated");
}

void DesktopGameServices::signIn(std::function<void(bool)> done) {
    // The outcome is fixed at the call: activating between this call and the next update() does
    // not rescue the sign-in.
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
    // open() stands last, so a report without sign-in or without a board name fails without
    // touching the file.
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
            // Pruning does not change ok, because the new score is already stored. Equal scores
            // rank by rowid, oldest first: if a full board's lowest score is 3 and another 3
            // arrives, the newcomer is the one deleted.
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
            // The statement is released first, since SQLite cannot fully close a connection that
            // still has unfinalized statements.
            s = storage::SqliteStatement();
            db_.close();
        }
    }
    // Failures are answered through the queue too, so done never runs inside reportScore() itself.
    due_.push_back([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

// Equal scores list the earlier row first. Over all boards, a score of 12 stored for two boards in
// the same second becomes one entry, carrying the board name that sorts first. An unusable file
// gives an empty list.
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
    // Only the single-board query has a ?2; the grouped one takes just the limit.
    if (!board.empty()) s.bind(2, std::string_view(board));
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW) out.push_back({s.columnText(0), s.columnInt(1), s.columnInt(2)});
    // Any other code means the read broke off: the rows gathered so far are still returned, but
    // the failure flag stays as it was.
    if (rc == SQLITE_DONE) failing_ = false;
    return out;
}

void DesktopGameServices::showLeaderboard(const std::string& board) {
    if (screen_ != Screen::None) return;
    board_ = board;
    // Read once at opening, so a score reported while the screen is up appears only when it is
    // opened again.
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
    // The queue is emptied before any callback runs. A callback that signs in or reports a score
    // then adds to the new due_, for the next update(), and cannot disturb this loop.
    auto due = std::move(due_);
    due_.clear();
    for (auto& fn : due) fn();
}

namespace {
// The card of a screen, in logical pixels: clear of the screen's corners, where the game keeps its
// pause and menu buttons.
constexpr Rect kCard{40, 150, 640, 1000};
constexpr float kBandHeight = 100;
// Ten rows, the default limit of topScores(), end at 330 + 10 * 64 = 970, which leaves 50 pixels
// above the Close bar at 1020.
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

// The card's texts. A title sits between the card's left edge and the X; a row's count between its medal
// and its date.
constexpr ScreenLine kLeaderboardTitle{"games.leaderboard", 44, true, 430};
constexpr ScreenLine kAchievementsTitle{"games.achievements", 44, true, 430};
constexpr ScreenLine kClose{"games.close", 38, true, 220};
constexpr ScreenLine kBoardCaption{"games.best_runs", 28, false, 560};
constexpr ScreenLine kNoRuns{"games.no_runs", 34, true, 600};
constexpr ScreenLine kFinishARun{"games.finish_a_run", 28, false, 600};
constexpr ScreenLine kSheep{"games.sheep", 32, true, 250, "888"};
constexpr ScreenLine kOneSheep{"games.one_sheep", 32, true, 250, "1"};
// Shared by the drawn date and the month entries of screenLines(), so the size reported is the
// size used.
constexpr int kDateSize = 24;
constexpr ScreenLine kNoAchievements{"games.no_achievements", 34, true, 600};
constexpr ScreenLine kKeepRunning{"games.keep_running", 28, false, 600};
constexpr const char* kMonths[] = {"games.month.1", "games.month.2",  "games.month.3",  "games.month.4",
                                   "games.month.5", "games.month.6",  "games.month.7",  "games.month.8",
                                   "games.month.9", "games.month.10", "games.month.11", "games.month.12"};

// A filled disc made of horizontal spans (the renderer has rectangles and lines).
void fillDisc(Renderer& r, Vec2 c, float radius, Color color) {
    for (float dy = -radius; dy <= radius; dy += 1) {
        // The max() keeps rounding at the rim from passing a negative number to sqrt, which would
        // give NaN. For radius 22 the span is 0 wide at the top and 44 at the centre.
        float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        r.fillRect(Rect{c.x - half, c.y + dy, half * 2, 1}, color);
    }
}
}  // namespace

// Spans x 596 to 666 and y 165 to 235, centred in the 100-pixel title band. A 430-wide title
// centred on 360 ends at 575, short of it.
Rect DesktopGameServices::closeButtonRect() { return Rect{kCard.x + kCard.width - 84, kCard.y + 15, 70, 70}; }

Rect DesktopGameServices::closeBarRect() { return Rect{240, kCard.y + kCard.height - 130, 240, 96}; }

std::string DesktopGameServices::dateLine(int64_t unixSeconds) {
    DateTime d = DateTime::utcToLocal(DateTime::fromUnixTime(unixSeconds));
    char buf[64];
    // The month index wraps, so 1 gives 12 % 12 = 0 and 12 gives 23 % 12 = 11. snprintf cuts an
    // overlong month name to fit buf instead of overrunning it.
    std::snprintf(buf, sizeof buf, "%d %s %d, %02d:%02d", d.day(),
                  Localization::get(kMonths[(d.month() + 11) % 12]).c_str(), d.year(), d.hour(), d.minute());
    return buf;
}

// Built from the constants the drawing code uses; a text added to a screen has to be added here by
// hand.
std::vector<ScreenLine> DesktopGameServices::screenLines() {
    std::vector<ScreenLine> lines{kLeaderboardTitle, kAchievementsTitle, kClose, kBoardCaption,
                                  kNoRuns,           kFinishARun,        kSheep, kOneSheep,
                                  kNoAchievements,   kKeepRunning};
    // A month's short name keeps the date line as long as it is with three letters.
    for (const char* month : kMonths) lines.push_back({month, kDateSize, false, 64});
    return lines;
}

bool DesktopGameServices::handleTap(Vec2 screen) {
    if (screen_ == Screen::None) return false;
    // The same rectangles are drawn by drawCard(), so the target matches the picture. A tap
    // elsewhere is still consumed and leaves the screen open.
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

// Paints back to front, each fill covering the last: the dimmed game, the brown edge, the face
// inset by 7 so the edge shows, then the band and its darker foot. Callers draw their content
// afterwards.
void DesktopGameServices::drawCard(Renderer& r, const ScreenLine& title, Color band) {
    const float w = float(Renderer::kLogicalWidth), h = float(Renderer::kLogicalHeight);
    r.fillRect(Rect{0, 0, w, h}, kDim);
    r.fillRect(kCard, kEdge);
    r.fillRect(Rect{kCard.x + 7, kCard.y + 7, kCard.width - 14, kCard.height - 14}, kFace);
    r.fillRect(Rect{kCard.x + 7, kCard.y + 7, kCard.width - 14, kBandHeight - 7}, band);
    r.fillRect(Rect{kCard.x + 7, kCard.y + kBandHeight - 8, kCard.width - 14, 8},
               Color(band.r * 0.85f, band.g * 0.85f, band.b * 0.85f));
    text_.draw(r, title, kWhite, {w / 2, kCard.y + kBandHeight / 2 + 2}, ScreenText::Align::Center);

    Rect x = closeButtonRect();
    r.fillRect(x, kRed);
    text_.draw(r, "X", 40, true, kWhite, {x.x + x.width / 2, x.y + x.height / 2}, ScreenText::Align::Center);

    Rect bar = closeBarRect();
    r.fillRect(bar, kGreen);
    r.fillRect(Rect{bar.x, bar.y + bar.height - 12, bar.width, 12}, kGreenEdge);
    text_.draw(r, kClose, kWhite, {bar.x + bar.width / 2, bar.y + bar.height / 2 - 4},
               ScreenText::Align::Center);
}

void DesktopGameServices::drawLeaderboard(Renderer& r) {
    drawCard(r, kLeaderboardTitle, kGreen);
    const float left = kCard.x + 40, right = kCard.x + kCard.width - 40;
    text_.draw(r, kBoardCaption, kSoftInk, {left, kRowTop - 36});
    if (entries_.empty()) {
        text_.draw(r, kNoRuns, kInk, {360, 560}, ScreenText::Align::Center);
        text_.draw(r, kFinishARun, kSoftInk, {360, 610}, ScreenText::Align::Center);
        return;
    }
    static const Color kMedals[] = {Color(0.96f, 0.74f, 0.16f), Color(0.72f, 0.76f, 0.82f),
                                    Color(0.8f, 0.52f, 0.3f)};
    float y = kRowTop;
    for (size_t i = 0; i < entries_.size(); ++i, y += kRowHeight) {
        const Entry& e = entries_[i];
        if (i % 2 == 0)
            r.fillRect(Rect{left - 16, y, right - left + 32, kRowHeight}, Color(0.96f, 0.9f, 0.78f));
        // The disc and the texts share this centre line. A radius of 22 in a 64-pixel row leaves
        // 10 pixels above and below.
        Vec2 mid{left + 24, y + kRowHeight / 2};
        fillDisc(r, mid, 22, i < 3 ? kMedals[i] : Color(0.86f, 0.8f, 0.7f));
        text_.draw(r, std::to_string(i + 1), 26, true, i < 3 ? kWhite : kInk, mid, ScreenText::Align::Center);
        text_.draw(r, e.score == 1 ? kOneSheep : kSheep, kInk, {left + 66, mid.y}, ScreenText::Align::Left,
                   std::to_string(e.score));
        // The screen over every board is the main board, which keeps every run: no board names its row.
        text_.draw(r, dateLine(e.reportedAt), kDateSize, false, kSoftInk, {right, mid.y},
                   ScreenText::Align::Right);
    }
}

void DesktopGameServices::drawAchievements(Renderer& r) {
    drawCard(r, kAchievementsTitle, kPurple);
    fillDisc(r, {360, 520}, 90, Color(0.86f, 0.82f, 0.92f));
    fillDisc(r, {360, 520}, 62, Color(0.74f, 0.68f, 0.86f));
    text_.draw(r, "?", 72, true, kWhite, {360, 520}, ScreenText::Align::Center);
    text_.draw(r, kNoAchievements, kInk, {360, 680}, ScreenText::Align::Center);
    text_.draw(r, kKeepRunning, kSoftInk, {360, 730}, ScreenText::Align::Center);
}

void DesktopGameServices::draw(Renderer& r) {
    if (screen_ == Screen::Leaderboard) drawLeaderboard(r);
    if (screen_ == Screen::Achievements) drawAchievements(r);
}

}  // namespace engine
