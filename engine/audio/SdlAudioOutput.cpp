#include <SDL.h>

#include <atomic>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override {
        if (opener_.joinable()) opener_.join();
        if (device_) SDL_CloseAudioDevice(device_);
        if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the device on this thread; false with `problem_` set when there is none.
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem_ = std::string("audio: no sound output (") + SDL_GetError() + "); playing silently";
            return false;
        }
        initialized_ = true;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device wants.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) {
            problem_ =
                std::string("audio: cannot open the sound device (") + SDL_GetError() + "); playing silently";
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Opens the device on a worker (a sound server can take a while to answer); voices started meanwhile
    // wait in the mixer and sound from their beginning once it is open.
    void openInBackground() {
#ifdef __EMSCRIPTEN__
        // The page has no threads, and its device opens at once (the browser starts it on the first tap).
        failed_.store(!open());
        return;
#endif
        opening_.store(true);
        opener_ = std::thread([this] {
            bool ok = open();
            failed_.store(!ok);
            opening_.store(false);
            // SDL keeps per-thread state (its error text) for threads it did not start until told.
            SDL_TLSCleanup();
        });
    }

    std::string failure() override {
        if (opening_.load() || !failed_.load()) return {};
        if (opener_.joinable()) opener_.join();
        return problem_.empty() ? "audio: no sound output; playing silently" : problem_;
    }
    const std::string& problem() const { return problem_; }

    // The mixer takes its own short lock: the device lock would hold off the callback while we work here.
    void start(const std::string& name, double, std::shared_ptr<const PcmBuffer> pcm) override {
        mixer_.start(name, std::move(pcm));
    }
    void stop(const std::string& name) override { mixer_.stop(name); }
    bool isPlaying(const std::string& name) const override { return mixer_.isPlaying(name); }
    void setMuted(bool muted) override { mixer_.setMuted(muted); }
    bool needsSamples() const override { return true; }

private:
    // Runs on SDL's audio thread: mixes only, never allocates or frees.
    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioOutput*>(self)->mixer_.mix(reinterpret_cast<float*>(stream),
                                                       bytes / int(2 * sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialized_ = false;
    std::thread opener_;
    std::atomic<bool> opening_{false}, failed_{false};
    std::string problem_;  // written by the opener before failed_ is set
    AudioMixer mixer_;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudioOutput() {
    auto out = std::make_unique<SdlAudioOutput>();
    if (!out->open()) {
        Log::warning(out->problem());
        return nullptr;
    }
    return out;
}

std::unique_ptr<AudioOutput> openSdlAudioOutputInBackground() {
    auto out = std::make_unique<SdlAudioOutput>();
    out->openInBackground();
    return out;
}

}  // namespace engine::audio
