// Taps on UI: the topmost raycast target only, buttons from scene data, listeners, press feedback,
// sliders and input fields.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using uitest::makeCanvas;
using uitest::makeElement;

namespace {

// Records the calls that buttons and fields make through bound calls.
class TapRecorder : public Behaviour {
public:
    std::vector<std::string> notes;
    void note(std::string s) { notes.push_back(std::move(s)); }
    // The conversion to int drops the fraction: 9.0 is noted as "value 9", and 3.9 would be "value
    // 3".
    void value(float v) { notes.push_back("value " + std::to_string(int(v))); }
    static void describe(TypeInfo<TapRecorder>& t) {
        t.method("note", &TapRecorder::note).method("value", &TapRecorder::value);
    }
};

// Presses, drags if the points differ, and releases, with a frame after each step so that the UI
// handles the press before the release arrives. With equal points no move is sent.
void tap(engine::testing::Harness& h, Vec2 down, Vec2 up) {
    Input::pointerDown(down);
    h.runFrames(1);
    if (!(up == down)) {
        Input::pointerMove(up);
        h.runFrames(1);
    }
    Input::pointerUp(up);
    h.runFrames(1);
}
void tap(engine::testing::Harness& h, Vec2 p) { tap(h, p, p); }

// Two buttons that overlap in x 310..460, y 590..690; "Top" is the later sibling and has a label.
const char* kOverlappingButtons = R"({ "name": "Buttons", "objects": [
  { "name": "Recorder", "components": [ { "type": "TapRecorder" } ] },
  { "name": "UICanvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Bottom", "components": [
      { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "call": "TapRecorder.note", "target": "/Recorder", "arg": "bottom" } ] } ] },
    { "name": "Top", "position": [50, 0], "components": [
      { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image", "color": [1, 0.5, 0, 1] },
      { "type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "pressedScale": 0.9,
        "onClick": [ { "call": "TapRecorder.note", "target": "/Recorder", "arg": "top" } ] } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Text", "text": "Play", "alignment": "MiddleCenter", "fontSize": 30 } ] } ] } ] } ] })";

// Loads the two overlapping buttons anew for each test and lets the tests compare what the
// recorder heard. The pointers are looked up after the load and refer to components of that scene,
// so they hold only as long as it does.
class UiEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the load, which looks the recorder type up by name.
        TypeRegistry::ensure<TapRecorder>();
        ContentLoader::clearErrors();
        h.loadScene("Buttons", [](Scene& s) {
            auto errors = ContentLoader::loadSceneJson(kOverlappingButtons, "Buttons.json", s);
            // Reports each load error as a failure of its own and carries on, so that one run
            // shows them all.
            for (auto& e : errors) ADD_FAILURE() << e.text();
        });
        recorder = GameObject::find("Recorder")->getComponent<TapRecorder>();
        top = GameObject::find("UICanvas/Top")->getComponent<Button>();
        bottom = GameObject::find("UICanvas/Bottom")->getComponent<Button>();
        h.runFrames(1);
    }
    // Hands out the notes and leaves the list empty, so each check sees only the calls made since
    // the one before.
    std::vector<std::string> taken() { return std::exchange(recorder->notes, {}); }

    engine::testing::Harness h;
    TapRecorder* recorder = nullptr;
    Button* top = nullptr;
    Button* bottom = nullptr;
};

}  // namespace

