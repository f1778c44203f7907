#pragma once
// A sound as data: layered voices (oscillator, envelope, pitch sweep, filter) and note tracks played by
// an instrument voice at a tempo. Read from content/sounds/<name>.json; rendered by Synthesizer.
//
// {"peak": 0.7, "loop": false, "tempo": 120, "beats": 32,
//  "layers": [{"wave": "saw", "freq": 300, "freqEnd": 200, "duration": 0.4, "attack": 0.01, "decay": 0.1,
//              "sustain": 0.6, "release": 0.2, "filter": "lowpass", "cutoff": 2000, "cutoffEnd": 500, "q": 1,
//              "vibrato": [rate Hz, depth semitones], "tremolo": [rate Hz, depth 0..1],
//              "fm": [ratio, index, indexEnd], "drive": 2, "density": 300, "gain": 1, "delay": 0}],
//  "tracks": [{"instrument": {voice}, "notes": "C4:1 E4+G4:0.5 -:0.5 x:1", "legato": 0.9, "gain": 1}]}
// Waves: sine, square (duty), saw, triangle, noise, crackle (random clicks, `density` per second).
// Notes: a pitch (C4, F#3, Bb5) or chord (C4+E4+G4), "-" a rest, "x" a hit at the instrument's own pitch;
// after ":" the length in beats. A track shorter than "beats" repeats.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::audio {

enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct VoiceDef {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;    // Hz at the start
    float frequencyEnd = -1.0f;  // Hz at the end of `duration`; negative: no sweep
    bool linearSweep = false;    // default: exponential (even in pitch)
    float duty = 0.5f;           // square wave high fraction
    float gain = 1.0f;
    float delay = 0.0f;                                                    // seconds after the sound starts
    float duration = 0.2f;                                                 // seconds held before the release
    float attack = 0.005f, decay = 0.05f, sustain = 0.8f, release = 0.1f;  // seconds, level 0..1
    FilterType filter = FilterType::None;
    float cutoff = 1000.0f, cutoffEnd = -1.0f, q = 0.707f;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // Hz, semitones
    float tremoloRate = 0.0f, tremoloDepth = 0.0f;  // Hz, 0..1
    float fmRatio = 0.0f, fmIndex = 0.0f, fmIndexEnd = -1.0f;
    float drive = 0.0f;      // soft saturation amount
    float density = 200.0f;  // crackle clicks per second
    bool oneShot = false;    // in a track: keep `duration` instead of the note length
};

struct Note {
    float beat = 0;                  // start, in beats from the track start
    float beats = 1;                 // length in beats
    std::vector<float> frequencies;  // empty: a hit at the instrument's own pitch
};

struct TrackDef {
    VoiceDef instrument;
    std::vector<Note> notes;
    float length = 0;     // beats of one pass
    float legato = 0.9f;  // fraction of a note's length that it is held
    float gain = 1.0f;
};

struct SoundDefinition {
    std::string name;
    std::vector<VoiceDef> layers;
    std::vector<TrackDef> tracks;
    float tempo = 120.0f;  // beats per minute
    float beats = 0;       // song length in beats; 0: the longest track
    bool loop = false;
    float peak = 0.7f;  // the rendered sound is scaled to this peak level
    // Seconds of sound (for a loop: one pass).
    double duration() const;
    double secondsPerBeat() const { return 60.0 / tempo; }
    double songBeats() const;
};

// Reads a definition; false with `error` (naming the JSON field) when it is malformed.
bool parseSoundDefinition(const nlohmann::json& doc, SoundDefinition& out, std::string& error);
// A note name such as "A4" or "C#3" in Hz; negative when it is not one.
float noteFrequency(const std::string& note);

}  // namespace engine::audio
