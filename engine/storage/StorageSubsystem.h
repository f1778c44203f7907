#pragma once
// Keeps the stores in step with the app: preferences are flushed when the app pauses and when the engine
// shuts down, and every store file is closed with the engine that opened it.
#include "engine/object/Subsystem.h"

namespace engine {

class StorageSubsystem : public Subsystem {
public:
    ~StorageSubsystem() override;
    const char* name() const override { return "storage"; }
    void applicationPause(bool paused) override;
    void shutdown() override;
};

}  // namespace engine