TEST_F(UiEvents, ATapReachesOnlyTheTopmostTarget) {
    // Bottom covers x 260 to 460 and Top x 310 to 510, both y 590 to 690 with y counted downwards.
    // So x = 280 lies on Bottom alone, and x = 490 on Top alone.
    struct Case {
        const char* what;
        Vec2 point;
        std::vector<std::string> heard;
        bool overUI;
    } cases[] = {
        {"where both overlap", {400, 640}, {"top"}, true},
        {"on the top button's label", {410, 645}, {"top"}, true},
        {"on the bottom button alone", {280, 640}, {"bottom"}, true},
        {"on the top button alone", {490, 600}, {"top"}, true},
        {"beside both", {100, 100}, {}, false},
    };
    for (auto& c : cases) {
        Input::pointerDown(c.point);
        h.runFrames(1);
        EXPECT_EQ(EventSystem::isPointerOverUI(0), c.overUI) << c.what;
        Input::pointerUp(c.point);
        h.runFrames(1);
        // The pointer still counts as over the UI in the frame of its release, so game code that
        // reacts to a release can ask too. It is cleared one frame later.
        EXPECT_EQ(EventSystem::isPointerOverUI(0), c.overUI) << c.what << " (the frame it ends)";
        EXPECT_EQ(taken(), c.heard) << c.what;
        h.runFrames(1);
        EXPECT_FALSE(EventSystem::isPointerOverUI(0)) << c.what << " (after it ended)";
    }
    Graphic* hit = EventSystem::raycast({400, 640});
    ASSERT_NE(hit, nullptr);
    // The raycast returns the graphic, here the label, which has no handler of its own. The tap is
    // still heard by the button on its parent.
    EXPECT_EQ(hit->gameObject().name(), "Label");
    // The label, Top's image and Bottom's image.
    EXPECT_EQ(EventSystem::raycastAll({400, 640}).size(), 3u);
}

TEST_F(UiEvents, AClickNeedsThePressAndReleaseOnTheSameButton) {
    // In these three drags the press and the release land on different things, so neither button
    // may report a click.
    tap(h, {400, 640}, {280, 640});  // from top to bottom
    tap(h, {280, 640}, {400, 640});  // from bottom to top
    tap(h, {100, 100}, {400, 640});  // from nowhere onto a button
    EXPECT_TRUE(taken().empty());
    tap(h, {400, 640}, {420, 650});  // sliding inside the button still clicks
    EXPECT_EQ(taken(), std::vector<std::string>{"top"});
}

TEST_F(UiEvents, ANonInteractableButtonIgnoresTapsAndStillCoversWhatIsBelow) {
    // The button stays enabled and only refuses the click, so it still shows the disabled tint
    // checked below.
    top->interactable = false;
    tap(h, {400, 640});
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(top->targetGraphic->stateTint, top->disabledColor);
    top->setEnabled(false);  // a disabled button hands nothing on either: the image still covers
    tap(h, {400, 640});
    EXPECT_TRUE(taken().empty());
    // Hiding the object takes its image and label out of the raycast as well, so Bottom is the
    // first thing hit.
    top->gameObject().setActive(false);  // a hidden button does not
    tap(h, {400, 640});
    EXPECT_EQ(taken(), std::vector<std::string>{"bottom"});
}

