#pragma once
// Hears the answer of a confirm dialog. The dialog keeps the listener alive until it is gone.
namespace game {

class DialogConfirmListener {
public:
    virtual ~DialogConfirmListener() = default;
    virtual void onOk() = 0;
    virtual void OnNo() = 0;
};

}  // namespace game
