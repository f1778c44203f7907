#pragma once
// ReplayProbe: a small behaviour for determinism checks of whole runs (record, replay, seeds). Each touch
// that begins leaves a marker where it landed (the oldest of them destroyed when there are too many),
// tinted by the engine's Random, and stores the running
// counts in the progress store; markers drift by seeded random steps every frame; a bound call `click`
// (a button's onClick) counts clicks. Nothing in it reads the clock, so a run's stored values and pixels
// depend only on the seed and the input.
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace tools {

class ReplayProbe final : public engine::Behaviour {
public:
    // The store file the counts go to (in the data folder).
    std::string file = "probe.kvf";
    // The marker's look; none: the markers are plain objects (counts still run).
    engine::Ref<engine::Sprite> marker;
    // World units a marker drifts at most per frame.
    float drift = 0.02f;
    // Markers kept at most; the oldest goes when a tap makes one more.
    int maxMarkers = 10;
    // A page fetched on the first frame; the frame it comes back on and its status are stored
    // ("webFrame", "webCode"; 0 for a network error). Empty: none.
    std::string url;

    // Counts one click and stores it ("clicks").
    void click();
    void start() override;
    void update() override;
    static void describe(engine::TypeInfo<ReplayProbe>& t);

private:
    std::vector<engine::Ref<engine::GameObject>> markers_;
    int taps_ = 0;
    int clicks_ = 0;
    int sum_ = 0;
    std::optional<engine::WebRequest> request_;
};

// Registers the tools' component types for content (the emberloft program and tests call it).
void registerToolTypes();

}  // namespace tools