TEST_F(UiEvents, PressedButtonsShowTintAndScaleUntilReleased) {
    Input::pointerDown({400, 640});
    h.runFrames(1);
    EXPECT_TRUE(top->isPressed());
    // The tint and the scale checked here come from pressedColor and pressedScale in the scene
    // data.
    EXPECT_EQ(top->targetGraphic->stateTint, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The press feedback has a scale of its own on the RectTransform, so releasing can put it back
    // to 1 without touching the scale set on the transform.
    EXPECT_EQ(top->getComponent<RectTransform>()->feedbackScale, (Vec2{0.9f, 0.9f}));
    EXPECT_EQ(top->targetGraphic->color(), (Color{1, 0.5f, 0, 1}));  // the colour setting is untouched
    Input::pointerUp({400, 640});
    h.runFrames(1);
    EXPECT_FALSE(top->isPressed());
    EXPECT_EQ(top->targetGraphic->stateTint, top->normalColor);
    EXPECT_EQ(top->getComponent<RectTransform>()->feedbackScale, (Vec2{1, 1}));
}

TEST_F(UiEvents, ListenersRunAfterTheBoundCallsAndRemoveAllKeepsTheBoundOnes) {
    std::vector<std::string> order;
    top->addListener([&] { order.push_back("listener 1"); });
    // addListener returns an id, which is what removeListener takes to drop this one and keep the
    // other.
    int second = top->addListener([&] { order.push_back("listener 2"); });
    tap(h, {400, 640});
    EXPECT_EQ(taken(), std::vector<std::string>{"top"});
    EXPECT_EQ(order, (std::vector<std::string>{"listener 1", "listener 2"}));

    top->removeListener(second);
    order.clear();
    tap(h, {400, 640});
    EXPECT_EQ(order, std::vector<std::string>{"listener 1"});

    // A listener may clear the list while the button is calling it (a tap that works once).
    top->removeAllListeners();
    // Notes the call first and clears the list afterwards, so the lambda uses its captures only
    // while it is still registered.
    top->addListener([&] {
        order.push_back("once");
        top->removeAllListeners();
    });
    order.clear();
    tap(h, {400, 640});
    tap(h, {400, 640});
    // The second tap finds no listener, because the first one emptied the list.
    EXPECT_EQ(order, std::vector<std::string>{"once"});
    // Three taps since the notes were last taken: the one after removeListener and these two. The
    // call bound in data fired each time, even with all listeners gone.
    EXPECT_EQ(taken(), (std::vector<std::string>{"top", "top", "top"}));
    EXPECT_EQ(top->listenerCount(), 0);
}

TEST_F(UiEvents, ScreenOverlaysSitAboveWorldCanvasesAndHigherSortOrdersAboveLower) {
    // A later canvas with a lower sort order stays below the scene's canvas.
    auto& below = makeCanvas("Below", -1);
    auto& cover = makeElement("Cover", below.gameObject(), {720, 1280});
    cover.addComponent<Image>();
    // Notes into the same recorder as the scene's buttons, so a tap that wrongly reached this
    // canvas would show up in taken().
    cover.addComponent<Button>().addListener([&] { recorder->note("below"); });
    tap(h, {400, 640});
    EXPECT_EQ(taken(), std::vector<std::string>{"top"});

    // Order 3 puts this canvas over the scene's buttons, and its element covers the whole 720 x
    // 1280 view.
    auto& above = makeCanvas("Above", 3);
    auto& shield = makeElement("Shield", above.gameObject(), {720, 1280});
    shield.addComponent<Image>().colour = {0, 0, 0, 0.5f};  // a dimmer blocks taps without a handler
    tap(h, {400, 640});
    EXPECT_TRUE(taken().empty());
    // No button lies at (5, 5), but both Cover and Shield do; the one on the higher canvas wins.
    EXPECT_TRUE(EventSystem::raycast({5, 5}) == shield.getComponent<Image>());

    // The image is still there and enabled. Only its part in raycasts ends, so the tap gets past
    // it to the scene's button.
    shield.getComponent<Image>()->raycastTarget = false;  // not a target: taps go through
    tap(h, {400, 640});
    EXPECT_EQ(taken(), std::vector<std::string>{"top"});
}

TEST(UiSlider, ValueIsClampedToTheRangeAndDrivesTheFill) {
    engine::testing::Harness h;
    auto& canvas = makeCanvas();
    auto& sliderGo = makeElement("Bar", canvas.gameObject(), {400, 40});
    // Gives the bar a graphic, so that the raycast for the drag below has something to hit.
    sliderGo.addComponent<Image>();
    auto& area = makeElement("Fill Area", sliderGo, {0, 0}, {}, {0, 0}, {1, 1});
    auto& fill = makeElement("Fill", area, {0, 0}, {}, {0, 0}, {1, 1});
    fill.addComponent<Image>();
    auto& s = sliderGo.addComponent<Slider>();
    // Set before any value, since the slider shows its level by moving this rect's right anchor.
    s.fillRect = fill.getComponent<RectTransform>();
    std::vector<float> heard;
    s.addListener([&](float v) { heard.push_back(v); });

    // The level bar: maximum 9 × level / 2, value = experience.
    s.maxValue = 9 * 3 / 2;
    s.setValue(6.5f);
    EXPECT_FLOAT_EQ(s.value(), 6.5f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);
    // The fill is stretched over its area, so an anchorMax.x of 0.5 makes it cover the left half.
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 0.5f);
    s.setValue(40);
    EXPECT_FLOAT_EQ(s.value(), 13);
    s.setValue(-2);
    EXPECT_FLOAT_EQ(s.value(), 0);
    s.setValue(0);  // no change: nobody hears
    // Listeners get the clamped values, 13 for 40 and 0 for -2, and not what was asked for.
    EXPECT_EQ(heard, (std::vector<float>{6.5f, 13, 0}));
    s.wholeNumbers = true;
    s.setValue(2.6f);
    EXPECT_FLOAT_EQ(s.value(), 3);

    // Dragging across the bar sets the value from where the finger is.
    h.runFrames(1);
    // The bar is 400 wide and centred in the 720 view, so it runs from x = 160 to 560.
    Input::pointerDown({160 + 100, 640});  // a quarter along the bar
    h.runFrames(1);
    EXPECT_FLOAT_EQ(s.value(), 3);   // 13 / 4 = 3.25, whole numbers
    // The finger has left the bar, yet the slider that took the press keeps following it and
    // clamps to its maximum.
    Input::pointerMove({900, 640});  // beyond the end
    h.runFrames(1);
    EXPECT_FLOAT_EQ(s.value(), 13);
    Input::pointerUp({900, 640});
    h.runFrames(1);

    // With both ends equal, value minus minimum over the range would divide by zero, so the result
    // is defined as 0.
    s.maxValue = s.minValue = 5;  // an empty range shows an empty fill
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST(UiSlider, DataSetsValueRegardlessOfFieldOrderAndCallsHearTheValue) {
    engine::testing::Harness h;
    TypeRegistry::ensure<TapRecorder>();
    h.loadScene("SliderScene", [](Scene& s) {
        // The value comes before its limits in the data. Clamping it against whatever range held
        // at that moment could lose the 7, so the range has to be complete first.
        auto errors = ContentLoader::loadSceneJson(R"({ "name": "SliderScene", "objects": [
          { "name": "Recorder", "components": [ { "type": "TapRecorder" } ] },
          { "name": "UICanvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Star", "components": [ { "type": "RectTransform" },
              { "type": "Slider", "value": 7, "maxValue": 10, "minValue": 2,
                "onValueChanged": [ { "call": "TapRecorder.value", "target": "/Recorder" } ] } ] } ] } ] })",
                                                   "SliderScene.json", s);
        for (auto& e : errors) ADD_FAILURE() << e.text();
    });
    auto* s = GameObject::find("UICanvas/Star")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(s->value(), 7);
    s->setValue(9);
    // A single note: loading the 7 called nobody, and only the later change did. The binding has
    // no "arg", so the method receives the slider's new value.
    EXPECT_EQ(GameObject::find("Recorder")->getComponent<TapRecorder>()->notes,
              std::vector<std::string>{"value 9"});
}

