#pragma once
// Scene buttons that open the platform-service dialogs (they are templates, not scene objects, so a button
// binds to this component instead): the rating dialog, the ranking dialog and the promoted-apps dialog.
//   {"call": "ServiceDialogs.ShowRanking", "target": "/Hub"}
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ServiceDialogs : public engine::Behaviour {
public:
    // Offers the rating dialog (nothing once the player has rated: a toast thanks them instead).
    void ShowRating();
    void ShowRanking();
    void ShowApps();

    static void describe(engine::TypeInfo<ServiceDialogs>& t) {
        t.method("ShowRating", &ServiceDialogs::ShowRating)
            .method("ShowRanking", &ServiceDialogs::ShowRanking)
            .method("ShowApps", &ServiceDialogs::ShowApps);
    }
};

}  // namespace game
