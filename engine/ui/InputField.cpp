/*
 * Edits a text from the frame's typed bytes while the field has focus. Focus changes go through
 * activate and deactivate, which keep the focus flag, text input and the EventSystem's selection
 * in step. Changes from code or typing end in changed, which updates the display before it calls
 * the listeners.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Counts every byte except continuation bytes (10xxxxxx), so a character stored in two bytes
// counts once.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Removes continuation bytes until the lead byte has gone too, so a three-byte character takes
// three passes.
void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

namespace {
// Cuts `s` to at most `limit` characters (0: no limit), never inside a character.
void cutTo(std::string& s, int limit) {
    if (limit <= 0) return;
    while (utf8Length(s) > size_t(limit)) utf8PopBack(s);
}

// Works on a copy, because a callback may change the list it was called from and that would
// invalidate the loop.
void invokeWithText(const std::vector<BoundCall>& calls, const std::string& text) {
    auto copy = calls;
    for (auto& c : copy) {
        c.argumentIfNone(text);
        c.invoke();
    }
}
}  // namespace

void InputField::setText(std::string text) {
    cutTo(text, characterLimit);
    // The comparison comes after the cut, so text that differs only beyond the limit calls no
    // listener. It also ends the recursion when a listener sets the same text again.
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void InputField::changed() {
    refreshDisplay();
    invokeWithText(onValueChanged, text_);
}

void InputField::activate() {
    if (!interactable || !isActiveAndEnabled() || focused_) return;
    focused_ = true;
    focusTime_ = Time::unscaledTime();
    Input::setTextInputActive(true);
    EventSystem::setSelected(this);
    refreshDisplay();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the selection changes, so a nested call through onDeselect would stop at the
    // guard above and onEndEdit would not run twice.
    focused_ = false;
    Input::setTextInputActive(false);
    if (EventSystem::selected() == this) EventSystem::setSelected(nullptr);
    refreshDisplay();
    invokeWithText(onEndEdit, text_);
}

void InputField::onEnable() { refreshDisplay(); }

void InputField::onDisable() { deactivate(); }

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::onDeselect() { deactivate(); }

void InputField::update() {
    if (focused_) {
        if (!interactable) {
            deactivate();
        } else {
            std::string typed = Input::inputString();
            bool edited = false;
            for (size_t i = 0; i < typed.size();) {
                unsigned char c = static_cast<unsigned char>(typed[i]);
                if (c == '\b') {
                    if (!text_.empty()) utf8PopBack(text_), edited = true;
                    ++i;
                } else if (c < 0x20 || c == 0x7F) {
                    ++i;  // other control characters are not text
                } else {
                    // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, hence 3 bytes.
                    // An unexpected byte counts as 1, so the loop still advances.
                    size_t len = c < 0x80           ? 1
                                 : (c >> 5) == 0x6  ? 2
                                 : (c >> 4) == 0xE  ? 3
                                 : (c >> 3) == 0x1E ? 4
                                                    : 1;
                    // A sequence cut short at the end of the input must not be counted past it.
                    len = std::min(len, typed.size() - i);
                    if (characterLimit <= 0 || utf8Length(text_) < size_t(characterLimit)) {
                        text_.append(typed, i, len);
                        edited = true;
                    }
                    i += len;
                }
            }
            // One notification covers all of the frame's typing, and it precedes the Enter check
            // so that onValueChanged comes before onEndEdit.
            if (edited) changed();
            if (Input::keyDown(Key::Enter)) deactivate();
        }
    }
    refreshDisplay();
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) {
        t->richText = false;  // a typed '<' stays a character
        t->setText(text_);
        bool blinkOn = true;
        // At a rate of 0.5 the period is one second: the caret shows 0.3 s after focus and is
        // hidden at 0.7 s. A rate of zero or less keeps it steady.
        if (caretBlinkRate > 0)
            blinkOn = std::fmod(Time::unscaledTime() - focusTime_, 2.0 * caretBlinkRate) < caretBlinkRate;
        t->showCaret = focused_ && blinkOn;
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

void InputField::describe(TypeInfo<InputField>& t) {
    t.field("text", &InputField::text_)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("caretBlinkRate", &InputField::caretBlinkRate)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit);
    t.method("setText", &InputField::setText);
    t.method("activate", &InputField::activate);
    t.method("deactivate", &InputField::deactivate);
}

}  // namespace engine::ui