TEST(UiInputField, TappingFocusesAndTypedTextIsEditedUntilEnter) {
    engine::testing::Harness h;
    TypeRegistry::ensure<TapRecorder>();
    auto& recorderGo = GameObject::create("Recorder");
    auto& recorder = recorderGo.addComponent<TapRecorder>();
    auto& canvas = makeCanvas();
    // Centred, so the field covers x 160 to 560 and y 610 to 670. The taps at (360, 640) hit it
    // and the one at (10, 10) misses.
    auto& fieldGo = makeElement("Feedback", canvas.gameObject(), {400, 60});
    fieldGo.addComponent<Image>();
    auto& textGo = makeElement("Text", fieldGo, {0, 0}, {}, {0, 0}, {1, 1});
    auto& text = textGo.addComponent<Text>();
    auto& placeholderGo = makeElement("Placeholder", fieldGo, {0, 0}, {}, {0, 0}, {1, 1});
    auto& placeholder = placeholderGo.addComponent<Text>();
    placeholder.setText("Tell us more");
    auto& field = fieldGo.addComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 8;
    // The same kind of call that scene data binds, built by hand. No argument is set, so note
    // receives the edited text.
    BoundCall endEdit;
    endEdit.target = &recorderGo;
    endEdit.typeName = "TapRecorder";
    endEdit.methodName = "note";
    field.onEndEdit.push_back(endEdit);
    h.runFrames(1);
    EXPECT_TRUE(placeholder.enabled());

    Input::textInput("ignored");  // nothing has the focus yet
    tap(h, {360, 640});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(Input::isTextInputActive());
    // Focus alone hides the placeholder, although the field is still empty.
    EXPECT_FALSE(placeholder.enabled());
    // Text typed before the focus was dropped, not kept for the field that got the focus next.
    EXPECT_EQ(field.text(), "");

    Input::textInput("Gr<b>é");
    h.runFrames(1);
    EXPECT_EQ(field.text(), "Gr<b>é");
    EXPECT_EQ(text.text(), "Gr<b>é");
    EXPECT_FALSE(text.richText);  // typed tags stay characters
    EXPECT_TRUE(text.showCaret);
    // Takes off the 'é' and the '>', leaving four characters. Removing single bytes would cut the
    // 'é' in half and leave broken UTF-8.
    Input::textInput("\b\b");  // 'é' is two bytes but one character
    h.runFrames(1);
    EXPECT_EQ(field.text(), "Gr<b");
    // Eight characters arrive with room for four, so the field takes "eat!" and drops the rest.
    Input::textInput("eat!!!!!");
    h.runFrames(1);
    EXPECT_EQ(field.text(), "Gr<beat!");  // eight characters at most

    Input::keyPress(Key::Enter);
    h.runFrames(1);
    // Releases the key so that it isn't still held in the steps that follow.
    Input::keyRelease(Key::Enter);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(Input::isTextInputActive());
    EXPECT_FALSE(text.showCaret);
    // Enter reports the text once; the edits before it reported nothing.
    EXPECT_EQ(recorder.notes, std::vector<std::string>{"Gr<beat!"});

    // Focus again, then a tap elsewhere ends the edit.
    tap(h, {360, 640});
    EXPECT_TRUE(field.isFocused());
    tap(h, {10, 10});
    EXPECT_FALSE(field.isFocused());
    // Losing the focus reports the text too, even though it didn't change in this second edit.
    EXPECT_EQ(recorder.notes.size(), 2u);

    // Without focus and without text the placeholder comes back, once a frame has run.
    field.setText("");
    h.runFrames(1);
    EXPECT_TRUE(placeholder.enabled());
}

