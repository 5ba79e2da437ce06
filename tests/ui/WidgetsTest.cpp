// Widgets as players and scene files use them: buttons run their bindings,
// sliders and dropdowns clamp and notify only on real changes, images clamp
// their fill.

#include <cmath>

#include "ui/Probe.h"
#include "ui/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace rifle;

namespace {

using WidgetsTest = UiFixture;

// A button covering x 100..300, y 100..180, with a full-size label over it.
const char* kButtonScene = R"({"objects": [
    {"name": "Mission", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "btnPlay", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
            {"type": "Image", "color": "#ffffff"},
            {"type": "Button", "interactable": %s, "pressedColor": [0.5, 0.5, 0.5, 1],
             "onClick": [{"target": "/Mission", "component": "Probe", "operation": "Named", "arg": "$name"}]}],
         "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "Play"}]}]}]}]})";

// Fills the scene's single %s with the interactable flag. The scene text serves as a printf
// format, so a literal percent sign in it must be doubled. Output beyond 2047 characters would be
// cut off and leave broken JSON, so the buffer must grow with the scene.
std::string ButtonScene(bool interactable) {
    char buf[2048];
    std::snprintf(buf, sizeof buf, kButtonScene, interactable ? "true" : "false");
    return buf;
}

// The touch at (200, 140) is the middle of the button, where the label covers it. The press must
// still reach the button, and $name must give the button's name, not the label's.
TEST_F(WidgetsTest, ButtonTappedThroughItsLabelCallsItsBindingWithItsName) {
    LoadScene(ButtonScene(true));
    Image* image = Get<Image>("btnPlay");
    Touch(0, {200, 140}, true);
    // A frame has to run between down and up, or the pressed tint could not be seen. The image is
    // white, so its drawn red is 1 * 0.5.
    Frames(1);
    EXPECT_FLOAT_EQ(image->drawColor().r, 0.5f);  // pressed tint while held
    Touch(0, {200, 140}, false);
    Frames(1);
    EXPECT_EQ(Get<Probe>("Mission")->calls, (std::vector<std::string>{"Named:btnPlay"}));
    EXPECT_FLOAT_EQ(image->drawColor().r, 1.0f);
}

// Checks two separate obstacles, a button that isn't interactable and one on an inactive object,
// against both a real tap and a direct Press call.
TEST_F(WidgetsTest, ButtonThatCannotBePressedRunsNothing) {
    LoadScene(ButtonScene(false));
    Probe* mission = Get<Probe>("Mission");
    Button* button = Get<Button>("btnPlay");
    // The image's own colour is opaque, so the drawn alpha equals that of the disabled tint.
    EXPECT_FLOAT_EQ(Get<Image>("btnPlay")->drawColor().a, button->disabledColor.a);
    Touch(0, {200, 140}, true);
    Touch(0, {200, 140}, false);
    Frames(2);
    EXPECT_FALSE(button->Press());

    // Made interactable again first, so that the inactive object is the one thing left to stop the
    // press.
    button->SetInteractable(true);
    Obj("btnPlay")->SetActive(false);
    EXPECT_FALSE(button->Press());
    Touch(0, {200, 140}, true);
    Touch(0, {200, 140}, false);
    Frames(2);
    // Covers both halves of the test, as the calls are not cleared in between.
    EXPECT_TRUE(mission->calls.empty());
}

// The steps build on each other: whether one notifies depends on the value the step before it
// left. Setting 15 clamps to 10 and is reported, while 20 clamps to the same 10 and stays silent.
TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    GameObject* go = MakeCanvas();
    Slider* s = go->AddComponent<Slider>();
    std::vector<float> heard;
    s->onValueChanged.AddValueListener([&](const Json& v) { heard.push_back(v.get<float>()); });
    // Setting the range reports nothing here, although the listener is already attached; the final
    // count of five leaves no room for extra calls.
    s->SetMinValue(0);
    s->SetMaxValue(10);
    struct Step {
        float set;
        bool whole;
        float want;
        bool notifies;
    };
    // 2.6 rounds to 3 when whole numbers are on. NaN can't be clamped by ordinary comparisons, so
    // it has its own row: it ends up as the minimum, 0, and is reported because the value was 3.
    const Step steps[] = {
        {5, false, 5, true}, {5, false, 5, false}, {15, false, 10, true}, {20, false, 10, false},
        {-3, false, 0, true}, {2.6f, true, 3, true}, {NAN, false, 0, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.set);
        size_t before = heard.size();
        // Set before the value, so that the rounding applies to this step's SetValue.
        s->wholeNumbers = st.whole;
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.want);
        EXPECT_EQ(heard.size(), before + (st.notifies ? 1 : 0));
        if (st.notifies) {
            EXPECT_FLOAT_EQ(heard.back(), st.want);
        }
    }
    // Skips the listeners but not the clamping: 12 becomes 10.
    s->SetValueWithoutNotify(12);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetMaxValue(4);  // narrowing the range pulls the value in, quietly
    EXPECT_FLOAT_EQ(s->value(), 4);
    // One call for each of the five steps marked as notifying, and none from the quiet changes
    // above.
    EXPECT_EQ(heard.size(), 5u);
}

