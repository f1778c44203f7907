/*
 * Turns sound JSON into a SoundDefinition and works out how long it lasts. parseSoundDefinition()
 * reads the top-level numbers, then hands layers and instruments to parseVoice() and note text to
 * parseNotes(), which gets pitches from noteFrequency(). Missing optional keys keep the defaults
 * of the structs, and the first problem stops the parse, with its place in the document put in
 * front of the message. songBeats() and duration() compute from the parsed fields, and the check
 * on loops relies on songBeats() after the tracks are in.
 */
#include "engine/audio/SoundDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::audio {
namespace {

using Json = nlohmann::json;

// A missing key is a success and leaves `out` alone. This is how "freqEnd" stays at its negative
// no-sweep default: written out, a negative value would fail the range check.
bool readFloat(const Json& j, const char* key, float& out, float lo, float hi, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) {
        error = std::string("\"") + key + "\" must be a number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = v.get<float>();
    return true;
}

bool readPair(const Json& j, const char* key, float& a, float& b, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = std::string("\"") + key + "\" must be [rate, depth]";
        return false;
    }
    a = v[0].get<float>();
    b = v[1].get<float>();
    return true;
}

// Writes into `v` as it goes, so after a false return it may be half filled; the callers then drop
// it.
bool parseVoice(const Json& j, VoiceDef& v, std::string& error) {
    if (!j.is_object()) {
        error = "a voice must be an object";
        return false;
    }
    if (j.contains("wave")) {
        static const std::pair<const char*, Wave> waves[] = {
            {"sine", Wave::Sine},         {"square", Wave::Square}, {"saw", Wave::Saw},
            {"triangle", Wave::Triangle}, {"noise", Wave::Noise},   {"crackle", Wave::Crackle}};
        // A value that is not text becomes "", which matches no wave, so it gets the same error,
        // quoting the JSON as written.
        std::string w = j["wave"].is_string() ? j["wave"].get<std::string>() : "";
        auto it = std::find_if(std::begin(waves), std::end(waves), [&](auto& p) { return w == p.first; });
        if (it == std::end(waves)) {
            error = "unknown \"wave\" " + j["wave"].dump();
            return false;
        }
        v.wave = it->second;
    }
    if (j.contains("filter")) {
        std::string f = j["filter"].is_string() ? j["filter"].get<std::string>() : "";
        if (f == "lowpass") v.filter = FilterType::Lowpass;
        else if (f == "highpass") v.filter = FilterType::Highpass;
        else if (f == "bandpass") v.filter = FilterType::Bandpass;
        else if (f == "none") v.filter = FilterType::None;
        else {
            error = "unknown \"filter\" " + j["filter"].dump();
            return false;
        }
    }
    // Only the text "linear" selects the linear sweep; other values give the exponential one.
    if (j.contains("sweep")) v.linearSweep = j["sweep"] == "linear";
    if (j.contains("oneShot")) v.oneShot = j["oneShot"].is_boolean() && j["oneShot"].get<bool>();
    if (j.contains("fm")) {
        const Json& fm = j["fm"];
        if (!fm.is_array() || fm.size() < 2 || fm.size() > 3 ||
            !std::all_of(fm.begin(), fm.end(), [](auto& x) { return x.is_number(); })) {
            error = "\"fm\" must be [ratio, index] or [ratio, index, indexEnd]";
            return false;
        }
        v.fmRatio = fm[0].get<float>();
        v.fmIndex = fm[1].get<float>();
        // With two numbers the end index is -1, the same as the field's default.
        v.fmIndexEnd = fm.size() == 3 ? fm[2].get<float>() : -1.0f;
    }
    // The chain stops at the first failure, so `error` names the first bad key in this order, not
    // the order in the file.
    return readFloat(j, "freq", v.frequency, 1, 20000, error) &&
           readFloat(j, "freqEnd", v.frequencyEnd, 1, 20000, error) &&
           readFloat(j, "duty", v.duty, 0.01f, 0.99f, error) && readFloat(j, "gain", v.gain, 0, 10, error) &&
           readFloat(j, "delay", v.delay, 0, 60, error) &&
           readFloat(j, "duration", v.duration, 0, 120, error) &&
           readFloat(j, "attack", v.attack, 0, 30, error) && readFloat(j, "decay", v.decay, 0, 30, error) &&
           readFloat(j, "sustain", v.sustain, 0, 1, error) &&
           readFloat(j, "release", v.release, 0, 30, error) &&
           readFloat(j, "cutoff", v.cutoff, 10, 20000, error) &&
           readFloat(j, "cutoffEnd", v.cutoffEnd, 10, 20000, error) &&
           readFloat(j, "q", v.q, 0.1f, 30, error) && readFloat(j, "drive", v.drive, 0, 50, error) &&
           readFloat(j, "density", v.density, 0, 20000, error) &&
           readPair(j, "vibrato", v.vibratoRate, v.vibratoDepth, error) &&
           readPair(j, "tremolo", v.tremoloRate, v.tremoloDepth, error);
}

