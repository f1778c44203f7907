#pragma once
// Lifetime: destroys its object `seconds` of scaled time after its first frame. Copies (slice pieces,
// instantiated clones) start their own count, so debris of a short-lived thing is short-lived too.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine::kits {

class Lifetime : public Behaviour {
public:
    float seconds = 2;  // from the first frame; 0 or less: removed at the end of its first frame

    void start() override;

    static void describe(TypeInfo<Lifetime>& t) { t.field("seconds", &Lifetime::seconds); }
};

}  // namespace engine::kits
