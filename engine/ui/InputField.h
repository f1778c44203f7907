#pragma once
// InputField: an editable line of text. A tap gives it the keyboard focus; typed text is appended (up to
// characterLimit characters, 0 = no limit), Backspace removes the last character, Enter or a tap
// elsewhere ends the edit. The text is shown in `textComponent` as written (no rich text) with a
// blinking caret while focused; `placeholder` shows while the text is empty.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Text;
class Graphic;

class InputField final : public Behaviour, public PointerHandler, public TextHolder {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    bool interactable = true;
    // Seconds per caret blink phase (on, then off).
    float caretBlinkRate = 0.5f;
    // Called with the text when it changed / when an edit ended (a call without a fixed argument gets it).
    std::vector<BoundCall> onValueChanged;
    std::vector<BoundCall> onEndEdit;

    const std::string& text() const override { return text_; }
    // Sets the text (cut to the limit) without ending an edit.
    void setText(std::string text) override;
    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerClick(const PointerEvent&) override;
    void onDeselect() override;

    static void describe(TypeInfo<InputField>& t);

private:
    void changed();
    void refreshDisplay();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
};

// Number of UTF-8 characters (code points) in `s`.
size_t utf8Length(const std::string& s);
// Removes the last UTF-8 character of `s` (nothing when empty).
void utf8PopBack(std::string& s);

}  // namespace engine::ui
