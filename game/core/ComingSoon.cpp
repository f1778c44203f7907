/*
 * Translates twice, the feature's name first and then the sentence that takes it in, and shows the
 * result as a toast.
 */
#include "game/core/ComingSoon.h"

#include "game/core/DialogConfirm.h"
#include "game/core/Texts.h"

namespace game {

std::string ComingSoon::text(const std::string& feature) {
    return tr("toast.coming_soon", tr("feature." + feature));
}

engine::GameObject* ComingSoon::show(const std::string& feature) { return Toast::show(text(feature), 2); }

}  // namespace game