// The value of 9 in the file is pulled into 1..5 while loading, without a call to the binding, so
// opening a scene doesn't look like a player's change.
TEST_F(WidgetsTest, SliderFromASceneFileClampsOnLoadAndPassesItsValue) {
    LoadScene(R"({"objects": [
        {"name": "Mission", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}]},
            {"name": "Volume", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 40]},
                {"type": "Image"},
                {"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 9, "fillRect": "/Canvas/Fill",
                 "onValueChanged": [{"target": "/Mission", "component": "Probe", "operation": "Value", "arg": "$value"}]}]}]}]})");
    Slider* s = Get<Slider>("Volume");
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_TRUE(Get<Probe>("Mission")->calls.empty());
    // A press at a quarter of the way along sets 2 (1 + 0.25 * 4).
    Touch(0, {100, 20}, true);
    Frames(1);
    EXPECT_FLOAT_EQ(s->value(), 2);
    // The fill follows the position within the range, not the raw value: (2 - 1) / (5 - 1) = 0.25.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Fill")->anchorMax.x, 0.25f);
    // The same finger is still down, so this is a move, not a new press. The slider spans x
    // 0..400, which makes 400 its far end.
    Touch(0, {400, 20}, true);  // dragged past the end
    Frames(1);
    EXPECT_FLOAT_EQ(s->value(), 5);
    // Whole numbers are still passed as floats, hence 2.0 and 5.0.
    EXPECT_EQ(Get<Probe>("Mission")->calls, (std::vector<std::string>{"Value:2.0", "Value:5.0"}));
}

// Options count from 0, so a value of 1 shows Medium, and the caption is filled in on load without
// a call to Mission.
TEST_F(WidgetsTest, DropdownRaisesOnlyWhenTheChoiceChanges) {
    LoadScene(R"({"objects": [
        {"name": "Mission", "components": [{"type": "Probe"}]},
        {"name": "Quality", "components": [{"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1,
            "captionText": "/Quality/Caption", "list": "/Quality/List",
            "onValueChanged": [{"target": "/Mission", "component": "Probe", "operation": "Value", "arg": "$value"}]}],
         "children": [{"name": "Caption", "components": [{"type": "Text"}]}, {"name": "List", "active": false}]}]})");
    Dropdown* d = Get<Dropdown>("Quality");
    Probe* mission = Get<Probe>("Mission");
    EXPECT_EQ(Get<Text>("Caption")->text, "Medium");
    d->SetValue(1);
    EXPECT_TRUE(mission->calls.empty());
    d->SetValue(2);
    d->SetValue(7);  // past the end: stays on the last option, already chosen
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"Value:2"}));
    EXPECT_EQ(Get<Text>("Caption")->text, "High");

    // Called directly because this scene has no canvas through which a touch could reach the
    // dropdown.
    d->OnPointerClick(PointerEvent{});
    EXPECT_TRUE(d->isExpanded());
    // Choosing an option also closes the list, and is reported like any other change.
    d->Select(0);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(mission->calls.back(), "Value:0");
    // With a single option left, index 3 falls back to 0. Neither this nor the quiet set is
    // reported, so the count stays at two: the choices 2 and 0.
    d->SetOptions({"Only"});
    d->SetValueWithoutNotify(3);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(mission->calls.size(), 2u);
}

// The limits hold for values set in code and for those read from a scene, and NaN counts as empty.
TEST_F(WidgetsTest, ImageFillAmountStaysWithinZeroAndOne) {
    Image* image = MakeCanvas()->AddComponent<Image>();
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {1.5f, 1}, {NAN, 0}};
    for (auto [set, want] : cases) {
        image->SetFillAmount(set);
        EXPECT_FLOAT_EQ(image->fillAmount(), want) << set;
    }
    LoadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
        "fillAmount": 3}]}]})");
    EXPECT_FLOAT_EQ(Get<Image>("Bar")->fillAmount(), 1);
    // An unknown enum name makes the load fail with a message listing the accepted names, instead
    // of falling back to a default.
    EXPECT_NE(LoadError(R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillMethod": "Sideways"}]}]})")
                  .find("expected one of Horizontal, Vertical"), std::string::npos);
}

// A click flips the state, hides the checkmark object and notifies, with no frame needed in
// between.
TEST_F(WidgetsTest, ToggleClickFlipsShowsItsCheckmarkAndNotifies) {
    LoadScene(R"({"objects": [
        {"name": "Mission", "components": [{"type": "Probe"}]},
        {"name": "Music", "components": [{"type": "Toggle", "isOn": true, "checkmark": "/Music/Check",
            "onValueChanged": [{"target": "/Mission", "component": "Probe", "operation": "Value", "arg": "$value"}]}],
         "children": [{"name": "Check"}]}]})");
    Toggle* t = Get<Toggle>("Music");
    Frames(1);
    EXPECT_TRUE(Obj("Check")->activeSelf());
    t->OnPointerClick(PointerEvent{});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(Obj("Check")->activeSelf());
    // Already off, so this adds no call. The single entry also shows that loading with isOn set to
    // true isn't reported.
    t->SetIsOn(false);
    EXPECT_EQ(Get<Probe>("Mission")->calls, (std::vector<std::string>{"Value:false"}));
}

}  // namespace
