#include "engine/platform/PlatformOverlay.h"

#include <memory>

#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/PlatformSubsystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

class PlatformOverlay : public Drawable, public Subsystem {
public:
    PlatformOverlay() {
        Drawable::add(this);
        Input::setInterceptor([] { intercept(); });
    }
    ~PlatformOverlay() override {
        Input::setInterceptor({});
        Drawable::remove(this);
    }
    const char* name() const override { return "platform overlay"; }
    // Above every UI layer.
    int drawLayer() const override { return 1000; }
    int drawOrder() const override { return 0; }
    bool isScreenSpace() const override { return true; }
    void draw(Renderer& r, const Camera*) override {
        if (Screen::isCaptureFrame()) return;
        auto& s = PlatformSubsystem::services();
        s.adNetwork().draw(r);
        s.gameServices().draw(r);
    }

private:
    // Runs when input is sampled, before the UI and the game read it.
    static void intercept() {
        auto& s = PlatformSubsystem::services();
        GameServices& games = s.gameServices();
        AdNetwork& ads = s.adNetwork();
        // Taps that begin now go to an open screen first, then to the ads (a video, a banner); what they
        // take the game never sees, to the touch's end. Touches already held go on to the game.
        int n = Input::touchCount();
        Touch began[8];
        int count = 0;
        for (int i = 0; i < n && count < 8; ++i)
            if (Touch t = Input::touch(i); t.phase == TouchPhase::Began) began[count++] = t;
        for (int i = 0; i < count; ++i) {
            bool taken = true;  // an open game-services screen is modal: every tap is its own
            if (games.isShowingScreen()) games.handleTap(began[i].position);
            else taken = ads.handleTap(began[i].position);
            if (taken) Input::swallowTouch(began[i].fingerId);
        }
        if (Input::keyDown(Key::Back)) {
            if (games.handleBack() || ads.isShowingFullScreen()) Input::swallowKey(Key::Back);
        }
    }
};

}  // namespace

void installPlatformOverlay() {
    if (!Engine::exists() || Engine::current().subsystem<PlatformOverlay>()) return;
    Engine::current().addSubsystem(std::make_unique<PlatformOverlay>());
}

}  // namespace engine