// `beat` is a running position that each token moves on by its length. "C4:1 E4+G4:0.5 -:0.5 x:1"
// puts C4 at beat 0, the chord at 1 and the hit at 2; the rest adds no note but takes its time,
// and the track length comes to 3.
bool parseNotes(const std::string& text, TrackDef& t, std::string& error) {
    std::istringstream in(text);
    std::string token;
    float beat = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        std::string pitch = token.substr(0, colon);
        float beats = 1;
        if (colon != std::string::npos) {
            std::string number = token.substr(colon + 1);
            char* end = nullptr;
            beats = std::strtof(number.c_str(), &end);
            // strtof stops at the first character it cannot use, so the whole text must be
            // consumed: "C4:" and "C4:1a" both become -1 and fail the check below.
            if (number.empty() || *end) beats = -1;
        }
        // Written as a negation so that NaN, which strtof accepts as text, is refused too.
        if (!(beats > 0) || beats > 64) {
            error = "note \"" + token + "\" needs a length in beats after ':'";
            return false;
        }
        if (pitch != "-") {
            Note n;
            n.beat = beat;
            n.beats = beats;
            // "x" leaves the frequencies empty, which marks a hit at the instrument's own pitch.
            if (pitch != "x") {
                std::istringstream parts(pitch);
                std::string one;
                while (std::getline(parts, one, '+')) {
                    float f = noteFrequency(one);
                    if (f <= 0) {
                        error = "note \"" + token + "\" has no pitch like C4, F#3 or Bb5";
                        return false;
                    }
                    n.frequencies.push_back(f);
                }
            }
            t.notes.push_back(std::move(n));
        }
        beat += beats;
    }
    t.length = beat;
    return true;
}

}  // namespace

