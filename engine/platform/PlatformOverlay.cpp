#include "engine/platform/PlatformOverlay.h"

#include <memory>

#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/PlatformSubsystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class PlatformOverlay : public Drawable, public Subsystem {
public:
    PlatformOverlay() { Drawable::add(this); }
    ~PlatformOverlay() override { Drawable::remove(this); }
    const char* name() const override { return "platform overlay"; }
    // Above every UI layer.
    int drawLayer() const override { return 1000; }
    int drawOrder() const override { return 0; }
    bool isScreenSpace() const override { return true; }
    void draw(Renderer& r, const Camera*) override {
        auto& s = PlatformSubsystem::services();
        s.adNetwork().draw(r);
        s.gameServices().draw(r);
    }
    void animate() override {
        // Taps that began this frame go to an open platform screen first.
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::touch(i);
            if (t.phase != TouchPhase::Began) continue;
            auto& s = PlatformSubsystem::services();
            if (!s.gameServices().handleTap(t.position)) s.adNetwork().handleTap(t.position);
        }
    }
};

}  // namespace

void installPlatformOverlay() {
    if (!Engine::exists() || Engine::current().subsystem<PlatformOverlay>()) return;
    Engine::current().addSubsystem(std::make_unique<PlatformOverlay>());
}

}  // namespace engine