TEST(UiWorldCanvas, TapsReachButtonsOnAWorldSpaceCanvasThroughTheCamera) {
    engine::testing::Harness h;
    auto& camGo = GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    // Half the view height in units: 1280 px show 10 units.
    camGo.addComponent<Camera>().orthographicSize = 5;  // 128 px per unit
    auto& canvas = makeCanvas("WorldCanvas");
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.gameObject().addComponent<RectTransform>().sizeDelta = {200, 200};
    canvas.gameObject().transform().setPosition({-1, -2, 0});
    // 100 canvas units make one world unit, so the 100-unit button is 128 px on the screen and
    // reaches 64 px from its centre.
    canvas.gameObject().transform().setLocalScale({0.01f, 0.01f, 1});
    auto& sheep = makeElement("Sheep", canvas.gameObject(), {100, 100});
    sheep.addComponent<Image>();
    int bleats = 0;
    sheep.addComponent<Button>().addListener([&] { ++bleats; });
    h.runFrames(1);
    // The world's y points up and the screen's down, so -2 units become +256 px: the point is
    // (232, 896).
    Vec2 at{360 - 128, 640 + 256};  // world (-1, -2)
    // 70 px is past the button's edge at 64 but still inside the 200-unit canvas, whose edge lies
    // at 128. The canvas itself must not count as a hit.
    tap(h, at + Vec2{70, 0});       // outside: the button is one unit (128 px) wide
    EXPECT_EQ(bleats, 0);
    tap(h, at + Vec2{30, -30});
    EXPECT_EQ(bleats, 1);
}
