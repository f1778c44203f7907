/*
 * Holds the one definition of the flag that its users share.
 */
#include "game/core/CommonLib_ToastandDialog.h"

namespace game {

bool CommonLib_ToastandDialog::isShowingDialogConfirm = false;

}  // namespace game
