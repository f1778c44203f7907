/*
 * Forwards sound requests by name to the current audio subsystem, looked up again on each call.
 * With no subsystem, commands do nothing, queries answer false and the history is empty, so
 * callers need no check of their own.
 */
#include "engine/audio/AudioManager.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// history() returns a reference, so the empty answer has to be an object that outlives the call.
const std::vector<std::string> kNoHistory;
}

void AudioManager::play(const std::string& name) {
    if (auto* a = AudioSubsystem::current()) a->play(name);
}
void AudioManager::stop(const std::string& name) {
    if (auto* a = AudioSubsystem::current()) a->stop(name);
}
bool AudioManager::isPlaying(const std::string& name) {
    auto* a = AudioSubsystem::current();
    return a && a->isPlaying(name);
}
void AudioManager::setMuted(bool muted) {
    if (auto* a = AudioSubsystem::current()) a->setMuted(muted);
}
bool AudioManager::isMuted() {
    auto* a = AudioSubsystem::current();
    return a && a->isMuted();
}
void AudioManager::toggleMute() {
    if (auto* a = AudioSubsystem::current()) a->toggleMute();
}
const std::vector<std::string>& AudioManager::history() {
    auto* a = AudioSubsystem::current();
    return a ? a->history() : kNoHistory;
}
void AudioManager::clearHistory() {
    if (auto* a = AudioSubsystem::current()) a->clearHistory();
}

}  // namespace engine
