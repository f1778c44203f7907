/*
 * Turns a script's text into one flat list of input events and feeds them to engine::Input as the
 * run reaches them. parse() checks each line and expands it into single steps (press, moves,
 * release), each with its own frame or time. injectBefore() then has to be called before each
 * frame, with frame and time counting up, and it marks what it has sent so that nothing goes in
 * twice. The list keeps file order, which need not be time order.
 */
#include "tools/InputScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/object/JsonFile.h"

namespace tools {
namespace {
using Json = nlohmann::json;

constexpr struct {
    const char* name;
    engine::Key key;
} kKeys[] = {{"back", engine::Key::Back},   {"space", engine::Key::Space}, {"enter", engine::Key::Enter},
             {"f1", engine::Key::F1},       {"f11", engine::Key::F11},     {"m", engine::Key::M},
             {"p", engine::Key::P},         {"r", engine::Key::R},         {"left", engine::Key::Left},
             {"right", engine::Key::Right}, {"up", engine::Key::Up},       {"down", engine::Key::Down}};

// Keeps the steps a line expands to countable: an hour-long drag (216,000 moves).
constexpr double kLongestDrag = 3600;

bool readPoint(const Json& j, engine::Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    // Written before the range test, so a caller may use the point only when this returns true.
    // The far edges count as inside: [720, 1280] passes, [720.5, 0] doesn't.
    out = {j[0].get<float>(), j[1].get<float>()};
    return out.x >= 0 && out.y >= 0 && out.x <= 720 && out.y <= 1280;
}
}  // namespace

std::optional<engine::Key> keyFromName(const std::string& name) {
    for (auto& k : kKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

const char* keyName(engine::Key key) {
    for (auto& k : kKeys)
        if (k.key == key) return k.name;
    // A key outside the table gets a name that keyFromName() doesn't accept, so it can't be read
    // back.
    return "?";
}

std::optional<InputScript> InputScript::parse(const std::string& text, ScriptError& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = {number, message};
        return std::nullopt;
    };
    struct Timed {
        std::vector<ScriptEvent> events;
    };
    std::vector<Timed> lines;
    while (std::getline(in, line)) {
        ++number;
        // \r counts as blank, so an empty line with Windows line ends isn't taken for bad JSON.
        // The npos test has to come first, as the others index the line with this position.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0) continue;
        std::string why;
        auto parsed = engine::parseJson(line, why);
        if (!parsed) return fail("not a JSON object (" + why + ")");
        Json& j = *parsed;
        if (!j.is_object()) return fail("not a JSON object");
        bool hasT = j.contains("t"), hasFrame = j.contains("frame");
        if (hasT == hasFrame) return fail("needs exactly one of \"t\" or \"frame\"");
        ScriptEvent base;
        if (hasT) {
            if (!j["t"].is_number() || !(j["t"].get<double>() >= 0 && j["t"].get<double>() <= kLastRunSecond))
                return fail("\"t\" must be seconds from 0 to " + std::to_string(long(kLastRunSecond)));
            base.time = j["t"].get<double>();
        } else {
            if (!j["frame"].is_number_integer() || j["frame"].get<long>() < 1 ||
                j["frame"].get<long>() > kLastRunFrame)
                return fail("\"frame\" must be a whole number from 1 to " + std::to_string(kLastRunFrame));
            base.frame = j["frame"].get<long>();
        }
        int actions = int(j.contains("tap")) + int(j.contains("drag")) + int(j.contains("key")) +
                      int(j.contains("quit"));
        if (actions != 1) return fail("needs exactly one of \"tap\", \"drag\", \"key\" or \"quit\"");
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const char* known[] = {"t", "frame", "tap", "drag", "dur", "key", "quit"};
            if (std::none_of(std::begin(known), std::end(known),
                             [&](const char* k) { return it.key() == k; }))
                return fail("unknown key \"" + it.key() + "\"");
        }
        Timed timed;
        // A following step is one frame (or one 60th of a second) later.
        auto later = [&](ScriptEvent e, double seconds, long frames) {
            // A line given in seconds keeps frame at -1, so the sign tells which of the two to
            // move on.
            if (e.frame >= 0) e.frame += frames;
            else e.time += seconds;
            return e;
        };
        if (j.contains("tap")) {
            ScriptEvent e = base;
            if (!readPoint(j["tap"], e.position)) return fail("\"tap\" must be [x, y] inside 720x1280");
            e.kind = ScriptEvent::Kind::Down;
            timed.events.push_back(e);
            // The release is a step of its own so that a frame can run with the touch held: a tap
            // at frame 120 goes down before frame 120 and up before 121.
            ScriptEvent up = later(e, 1.0 / 60, 1);
            up.kind = ScriptEvent::Kind::Up;
            timed.events.push_back(up);
        } else if (j.contains("drag")) {
            const Json& pts = j["drag"];
            if (!pts.is_array() || pts.size() < 2) return fail("\"drag\" must list at least two points");
            std::vector<engine::Vec2> points;
            for (auto& p : pts) {
                engine::Vec2 v;
                if (!readPoint(p, v)) return fail("\"drag\" points must be [x, y] inside 720x1280");
                points.push_back(v);
            }
            double dur = 0.25;
            if (j.contains("dur")) {
                if (!j["dur"].is_number() || j["dur"].get<double>() <= 0 ||
                    j["dur"].get<double>() > kLongestDrag)
                    return fail("\"dur\" must be seconds > 0 and at most " +
                                std::to_string(int(kLongestDrag)));
                dur = j["dur"].get<double>();
            }
            // Moves every 60th of a second along the polyline, by distance.
            std::vector<double> acc{0};
            for (size_t i = 1; i < points.size(); ++i)
                acc.push_back(acc.back() + engine::Vec2::distance(points[i - 1], points[i]));
            // Rounded to whole steps, at least one: 0.5 s gives 30 moves, and 0.005 s, which would
            // round to none, still gives one.
            int steps = std::max(1, int(dur * 60 + 0.5));
            ScriptEvent down = base;
            down.kind = ScriptEvent::Kind::Down;
            down.position = points.front();
            timed.events.push_back(down);
            for (int s = 1; s <= steps; ++s) {
                double d = acc.back() * s / steps;
                // Finds the segment that holds distance d, stopping at the last one so the index
                // stays in range. Points (0,0), (30,0), (30,10) give acc 0, 30, 40; with 5 steps,
                // step 4 has d = 32, which is segment 2 at f = 0.2, so the move goes to (30, 2).
                size_t seg = 1;
                while (seg + 1 < points.size() && acc[seg] < d) ++seg;
                double len = acc[seg] - acc[seg - 1];
                // Two equal neighbouring points make a segment of length 0; taking its end avoids
                // dividing by zero.
                float f = len > 0 ? float((d - acc[seg - 1]) / len) : 1.0f;
                ScriptEvent mv = later(base, s / 60.0, s);
                mv.kind = ScriptEvent::Kind::Move;
                mv.position = engine::Vec2::lerp(points[seg - 1], points[seg], f);
                timed.events.push_back(mv);
            }
            // One step after the last move, so the end point is reached before letting go: a
            // 30-step drag from frame 10 moves on frames 11 to 40 and is released on 41.
            ScriptEvent up = later(base, (steps + 1) / 60.0, steps + 1);
            up.kind = ScriptEvent::Kind::Up;
            up.position = points.back();
            timed.events.push_back(up);
        } else if (j.contains("key")) {
            auto k = j["key"].is_string() ? keyFromName(j["key"].get<std::string>()) : std::nullopt;
            if (!k) return fail("unknown key name " + j["key"].dump());
            ScriptEvent e = base;
            e.kind = ScriptEvent::Kind::KeyPress;
            e.key = *k;
            timed.events.push_back(e);
            ScriptEvent up = later(e, 1.0 / 60, 1);
            up.kind = ScriptEvent::Kind::KeyRelease;
            timed.events.push_back(up);
        } else {
            if (!j["quit"].is_boolean() || !j["quit"].get<bool>()) return fail("\"quit\" must be true");
            ScriptEvent e = base;
            e.kind = ScriptEvent::Kind::Quit;
            timed.events.push_back(e);
        }
        lines.push_back(std::move(timed));
    }
    for (auto& l : lines)
        for (auto& e : l.events) script.events_.push_back(e);
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, ScriptError& error) {
    auto text = engine::readWholeFile(file);
    if (!text) {
        error = {0, "cannot read " + file};
        return std::nullopt;
    }
    return parse(*text, error);
}

bool InputScript::injectBefore(long frame, double time) {
    using engine::Input;
    // Events are due when their frame comes or their time is reached; order in the file is kept.
    bool running = true;
    // Goes on past events that aren't due yet, because a later line may be due sooner: with t 5
    // written before t 1, the second goes in first while next_ waits at the first.
    for (size_t i = next_; i < events_.size(); ++i) {
        auto& e = events_[i];
        // Overdue events count as due, so one that falls between two frames isn't missed. The
        // slack covers a time summed from frame lengths that lands a hair below the mark, which
        // would make the event a frame late.
        bool due = e.frame >= 0 ? e.frame <= frame : e.time <= time + 1e-9;
        if (!due || e.injected) continue;
        switch (e.kind) {
            case ScriptEvent::Kind::Down: Input::pointerDown(e.position); break;
            case ScriptEvent::Kind::Move: Input::pointerMove(e.position); break;
            case ScriptEvent::Kind::Up: Input::pointerUp(e.position); break;
            case ScriptEvent::Kind::KeyPress: Input::keyPress(e.key); break;
            case ScriptEvent::Kind::KeyRelease: Input::keyRelease(e.key); break;
            // Doesn't end the loop, so other events due in this call still go in. As the event is
            // then marked injected, false comes back from this call only and the caller has to act
            // on it at once.
            case ScriptEvent::Kind::Quit: running = false; break;
        }
        e.injected = true;
    }
    while (next_ < events_.size() && events_[next_].injected) ++next_;
    return running;
}

}  // namespace tools
