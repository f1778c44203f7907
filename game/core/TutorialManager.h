#pragma once
// A tutorial bubble: SetText types its hint over 2 s; Close removes it, but only once it has been up for
// 1 s, so the tap that opened a screen does not close the hint at once.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class TutorialManager : public engine::Behaviour {
public:
    engine::Ref<engine::Component> text;  // a text

    static constexpr float kTypeSeconds = 2;
    static constexpr double kClosableAfter = 1;

    void SetText(const std::string& txt);
    void Close();
    bool canClose() const { return canClose_; }

    void start() override { startCoroutine(armClose()); }

    static void describe(engine::TypeInfo<TutorialManager>& t) {
        t.field("text", &TutorialManager::text);
        t.method("SetText", &TutorialManager::SetText).method("Close", &TutorialManager::Close);
    }

private:
    engine::Routine armClose();
    bool canClose_ = false;
};

}  // namespace game