// Takes a capital letter A to G, an optional # or b, and exactly one octave digit, so "C10" and
// "c4" give -1.
float noteFrequency(const std::string& note) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1;
    int semi = semis[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') semi++, i++;
    else if (note[i] == 'b') semi--, i++;
    if (i >= note.size() || note.size() - i > 1 || note[i] < '0' || note[i] > '9') return -1;
    // Semitones count from C and octave 4 starts at 60. A4 is 12 * 5 + 9 = 69, giving 440 Hz; F#3
    // is 12 * 4 + 6 = 54, about 185 Hz. An accidental may cross the octave: Cb4 is 59, the same as
    // B3.
    int midi = 12 * (note[i] - '0' + 1) + semi;
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Layers do not count here, so a sound without tracks and "beats" has a length of 0 beats.
double SoundDefinition::songBeats() const {
    if (beats > 0) return beats;
    double longest = 0;
    for (const auto& t : tracks) longest = std::max(longest, double(t.length));
    return longest;
}

// A loop lasts exactly its beats, with release tails left out, so that passes follow each other in
// time. Otherwise the end is where the last tail dies away: at tempo 120, a one-beat note on beat
// 3 with legato 0.9 and release 0.1 ends at 1.5 + 0.45 + 0.1 = 2.05 seconds.
double SoundDefinition::duration() const {
    if (loop) return songBeats() * secondsPerBeat();
    double end = 0;
    for (const auto& v : layers) end = std::max(end, double(v.delay + v.duration + v.release));
    double song = songBeats();
    for (const auto& t : tracks) {
        // A track of length 0 would never move `pass` forward, and the loop below would not end.
        if (t.length <= 0) continue;
        // Repeats a short track to fill the song: length 4 in a song of 10 beats starts passes at
        // 0, 4 and 8, the last cut off after 2 beats.
        for (double pass = 0; pass < song; pass += t.length)
            for (const auto& n : t.notes) {
                // Breaking is enough because parseNotes() stores notes in rising beat order.
                if (pass + n.beat >= song) break;
                double held =
                    t.instrument.oneShot ? t.instrument.duration : n.beats * t.legato * secondsPerBeat();
                end = std::max(end, (pass + n.beat) * secondsPerBeat() + held + t.instrument.release);
            }
    }
    return end;
}

// Appends to the lists in `out` and fills it along the way, so pass a fresh definition and ignore
// its contents after a false return.
bool parseSoundDefinition(const nlohmann::json& doc, SoundDefinition& out, std::string& error) {
    if (!doc.is_object()) {
        error = "a sound must be a JSON object";
        return false;
    }
    if (!readFloat(doc, "peak", out.peak, 0.01f, 1.0f, error) ||
        !readFloat(doc, "tempo", out.tempo, 20, 400, error) ||
        !readFloat(doc, "beats", out.beats, 0, 4096, error))
        return false;
    if (doc.contains("loop")) out.loop = doc["loop"].is_boolean() && doc["loop"].get<bool>();
    if (doc.contains("layers")) {
        if (!doc["layers"].is_array()) {
            error = "\"layers\" must be a list";
            return false;
        }
        for (size_t i = 0; i < doc["layers"].size(); ++i) {
            VoiceDef v;
            if (!parseVoice(doc["layers"][i], v, error)) {
                // The inner message gains its position, as in "layers[2]: a voice must be an
                // object".
                error = "layers[" + std::to_string(i) + "]: " + error;
                return false;
            }
            out.layers.push_back(v);
        }
    }
    if (doc.contains("tracks")) {
        if (!doc["tracks"].is_array()) {
            error = "\"tracks\" must be a list";
            return false;
        }
        for (size_t i = 0; i < doc["tracks"].size(); ++i) {
            const Json& tj = doc["tracks"][i];
            TrackDef t;
            std::string where = "tracks[" + std::to_string(i) + "]: ";
            if (!tj.is_object() || !tj.contains("instrument") || !tj.contains("notes") ||
                !tj["notes"].is_string()) {
                error = where + "a track needs an \"instrument\" and \"notes\" text";
                return false;
            }
            if (!parseVoice(tj["instrument"], t.instrument, error) ||
                !parseNotes(tj["notes"].get<std::string>(), t, error) ||
                !readFloat(tj, "legato", t.legato, 0.05f, 4, error) ||
                !readFloat(tj, "gain", t.gain, 0, 10, error)) {
                error = where + error;
                return false;
            }
            out.tracks.push_back(std::move(t));
        }
    }
    if (out.layers.empty() && out.tracks.empty()) {
        error = "a sound needs \"layers\" or \"tracks\"";
        return false;
    }
    // One pass must take time. A loop made of layers alone therefore needs "beats", and tracks
    // with empty note text do not help.
    if (out.loop && out.songBeats() <= 0) {
        error = "a looping sound needs notes";
        return false;
    }
    return true;
}

}  // namespace engine::audio
