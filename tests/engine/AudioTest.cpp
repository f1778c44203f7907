// Sound by name: the real sound definitions, the silent recorder used headless, the mixer and mute.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "AllocationCounter.h"
#include "app/DebugKeys.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/ContentLoader.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"

using engine::AudioManager;
using engine::AudioSubsystem;
using engine::Log;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
namespace fs = std::filesystem;
namespace audio = engine::audio;

namespace {

// Every sound the game asks for by name.
const char* const kGameSounds[] = {
    "Game Music BG",  "Win",
    "tada",           "levelup2",
    "sheep",          "sheep die",
    "human die",      "blade",
    "fire",           "explosion",
    "cannon shot",    "cannon air shot",
    "wood collision", "stone collision",
    "woodhit",        "metalhit",
    "stonehit",       "glasshit",
    "hammer1",        "hammer2",
};

struct Stats {
    float peak = 0;
    double rms = 0;
    bool finite = true;
};

Stats measure(const audio::PcmBuffer& pcm) {
    Stats s;
    double sum = 0;
    for (float x : pcm.samples) {
        if (!std::isfinite(x)) s.finite = false;
        s.peak = std::max(s.peak, std::abs(x));
        sum += double(x) * x;
    }
    s.rms = pcm.samples.empty() ? 0 : std::sqrt(sum / double(pcm.samples.size()));
    return s;
}

std::shared_ptr<audio::PcmBuffer> tone(float seconds, bool loop, float level = 0.5f) {
    auto pcm = std::make_shared<audio::PcmBuffer>();
    pcm->samples.assign(size_t(seconds * 1000), level);
    pcm->sampleRate = 1000;
    pcm->loop = loop;
    return pcm;
}

}  // namespace

