#pragma once
// Small shared helpers: the impact force of contact handlers, the store links (an app's store page by
// platform, the developer's page) with the two buttons that open them, and the flag that tells the
// back-key exit prompt that a rating or ranking dialog is open.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/platform/App.h"

namespace game {

class Sevice : public engine::Behaviour {
public:
    // How hard a contact hit: the sum of the normal impulses of all its contact points (N·s).
    static float ImpactForce(const engine::Collision2D& collision) { return collision.impactForce(); }

    // A rating or ranking dialog is open: the exit prompt leaves the back key alone. False at launch.
    static bool isDialogRateShow;
    // The game's number in the phone store of the other platform ("links.iosAppId"; empty in this build).
    static std::string ios_AppID();

    // The store link of an app (`packageName`, or the game's own package when empty) for the current
    // platform: the store app's link when `native`, else the web store's page. Other platforms get the
    // developer's page. The package is escaped: it may come from the promoted-apps list.
    static std::string GetAppLink(const std::string& packageName, bool native);
    static std::string GetAppLink(engine::Platform platform, const std::string& packageName, bool native);
    // The developer's list of apps for the current platform.
    static std::string MoreGameLink(engine::Platform platform);
    // Hands a link to the operating system; an empty link is not opened. True when it was handed over.
    static bool OpenLink(const std::string& url);

    // Buttons: the game's own store page (store app link); the developer's page.
    void RateIt();
    void MoreGameClick();

    static void describe(engine::TypeInfo<Sevice>& t) {
        t.method("RateIt", &Sevice::RateIt).method("MoreGameClick", &Sevice::MoreGameClick);
    }
};

}  // namespace game
