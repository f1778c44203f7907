/*
 * Keeps a number within a range and mirrors it into the anchors of a fill and a handle. Pointer
 * input runs from dragTo through setNormalizedValue to setValue, which stores the value, refreshes
 * the anchors and then notifies. The range fields are public and may change at any time, so
 * readers go through value(), which clamps again, rather than through value_.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so any non-finite input becomes the low end.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    refreshVisuals();
}

void Slider::setValue(float v) {
    // Compares clamped readings, so pushing past the maximum while already there notifies nobody.
    float before = value();
    setValueWithoutNotify(v);
    if (value() == before) return;
    float now = value();
    // Both lists are copied so that a callback may add or remove listeners during the loops. `now`
    // is fixed too: later listeners get this value even if an earlier one sets the slider again.
    auto calls = onValueChanged;
    auto listeners = listeners_;
    for (auto& c : calls) {
        BoundCall bc = c;
        bc.argumentIfNone(now);  // a call without a fixed argument gets the new value
        bc.invoke();
    }
    for (auto& l : listeners) l(now);
}

float Slider::normalizedValue() const {
    // The range keeps its sign, so swapped limits still work: min 10, max 0, value 7.5 gives -2.5
    // / -10 = 0.25.
    float range = maxValue - minValue;
    if (std::fabs(range) < 1e-9f) return 0;
    return clamp01((value() - minValue) / range);
}

void Slider::setNormalizedValue(float f) { setValue(minValue + clamp01(f) * (maxValue - minValue)); }

void Slider::refreshVisuals() {
    float f = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        // At f = 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75. The anchors of
        // the other axis are left alone.
        if (reverse) {
            setAxis(fill->anchorMin, 1 - f);
            setAxis(fill->anchorMax, 1);
        } else {
            setAxis(fill->anchorMin, 0);
            setAxis(fill->anchorMax, f);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1 - f : f;
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}

void Slider::onEnable() { refreshVisuals(); }
// Designers and code may change min/max or the value field directly; the visuals follow every frame.
void Slider::update() { refreshVisuals(); }

void Slider::dragTo(Vec2 screen) {
    // The fill's parent (the fill area) spans the whole range; without a fill the slider itself does.
    const GameObject* area = &gameObject();
    // The fill's own rectangle shrinks with the value, so measuring against it would make the drag
    // feed back on itself.
    if (RectTransform* fill = fillRect.get(); fill && fill->transform().parent())
        area = &fill->transform().parent()->gameObject();
    UiNode node;
    if (!Canvas::nodeOf(*area, node)) return;
    Affine2 inv;
    if (!node.toScreen.inverse(inv)) return;
    Vec2 p = inv.apply(screen);
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // rect.x is the left edge relative to the pivot: with x = -100, width 200 and p.x = -50 the
    // fraction is 0.25.
    float f = horizontal ? (node.rect.width > 0 ? (p.x - node.rect.x) / node.rect.width : 0)
                         : (node.rect.height > 0 ? (p.y - node.rect.y) / node.rect.height : 0);
    f = clamp01(f);
    // Must mirror the same directions as refreshVisuals, or the handle would move away from the
    // pointer.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) f = 1 - f;
    setNormalizedValue(f);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (interactable) dragTo(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (interactable) dragTo(e.position);
}

void Slider::describe(TypeInfo<Slider>& t) {
    // "value" is bound to the raw value_, not to setValue; the clamp happens in value().
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
    t.method("setValue", &Slider::setValue);
}

}  // namespace engine::ui
