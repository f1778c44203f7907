/*
 * Turns a sound definition into samples: layers, then the notes of each track, are added voice by
 * voice into one growing buffer, which is then folded if it loops, high-passed and scaled to its
 * peak. Within a voice each sample goes through oscillator, filter, drive, envelope and tremolo.
 * Voices take consecutive seeds in the order they are added, so inserting a layer or note changes
 * the noise of those after it. The WAV writer takes a finished buffer and changes nothing in it.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small fast generator for noise; each voice gets its own so renders do not depend on each other.
struct Noise {
    uint32_t state;
    // A xorshift state of zero stays zero for ever, so seed 0 is swapped for a nonzero constant.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
    // A linear congruential step on the same state as next(), scaled to 0..1 instead of -1..1.
    float unit() { return float(state = state * 1664525u + 1013904223u) / 4294967296.0f; }
};

// Band-limiting step correction for the saw and square edges (keeps high notes from aliasing).
double polyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt its step per sample; only the samples within one step of the
    // wrap are corrected. At phase 0 a saw's -1 becomes -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// State-variable filter (trapezoidal integration): stable under fast cutoff sweeps.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double k = 1, a1 = 0, a2 = 0, a3 = 0;
    void tune(double cutoff, double q, int sr) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of it: 19845 Hz at 44100.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sr);
        double g = std::tan(M_PI * cutoff / sr);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double process(double v0, FilterType type) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrators carry over to the next call, so samples must arrive in order, one
        // call each.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::Lowpass: return v2;
            case FilterType::Bandpass: return v1;
            case FilterType::Highpass: return v0 - k * v1 - v2;
            case FilterType::None: break;
        }
        return v0;
    }
};

// x runs from 0 to 1, and an end of zero or less means no sweep. From 200 to 800, halfway gives
// 500 when linear and 400 otherwise, which is equal steps in pitch.
double sweep(double from, double to, double x, bool linear) {
    if (to <= 0) return from;
    return linear ? from + (to - from) * x : from * std::pow(to / from, x);
}

double envelope(const VoiceDef& v, double t, double held) {
    double level;
    auto adsr = [&](double at) {
        if (at < v.attack) return v.attack > 0 ? at / v.attack : 1.0;
        at -= v.attack;
        // With a decay of 0 this test fails, so the division is never reached and the level goes
        // straight to sustain.
        if (at < v.decay) return 1.0 - (1.0 - v.sustain) * (at / v.decay);
        return double(v.sustain);
    };
    if (t < held) return adsr(t);
    // The release starts from the level reached, even in mid-attack: attack 0.1 held for 0.05
    // starts at 0.5, and halfway through the release gives 0.5 * 0.25 = 0.125.
    level = adsr(held);
    double r = t - held;
    if (v.release <= 0 || r >= v.release) return 0.0;
    // An exponential-looking tail that still reaches zero at the end of the release.
    double x = 1.0 - r / v.release;
    return level * x * x;
}

// Adds one voice held for `held` seconds at `frequency` (<= 0: its own), starting at sample `start`.
void addVoice(std::vector<float>& out, const VoiceDef& v, size_t start, double held, double frequency,
              double gain, uint32_t seed, int sr) {
    size_t count = size_t((held + v.release) * sr);
    if (out.size() < start + count) out.resize(start + count, 0.0f);
    double f0 = frequency > 0 ? frequency : v.frequency;
    // A played note moves the sweep's end by the same ratio as its start: 440 to 220 played at 880
    // ends at 440. The -1 tells sweep() to hold the pitch.
    double f1 =
        v.frequencyEnd > 0 ? (frequency > 0 ? v.frequencyEnd * frequency / v.frequency : v.frequencyEnd) : -1;
    double sweepTime = held > 0 ? held : 1e-3;
    Noise noise(seed);
    Svf filter;
    double phase = 0, modPhase = 0;
    double x = 0, f = f0, dt = 0;
    // Pitch, sweeps and filter tuning change slowly: they are updated every few samples (control rate).
    constexpr size_t kControlStep = 16;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / sr;
        // Sample 0 enters this block, so the pitch step and the filter are set before their first
        // use.
        if (i % kControlStep == 0) {
            x = std::min(1.0, t / sweepTime);
            f = sweep(f0, f1, x, v.linearSweep);
            if (v.vibratoDepth > 0)
                f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
            // With the step capped at half a cycle, the single subtraction that wraps phase below
            // is enough.
            dt = std::min(0.5, f / sr);
            if (v.filter != FilterType::None)
                filter.tune(
                    v.cutoffEnd > 0 ? v.cutoff * std::pow(double(v.cutoffEnd) / v.cutoff, x) : v.cutoff, v.q,
                    sr);
        }
        double s = 0;
        switch (v.wave) {
            case Wave::Sine: {
                double index = v.fmIndexEnd >= 0 ? v.fmIndex + (v.fmIndexEnd - v.fmIndex) * x : v.fmIndex;
                s = std::sin(kTwoPi * phase + (v.fmRatio > 0 ? index * std::sin(kTwoPi * modPhase) : 0.0));
                break;
            }
            case Wave::Saw: s = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                s += polyBlep(phase, dt);
                // The falling edge is at phase == duty; the shift moves it to 0, where polyBlep
                // expects a jump, and the added 1 keeps fmod's argument from going negative.
                s -= polyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                break;
            }
            // Naive is fine here: a triangle's overtones fall off fast enough not to alias audibly.
            case Wave::Triangle: s = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Noise: s = noise.next(); break;
            case Wave::Crackle: {
                // The chance of a click in one sample: a density of 441 per second at 44100 gives
                // 0.01.
                double p = v.density / sr;
                s = noise.unit() < p ? noise.next() * 2.0 : 0.0;
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        modPhase += f * v.fmRatio / sr;
        // The modulator's step is not capped and may span several cycles, hence floor rather than
        // one subtraction.
        if (modPhase >= 1.0) modPhase -= std::floor(modPhase);
        if (v.filter != FilterType::None) s = filter.process(s, v.filter);
        // Dividing by the curve's value at 1 keeps a full-scale input at full scale whatever the
        // drive.
        if (v.drive > 0) s = std::tanh(s * (1.0 + v.drive)) / std::tanh(1.0 + v.drive);
        double amp = envelope(v, t, held) * v.gain * gain;
        if (v.tremoloDepth > 0)
            amp *= 1.0 - v.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * v.tremoloRate * t));
        out[start + i] += float(s * amp);
    }
}

}  // namespace

PcmBuffer render(const SoundDefinition& def, uint32_t seed, int sr) {
    PcmBuffer pcm;
    pcm.sampleRate = sr;
    pcm.loop = def.loop;
    auto& out = pcm.samples;
    uint32_t voiceSeed = seed * 2654435761u + 1;
    for (const auto& v : def.layers)
        addVoice(out, v, size_t(v.delay * sr), v.duration, -1, 1.0, voiceSeed++, sr);
    const double spb = def.secondsPerBeat();
    const double song = def.songBeats();
    for (const auto& t : def.tracks) {
        // A track without length would never advance `pass`, and the loop below would not end.
        if (t.length <= 0) continue;
        for (double pass = 0; pass < song; pass += t.length)
            for (const auto& n : t.notes) {
                // Notes must be sorted by beat, since the first one past the end stops the pass.
                // In a 6-beat song, a 4-beat track's second pass drops its note at beat 2.
                if (pass + n.beat >= song) break;
                double held = t.instrument.oneShot ? t.instrument.duration : n.beats * t.legato * spb;
                size_t start = size_t((pass + n.beat) * spb * sr);
                if (n.frequencies.empty())
                    addVoice(out, t.instrument, start, held, -1, t.gain, voiceSeed++, sr);
                for (float f : n.frequencies)
                    addVoice(out, t.instrument, start, held, f, t.gain, voiceSeed++, sr);
            }
    }
    if (def.loop) {
        // Tails that ring past the end of the loop sound at its start, as they would when it repeats.
        size_t length = size_t(def.duration() * sr);
        // Sources lie at or past `length` and targets before it, so no folded sample is read
        // again. With length 100, sample 250 lands on 50.
        for (size_t i = length; i < out.size(); ++i) out[i % std::max<size_t>(length, 1)] += out[i];
        // Also pads with silence when the voices end before the loop does.
        out.resize(length);
    }
    // A gentle high-pass (about 20 Hz) takes out the offset that decaying one-sided waves leave; a loop
    // runs it once to settle so the seam stays clean.
    const double r = 1.0 - kTwoPi * 20.0 / sr;
    double xPrev = 0, yPrev = 0;
    // Pass 0 only builds up the filter state; pass 1 then starts with the loop's last sample as
    // its predecessor and writes the result.
    for (int pass = def.loop ? 0 : 1; pass < 2; ++pass)
        for (float& s : out) {
            double y = s - xPrev + r * yPrev;
            xPrev = s;
            yPrev = y;
            if (pass == 1) s = float(y);
        }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // Silence has no peak to divide by and stays as it is.
    if (peak > 0)
        for (float& s : out) s *= def.peak / peak;
    return pcm;
}

bool writeWav(const PcmBuffer& pcm, const std::filesystem::path& file) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(pcm.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(pcm.sampleRate));
    u32(uint32_t(pcm.sampleRate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Clamping first keeps the scaled value within 16 bits; 1.0 becomes 32767 and -1.0 becomes
    // -32767.
    for (float s : pcm.samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return bool(f);
}

}  // namespace engine::audio
