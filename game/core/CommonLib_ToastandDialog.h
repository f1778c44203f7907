#pragma once
// The confirm-dialog flag shared by the dialog kit and the back-key handlers, so the back key is not
// handled twice. Not counted: two open dialogs clear it when the first of them is destroyed.
namespace game {

class CommonLib_ToastandDialog {
public:
    // A confirm dialog is open (also set by the pause button). Process-wide, false at launch.
    static bool isShowingDialogConfirm;
};

}  // namespace game
