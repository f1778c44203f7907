#pragma once
// The UI subsystem: routes touches at the start of each frame, after the input subsystem sampled them.
#include "engine/object/Subsystem.h"

namespace engine::ui {

class UiSubsystem final : public Subsystem {
public:
    const char* name() const override { return "ui"; }
    void beginFrame() override;
};

}  // namespace engine::ui
