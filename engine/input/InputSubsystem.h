#pragma once
// The input subsystem: samples the queued touches, keys and text once a frame, before update.
#include "engine/object/Subsystem.h"

namespace engine {

class InputSubsystem final : public Subsystem {
public:
    const char* name() const override { return "input"; }
    void beginFrame() override;
    // Going to the background drops held touches (Canceled) and keys.
    void applicationPause(bool paused) override;
};

}  // namespace engine