// Renders every sound the game uses; EMBERLOFT_SOUND_DUMP=<folder> keeps them as WAV files for listening.
TEST(Audio, EveryGameSoundHasADefinitionThatIsAudibleAndDoesNotClip) {
    Harness h;
    auto* sounds = AudioSubsystem::current();
    ASSERT_NE(sounds, nullptr);
    const char* dump = std::getenv("EMBERLOFT_SOUND_DUMP");
    for (const char* name : kGameSounds) EXPECT_NE(sounds->definition(name), nullptr) << name;
    for (const auto& name : sounds->soundNames()) {
        SCOPED_TRACE(name);
        const auto* def = sounds->definition(name);
        ASSERT_NE(def, nullptr);
        auto pcm = sounds->samples(name);
        ASSERT_NE(pcm, nullptr);
        Stats s = measure(*pcm);
        EXPECT_TRUE(s.finite);
        EXPECT_GT(s.peak, 0.3f);
        EXPECT_LT(s.peak, 0.9f);
        EXPECT_GT(s.rms, 0.01);
        EXPECT_NEAR(pcm->seconds(), def->duration(), 0.01);
        if (def->loop) EXPECT_GT(pcm->seconds(), 8.0);
        else EXPECT_LT(pcm->seconds(), 4.0);
        if (dump) audio::writeWav(*pcm, fs::path(dump) / (name + ".wav"));
    }
    EXPECT_TRUE(sounds->definition("Game Music BG")->loop);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST(Audio, TheSilentOutputRecordsPlaysAndStopsAndKeepsTheirLength) {
    HarnessOptions o;
    o.frameTime = 0.05;  // a minute of play in few frames
    Harness h(o);
    const double explosion = AudioSubsystem::current()->definition("explosion")->duration();
    AudioManager::play("Game Music BG");
    AudioManager::play("explosion");
    AudioManager::play("explosion");
    EXPECT_TRUE(AudioManager::isPlaying("explosion"));
    EXPECT_FALSE(AudioManager::isPlaying("Win"));

    h.runFor(explosion - 0.1);
    EXPECT_TRUE(AudioManager::isPlaying("explosion"));
    // The game's pause slows the world, not the speakers.
    engine::Time::setTimeScale(0.1f);
    h.runFor(0.2);
    EXPECT_FALSE(AudioManager::isPlaying("explosion"));
    EXPECT_TRUE(AudioManager::isPlaying("Game Music BG"));

    h.runFor(60);
    EXPECT_TRUE(AudioManager::isPlaying("Game Music BG"));  // music loops until stopped
    AudioManager::play("sheep");
    AudioManager::play("sheep");
    AudioManager::stop("sheep");
    EXPECT_FALSE(AudioManager::isPlaying("sheep"));  // every instance
    AudioManager::stop("Game Music BG");
    AudioManager::stop("Game Music BG");  // nothing playing: still a recorded request
    EXPECT_FALSE(AudioManager::isPlaying("Game Music BG"));
    const std::vector<std::string> expected = {"play:Game Music BG", "play:explosion",    "play:explosion",
                                               "play:sheep",         "play:sheep",        "stop:sheep",
                                               "stop:Game Music BG", "stop:Game Music BG"};
    EXPECT_EQ(AudioManager::history(), expected);
    AudioManager::clearHistory();
    EXPECT_TRUE(AudioManager::history().empty());
}

TEST(Audio, AnUnknownSoundIsLoggedOnceAndSkipped) {
    Harness h;
    for (int i = 0; i < 3; ++i) {
        AudioManager::play("no such sound");
        h.runFrames(1);
    }
    AudioManager::stop("no such sound");
    EXPECT_FALSE(AudioManager::isPlaying("no such sound"));
    EXPECT_EQ(Log::count("audio: unknown sound \"no such sound\"", engine::LogLevel::Warning), 1);
    EXPECT_TRUE(AudioManager::history().empty());
    AudioManager::play("Win");
    h.runFrames(1);
    EXPECT_EQ(AudioManager::history(), std::vector<std::string>{"play:Win"});
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST(Audio, BrokenDefinitionsAreLoggedWithTheirFileAndSkipped) {
    const fs::path content = fs::temp_directory_path() / ("emberloft-sounds-" + std::to_string(::getpid()));
    fs::create_directories(content / "sounds");
    const std::pair<const char*, const char*> files[] = {
        {"good", R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1}]})"},
        {"not json", "{ oops"},
        {"bad wave", R"({"layers": [{"wave": "kazoo"}]})"},
        {"bad note", R"({"tracks": [{"instrument": {}, "notes": "H4:1"}]})"},
        {"no length", R"({"tracks": [{"instrument": {}, "notes": "C4:0"}]})"},
        {"empty", R"({"peak": 0.5})"},
        {"out of range", R"({"layers": [{"freq": -5}]})"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(content / "sounds" / (std::string(name) + ".json")) << text;
    {
        HarnessOptions o;
        o.contentDir = content;
        Harness h(o);
        for (const auto& [name, text] : files) AudioManager::play(name);
        EXPECT_EQ(AudioManager::history(), std::vector<std::string>{"play:good"});
        EXPECT_EQ(Log::count("is skipped", engine::LogLevel::Error), int(std::size(files)) - 1);
        EXPECT_TRUE(Log::contains("bad wave.json: layers[0]: unknown \"wave\""));
        EXPECT_TRUE(Log::contains("bad note.json: tracks[0]: note \"H4:1\""));
        h.runFrames(2);
    }
    fs::remove_all(content);
}

TEST(Audio, MuteIsKeptInTheSettingsStore) {
    const fs::path dir = fs::temp_directory_path() / ("emberloft-mute-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    HarnessOptions o;
    o.dataDir = dir;
    {
        Harness h(o);
        EXPECT_FALSE(AudioManager::isMuted());
        AudioManager::toggleMute();
        EXPECT_TRUE(AudioManager::isMuted());
        EXPECT_EQ(engine::Settings::getInt(AudioSubsystem::kMutedKey), 1);
        AudioManager::play("Win");  // muted sounds still play (silently) and are recorded
        EXPECT_EQ(AudioManager::history(), std::vector<std::string>{"play:Win"});
    }
    {
        Harness h(o);
        app::installDebugKeys(h.engine());
        EXPECT_TRUE(AudioManager::isMuted());
        // The M key flips it, once per press.
        engine::Input::keyPress(engine::Key::M);
        h.runFrames(3);
        EXPECT_FALSE(AudioManager::isMuted());
        engine::Input::keyRelease(engine::Key::M);
        h.runFrames(1);
        engine::Input::keyPress(engine::Key::M);
        h.runFrames(1);
        EXPECT_TRUE(AudioManager::isMuted());
        AudioManager::setMuted(false);
    }
    Harness h(o);
    EXPECT_FALSE(AudioManager::isMuted());
    fs::remove_all(dir);
}

TEST(AudioMixer, MixesLoopsStopsAndMutes) {
    audio::AudioMixer mixer;
    std::vector<float> out(2 * 100);
    mixer.start("a", tone(0.05f, false, 0.25f));  // 50 samples
    mixer.start("a", tone(0.05f, false, 0.25f));
    mixer.start("m", tone(0.03f, true, 0.125f));  // 30 samples, looping
    mixer.mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.625f);
    EXPECT_FLOAT_EQ(out[1], 0.625f);
    EXPECT_FLOAT_EQ(out[2 * 60], 0.125f);  // the one-shots ended, the loop goes on
    EXPECT_FALSE(mixer.isPlaying("a"));
    EXPECT_TRUE(mixer.isPlaying("m"));

    mixer.setMuted(true);
    mixer.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_TRUE(mixer.isPlaying("m"));
    mixer.setMuted(false);
    mixer.stop("m");
    EXPECT_EQ(mixer.voiceCount(), 0u);

    // A crowd of loud voices is limited softly, never past full scale.
    for (int i = 0; i < 40; ++i) mixer.start("x", tone(1, false, 0.9f));
    EXPECT_EQ(mixer.voiceCount(), audio::AudioMixer::kMaxVoices);
    mixer.mix(out.data(), 10);
    EXPECT_LE(out[0], 1.0f);
    EXPECT_GT(out[0], 0.9f);
}

// The audio thread only marks a finished voice; its samples go when the main thread reclaims, and mixing
// itself never touches the heap.
TEST(AudioMixer, FinishedVoicesAreReleasedByTheMainThreadAndMixingNeverAllocates) {
    audio::AudioMixer mixer;
    std::vector<float> out(2 * 100);
    std::weak_ptr<audio::PcmBuffer> hit = [&] {
        auto pcm = tone(0.05f, false);  // the mixer holds the only reference
        mixer.start("hit", pcm);
        return std::weak_ptr<audio::PcmBuffer>(pcm);
    }();
    mixer.start("music", tone(0.03f, true));
    long allocations = 0, frees = 0;
    {
        engine::testing::AllocationCounter counter;
        for (int i = 0; i < 3; ++i) mixer.mix(out.data(), 100);  // "hit" ends in the first block
        allocations = counter.allocations();
        frees = counter.frees();
    }
    EXPECT_FALSE(mixer.isPlaying("hit"));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_EQ(mixer.slotsInUse(), 2u);
    EXPECT_FALSE(hit.expired());
    mixer.reclaim();
    EXPECT_TRUE(hit.expired());
    EXPECT_EQ(mixer.slotsInUse(), 1u);
    EXPECT_TRUE(mixer.isPlaying("music"));
    // Only the sanitized build counts allocations; elsewhere the heap half of this test is reported as
    // skipped rather than passing unseen.
    if (!engine::testing::AllocationCounter::available())
        GTEST_SKIP() << "the heap check needs the sanitized build's allocation counter";
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(frees, 0);
}

// "p12" and the like. Built by appending: GCC 12's -O3 warns falsely (-Wrestrict) on "p" + std::to_string(i).
std::string numbered(const char* prefix, size_t i) {
    std::string name = prefix;
    name.append(std::to_string(i));
    return name;
}

// A burst of plays never outgrows the table and never loses the newest play: it takes the place of the
// oldest one-shot. Only a table full of loops turns a play away, with one log line for the whole burst.
TEST(AudioMixer, PlaysIntoAFullTableReplaceTheOldestOneShot) {
    audio::AudioMixer mixer;
    std::vector<float> out(2 * 8);
    for (int i = 0; i < 300; ++i) {
        std::string name = numbered("p", size_t(i));
        mixer.start(name, tone(0.05f, false));  // 50 samples; a few blocks of 8 in between, many still sound
        ASSERT_TRUE(mixer.isPlaying(name)) << name;
        ASSERT_LE(mixer.slotsInUse(), audio::AudioMixer::kMaxVoices);
        if (i % 3 == 0) mixer.mix(out.data(), 8);
    }

    audio::AudioMixer full;
    for (size_t i = 0; i <= audio::AudioMixer::kMaxVoices; ++i) full.start(numbered("s", i), tone(1, false));
    EXPECT_FALSE(full.isPlaying("s0"));  // the oldest gave way
    EXPECT_TRUE(full.isPlaying("s1"));
    EXPECT_TRUE(full.isPlaying(numbered("s", audio::AudioMixer::kMaxVoices)));

    Log::clear();
    audio::AudioMixer loops;
    for (size_t i = 0; i < audio::AudioMixer::kMaxVoices; ++i)
        loops.start(numbered("loop", i), tone(1, true));
    for (int i = 0; i < 5; ++i) loops.start("late", tone(0.05f, false));
    EXPECT_FALSE(loops.isPlaying("late"));
    EXPECT_EQ(Log::count("\"late\" is not played"), 1);
    EXPECT_TRUE(loops.isPlaying("loop0"));  // music is never cut for a one-shot
    loops.stop("loop3");
    loops.start("late", tone(0.05f, false));
    EXPECT_TRUE(loops.isPlaying("late"));
}

// The window's output path, on SDL's dummy driver: voices start, are reported playing, and stop.
TEST(AudioSdlOutput, PlaysAndStopsThroughTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto output = audio::openSdlAudioOutput();
    if (!output) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_TRUE(output->needsSamples());
    output->start("music", INFINITY, tone(2, true));
    output->start("hit", 0.05, tone(0.05f, false));
    EXPECT_TRUE(output->isPlaying("music"));
    // The device's thread mixes: the short one ends by itself, the loop goes on.
    for (int i = 0; i < 100 && output->isPlaying("hit"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(output->isPlaying("hit"));
    EXPECT_TRUE(output->isPlaying("music"));
    output->setMuted(true);
    output->stop("music");
    EXPECT_FALSE(output->isPlaying("music"));
    output.reset();
    ::unsetenv("SDL_AUDIODRIVER");
}

// A window's device opens on a worker, off the way to the first frame. A sound started before it is open
// waits in the mixer and plays through once it is; a driver that does not open leaves the silent output
// in its place at the next frame (one warning), so plays still end after their length instead of waiting
// forever on a mixer nobody drains.
TEST(AudioSdlOutput, TheDeviceOpensOnAWorkerAndAFailedOneFallsBackToSilence) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto output = audio::openSdlAudioOutputInBackground();
        output->start("hit", 0.05, tone(0.05f, false));
        EXPECT_TRUE(output->isPlaying("hit"));
        for (int i = 0; i < 150 && output->isPlaying("hit"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!output->failure().empty()) GTEST_SKIP() << "no SDL audio driver here: " << output->failure();
        EXPECT_FALSE(output->isPlaying("hit"));
    }

    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Harness h;
    Log::clear();
    {
        AudioSubsystem windowed(false);
        for (int i = 0; i < 150 && Log::count("playing silently") == 0; ++i) {
            windowed.beginFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Log::count("playing silently"), 1);
        windowed.play("click");
        EXPECT_TRUE(windowed.isPlaying("click"));
        h.runFor(windowed.definition("click")->duration() + 0.1);
        windowed.beginFrame();
        EXPECT_FALSE(windowed.isPlaying("click"));
        EXPECT_EQ(Log::count("playing silently"), 1);
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

// A window's sounds are synthesized on a worker: plays made before their samples are ready still sound
// (they start once the samples are in), a stop before that cancels the play, and the samples are the ones
// the main thread would have made.
TEST(AudioSdlOutput, SoundsPlayedBeforeTheWorkerHasThemStartWhenReady) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio::openSdlAudioOutput()) GTEST_SKIP() << "no SDL audio driver here";
    Harness h;
    const audio::SoundDefinition explosion = *AudioSubsystem::current()->definition("explosion");
    {
        AudioSubsystem windowed(false);
        windowed.play("Game Music BG");
        windowed.play("tada");
        windowed.stop("tada");
        EXPECT_TRUE(windowed.isPlaying("Game Music BG"));
        EXPECT_FALSE(windowed.isPlaying("tada"));
        auto pcm = windowed.samples("explosion");
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->samples,
                  audio::render(explosion, uint32_t(std::hash<std::string>{}("explosion"))).samples);
        for (int i = 0; i < 200 && !windowed.samples("Game Music BG"); ++i) windowed.beginFrame();
        windowed.beginFrame();
        EXPECT_TRUE(windowed.isPlaying("Game Music BG"));
        EXPECT_FALSE(windowed.isPlaying("tada"));
        EXPECT_EQ(windowed.history(),
                  (std::vector<std::string>{"play:Game Music BG", "play:tada", "stop:tada"}));
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

namespace {
// Rising zero crossings per second over the middle half of the buffer.
double pitchOf(const audio::PcmBuffer& pcm) {
    size_t from = pcm.samples.size() / 4, to = 3 * pcm.samples.size() / 4;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++crossings;
    return crossings / (double(to - from) / pcm.sampleRate);
}
}  // namespace

TEST(Synthesizer, WavesNotesAndLengthsComeOutAsWritten) {
    EXPECT_NEAR(audio::noteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(audio::noteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(audio::noteFrequency("Bb3"), 233.08f, 0.01f);
    EXPECT_NEAR(audio::noteFrequency("F#5"), 739.99f, 0.01f);
    for (const char* bad : {"H4", "C", "C#", "c4", "C10"}) EXPECT_LT(audio::noteFrequency(bad), 0) << bad;

    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        audio::SoundDefinition def;
        std::string error;
        auto doc = nlohmann::json::parse(std::string(R"({"layers": [{"wave": ")") + wave +
                                         R"(", "freq": 330, "duration": 1, "release": 0}]})");
        ASSERT_TRUE(audio::parseSoundDefinition(doc, def, error)) << error;
        auto pcm = audio::render(def, 1);
        EXPECT_NEAR(pcm.seconds(), 1.0, 0.001);
        EXPECT_NEAR(pitchOf(pcm), 330.0, 330.0 * 0.02);
    }

    // A track: notes at the tempo, repeated to the song length; a loop is exactly its beats long.
    audio::SoundDefinition song;
    std::string error;
    ASSERT_TRUE(audio::parseSoundDefinition(nlohmann::json::parse(R"({"tempo": 120, "beats": 8, "loop": true,
        "tracks": [{"instrument": {"wave": "sine", "release": 0.05}, "legato": 1, "notes": "A4:1 -:1"}]})"),
                                            song, error))
        << error;
    EXPECT_DOUBLE_EQ(song.duration(), 4.0);
    auto pcm = audio::render(song, 1);
    EXPECT_EQ(pcm.samples.size(), size_t(4 * audio::kSampleRate));
    auto levelAt = [&](double seconds) {
        size_t at = size_t(seconds * pcm.sampleRate);
        float peak = 0;
        for (size_t i = at; i < at + 441; ++i) peak = std::max(peak, std::abs(pcm.samples[i]));
        return peak;
    };
    for (double beatStart : {0.0, 1.0, 2.0, 3.0}) EXPECT_GT(levelAt(beatStart + 0.2), 0.3f) << beatStart;
    for (double restStart : {0.5, 1.5, 2.5, 3.5}) EXPECT_LT(levelAt(restStart + 0.2), 0.01f) << restStart;
}

TEST(Audio, WithoutAnEngineCallsDoNothing) {
    ASSERT_EQ(AudioSubsystem::current(), nullptr);
    AudioManager::play("Win");
    AudioManager::stop("Win");
    AudioManager::toggleMute();
    EXPECT_FALSE(AudioManager::isPlaying("Win"));
    EXPECT_FALSE(AudioManager::isMuted());
    EXPECT_TRUE(AudioManager::history().empty());
}
