#include "engine/storage/StorageSubsystem.h"

#include "engine/storage/SaveStore.h"
#include "engine/storage/Settings.h"

namespace engine {

void StorageSubsystem::applicationPause(bool paused) {
    // A phone may kill a paused app without another word: what was set must be on disk now.
    if (paused) Settings::flush();
}

void StorageSubsystem::shutdown() { Settings::flush(); }

// Subsystems go after the scenes, so changes made while the last objects were destroyed are kept too.
StorageSubsystem::~StorageSubsystem() {
    Settings::close();
    SaveStore::closeAll();
}

}  // namespace engine
