#pragma once
// Slider: a value between minValue and maxValue shown by a fill (its RectTransform's anchors follow the
// value) and an optional handle; dragging it sets the value when interactable. The value read from data is
// clamped when read, so the order of min, max and value in a content file does not matter.
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Behaviour, public PointerHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill's and handle's rectangles; their anchors are set from the value. Either may be unset.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<BoundCall> onValueChanged;

    // The value clamped to [min, max] (rounded with wholeNumbers).
    float value() const;
    // Sets the value (clamped); listeners hear it when it changed.
    void setValue(float v);
    // Sets the value without telling anyone.
    void setValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float f);
    // Runtime listener with the new value, after the bound calls.
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }

    void onEnable() override;
    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(TypeInfo<Slider>& t);

private:
    float clampValue(float v) const;
    void refreshVisuals();
    void dragTo(Vec2 screen);
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::SliderDirection> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::SliderDirection, const char*> names[] = {
        {ui::SliderDirection::LeftToRight, "LeftToRight"},
        {ui::SliderDirection::RightToLeft, "RightToLeft"},
        {ui::SliderDirection::BottomToTop, "BottomToTop"},
        {ui::SliderDirection::TopToBottom, "TopToBottom"}};
};
}  // namespace engine
