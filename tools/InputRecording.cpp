/*
 * Stores a run as text with one JSON object per line, and reads such a text back to replay it. The
 * recorder is opened with create(), takes the header as its first line, receives input through an
 * observer between attach() and detach(), and is closed by finish(). Recording::parse checks every
 * line and sorts the contents into a header, a list of entries, and lookups for frame times and
 * web requests. During a replay applyBefore() moves a cursor through the entries frame by frame,
 * so frames must be asked for in rising order.
 */
#include "tools/InputRecording.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/object/JsonFile.h"
#include "engine/platform/App.h"
#include "tools/Hashing.h"
#include "tools/InputScript.h"

namespace tools {
namespace {
using Json = nlohmann::json;
using engine::InputEvent;

// Indexed by the value of InputEvent::Kind when writing and cast back to it when reading, so Down,
// Move and Up must stay 0, 1 and 2.
constexpr const char* kPointerKinds[] = {"down", "move", "up"};
// What a recording may hold: the years a date can have, and frames of at most an hour (a stalled window).
constexpr int64_t kEarliestClock = -62135596800;  // 0001-01-01
constexpr int64_t kLatestClock = 253402300799;    // 9999-12-31 23:59:59
constexpr double kLongestFrame = 3600;

// Takes 1 to 16 lower-case hex digits, so "ff" gives 255. Sixteen digits fill 64 bits exactly, so
// stoull cannot overflow, and the character check keeps out the signs, spaces and "0x" it would
// accept.
std::optional<uint64_t> parseHash(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(s, nullptr, 16);
}
}  // namespace

// Clears the byte count and the full mark, so that a new file starts with its whole limit. An
// existing file is emptied.
bool InputRecorder::create(const std::string& file, std::string& error) {
    written_ = 0;
    full_ = false;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Must come before any other line, because parse() takes the first non-blank line as the header.
// The content hash goes out as hex text, the form parseHash() reads.
void InputRecorder::writeHeader(const RecordingHeader& h) {
    Json j = {{"recording", "emberloft"},
              {"version", h.version},
              {"seed", h.seed},
              {"scene", h.scene},
              {"contentHash", hashText(h.contentHash)},
              {"frameTime", h.frameTime},
              {"realTime", h.realTime},
              {"clock", h.clock}};
    writeLine(j.dump());
}

// The observer holds this recorder's address, so the recorder must stay in place until detach()
// has run.
void InputRecorder::attach() {
    attached_ = true;
    engine::Input::setObserver([this](const InputEvent& e, long frame) { input(e, frame); });
}

// Clears the observer only if this recorder set one, so a call without attach() leaves another
// observer alone.
void InputRecorder::detach() {
    if (attached_) engine::Input::setObserver({});
    attached_ = false;
}

void InputRecorder::writeLine(const std::string& line) {
    if (!out_.is_open() || full_) return;
    // The 1 is for the newline. With a limit of 100 and 90 bytes written, a line of 9 characters
    // still fits (90 + 9 + 1 = 100) and one of 10 does not. From then on shorter lines are dropped
    // too, so the file has no gap in the middle, but it also gets no end line.
    if (written_ + line.size() + 1 > maxBytes_) {
        full_ = true;
        engine::Log::warning("record: the recording reached its limit of " + std::to_string(maxBytes_) +
                             " bytes; the rest of the run is not recorded");
        return;
    }
    written_ += line.size() + 1;
    out_ << line << '\n';
    // Flushed line by line, so that a crash of the program does not lose the lines before it.
    out_.flush();
}

// Writes one event as one line: finger 0 down at (12, 30) in frame 5 becomes
// {"down":[12.0,30.0],"finger":0,"frame":5}.
void InputRecorder::input(const InputEvent& e, long frame) {
    Json j = {{"frame", frame}};
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            j[kPointerKinds[int(e.kind)]] = {e.position.x, e.position.y};
            j["finger"] = e.finger;
            break;
        case InputEvent::Kind::KeyPress: j["keyPress"] = keyName(e.key); break;
        case InputEvent::Kind::KeyRelease: j["keyRelease"] = keyName(e.key); break;
        case InputEvent::Kind::Text: j["text"] = e.text; break;
        case InputEvent::Kind::Reset: j["reset"] = true; break;
    }
    // Typed text may hold bytes that are not UTF-8: replace them rather than fail the whole line.
    writeLine(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void InputRecorder::pause(long frame, bool paused) {
    writeLine(Json{{"frame", frame}, {"pause", paused}}.dump());
}
void InputRecorder::focus(long frame, bool focused) {
    writeLine(Json{{"frame", frame}, {"focus", focused}}.dump());
}
void InputRecorder::frameTime(long frame, double dt) { writeLine(Json{{"frame", frame}, {"dt", dt}}.dump()); }
void InputRecorder::webDone(long frame, uint64_t sequence) {
    writeLine(Json{{"frame", frame}, {"webDone", sequence}}.dump());
}

// The end line carries the length of the run as its frame, and must be written before the file
// closes, since writeLine() ignores a closed file.
void InputRecorder::finish(long frames, uint64_t frameHash) {
    writeLine(Json{{"frame", frames}, {"end", true}, {"frameHash", hashText(frameHash)}}.dump());
    detach();
    out_.close();
}

std::optional<Recording> Recording::load(const std::string& file, std::string& error) {
    auto text = engine::readWholeFile(file);
    if (!text) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return parse(*text, error);
}

// Stops at the first fault and returns nothing, with the line number in error. Blank lines are
// skipped but still counted, so the number matches the file.
std::optional<Recording> Recording::parse(const std::string& text, std::string& error) {
    Recording r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool haveHeader = false;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(number) + ": " + message;
        return std::nullopt;
    };
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string why;
        auto parsed = engine::parseJson(line, why);
        if (!parsed) return fail("not a JSON object (" + why + ")");
        Json& j = *parsed;
        if (!j.is_object()) return fail("not a JSON object");
        if (!haveHeader) {
            if (!j.contains("recording") || j["recording"] != "emberloft")
                return fail("not an emberloft recording (no header)");
            if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != 1)
                return fail("unsupported recording version " +
                            (j.contains("version") ? j["version"].dump() : "(none)"));
            auto& h = r.header_;
            // The JSON parser keeps whole numbers from 0 up as unsigned, so this test refuses -1
            // as well as 1.5.
            if (!j.contains("seed") || !j["seed"].is_number_unsigned())
                return fail("\"seed\" must be a whole number >= 0");
            h.seed = j["seed"].get<uint64_t>();
            if (!j.contains("scene") || !j["scene"].is_string())
                return fail("\"scene\" must be a scene name");
            h.scene = j["scene"].get<std::string>();
            auto hash = j.contains("contentHash") ? parseHash(j["contentHash"]) : std::nullopt;
            if (!hash) return fail("\"contentHash\" must be 16 hex digits");
            h.contentHash = *hash;
            if (!j.contains("frameTime") || !j["frameTime"].is_number() ||
                !(j["frameTime"].get<double>() > 0) || j["frameTime"].get<double>() > 1)
                return fail("\"frameTime\" must be seconds > 0 and at most 1");
            h.frameTime = j["frameTime"].get<double>();
            if (j.contains("realTime") && !j["realTime"].is_boolean())
                return fail("\"realTime\" must be true or false");
            h.realTime = j.value("realTime", false);
            auto clockInRange = [](const Json& c) {
                if (!c.is_number_integer()) return false;
                // Large unsigned values are compared before any conversion to signed:
                // 18446744073709551615 would turn into -1 there and pass as a valid date.
                if (c.is_number_unsigned()) return c.get<uint64_t>() <= uint64_t(kLatestClock);
                return c.get<int64_t>() >= kEarliestClock && c.get<int64_t>() <= kLatestClock;
            };
            if (!j.contains("clock") || !clockInRange(j["clock"]))
                return fail("\"clock\" must be Unix seconds of the years 1 to 9999");
            h.clock = j["clock"].get<int64_t>();
            haveHeader = true;
            continue;
        }
        // Capped like a script's frames, so a damaged end line cannot make a replay run for ever.
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 1 ||
            j["frame"].get<long>() > kLastRunFrame)
            return fail("\"frame\" must be a whole number from 1 to " + std::to_string(kLastRunFrame));
        RecordedEntry e;
        e.frame = j["frame"].get<long>();
        // Equal frames are allowed, since one frame can hold several events. applyBefore() relies
        // on this order to find its entries without searching.
        if (e.frame < lastFrame) return fail("frames go backwards");
        if (r.hasEnd_) return fail("a line after the end of the run");
        lastFrame = e.frame;
        auto point = [&](const Json& p, engine::Vec2& out) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
            out = {p[0].get<float>(), p[1].get<float>()};
            return true;
        };
        auto key = [&](const char* field) -> std::optional<engine::Key> {
            return j[field].is_string() ? keyFromName(j[field].get<std::string>()) : std::nullopt;
        };
        bool pointer = false;
        // If a line names more than one pointer kind, the last in the order down, move, up wins.
        for (int k = 0; k < 3; ++k)
            if (j.contains(kPointerKinds[k])) {
                e.input.kind = InputEvent::Kind(k);
                if (!point(j[kPointerKinds[k]], e.input.position))
                    return fail("a pointer position must be [x, y]");
                if (j.contains("finger") && !j["finger"].is_number_integer())
                    return fail("\"finger\" must be a whole number");
                e.input.finger = j.value("finger", 0);
                pointer = true;
            }
        // Nothing is left to do here: the loop above has filled in the input, and the entry is
        // added at the end. The empty branch keeps pointer lines from reaching the error below.
        if (pointer) {
        } else if (j.contains("keyPress") || j.contains("keyRelease")) {
            bool press = j.contains("keyPress");
            auto k = key(press ? "keyPress" : "keyRelease");
            if (!k) return fail("unknown key name");
            e.input.kind = press ? InputEvent::Kind::KeyPress : InputEvent::Kind::KeyRelease;
            e.input.key = *k;
        } else if (j.contains("text")) {
            if (!j["text"].is_string()) return fail("\"text\" must be a string");
            e.input.kind = InputEvent::Kind::Text;
            e.input.text = j["text"].get<std::string>();
        } else if (j.contains("reset")) {
            e.input.kind = InputEvent::Kind::Reset;
        } else if (j.contains("pause") || j.contains("focus")) {
            bool isPause = j.contains("pause");
            const Json& v = j[isPause ? "pause" : "focus"];
            if (!v.is_boolean()) return fail("\"pause\" and \"focus\" must be true or false");
            e.kind = isPause ? RecordedEntry::Kind::Pause : RecordedEntry::Kind::Focus;
            e.on = v.get<bool>();
        } else if (j.contains("dt")) {
            if (!j["dt"].is_number() ||
                !(j["dt"].get<double>() >= 0 && j["dt"].get<double>() <= kLongestFrame))
                return fail("\"dt\" must be seconds from 0 to " + std::to_string(int(kLongestFrame)));
            e.kind = RecordedEntry::Kind::FrameTime;
            e.dt = j["dt"].get<double>();
            // Kept by frame and not in entries_, because the length of a frame is looked up
            // through frameTimeOf(). A second dt for the same frame replaces the first.
            r.frameTimes_[e.frame] = e.dt;
            continue;
        } else if (j.contains("webDone")) {
            if (!j["webDone"].is_number_unsigned())
                return fail("\"webDone\" must be a request's send number");
            // Kept by send number for webFrameOf(); this line adds no entry to be applied.
            r.webFrames_[j["webDone"].get<uint64_t>()] = e.frame;
            continue;
        } else if (j.contains("end")) {
            r.hasEnd_ = true;
            r.frames_ = e.frame;
            if (j.contains("frameHash")) {
                auto hash = parseHash(j["frameHash"]);
                if (!hash) return fail("\"frameHash\" must be 16 hex digits");
                r.frameHash_ = *hash;
            }
            continue;
        } else {
            return fail(
                "an entry needs one of down, move, up, keyPress, keyRelease, text, reset, pause, focus, dt, "
                "webDone, end");
        }
        r.entries_.push_back(e);
    }
    if (!haveHeader) {
        number = std::max(number, 1);
        return fail("empty recording (no header)");
    }
    // A recording that was cut short still loads and lasts until the last frame it mentions. With
    // only a header that is 0 frames.
    if (!r.hasEnd_) r.frames_ = lastFrame;
    return r;
}

// Returns -1 for a request the recording does not list as done. Recorded frames start at 1, so the
// two cannot be confused.
long Recording::webFrameOf(uint64_t sequence) const {
    auto it = webFrames_.find(sequence);
    return it == webFrames_.end() ? -1 : it->second;
}

// Frames without a dt line of their own take the header's frame time.
double Recording::frameTimeOf(long frame) const {
    auto it = frameTimes_.find(frame);
    return it == frameTimes_.end() ? header_.frameTime : it->second;
}

// The cursor never moves back, and entries of one frame are applied in file order. With entries at
// frames 3, 3 and 5, a call for 3 applies two and a call for 4 none; if the next call is for 6,
// the entry of 5 is passed over without being applied.
void Recording::applyBefore(long frame) {
    while (next_ < entries_.size() && entries_[next_].frame < frame) ++next_;  // skipped frames
    for (; next_ < entries_.size() && entries_[next_].frame == frame; ++next_) {
        const RecordedEntry& e = entries_[next_];
        switch (e.kind) {
            case RecordedEntry::Kind::Input: engine::Input::inject(e.input); break;
            case RecordedEntry::Kind::Pause: engine::App::notifyPause(e.on); break;
            case RecordedEntry::Kind::Focus: engine::App::notifyFocus(e.on); break;
            // parse() puts frame times in their own map and never in entries_, so there is nothing
            // to apply.
            case RecordedEntry::Kind::FrameTime: break;
        }
    }
}

}  // namespace tools
