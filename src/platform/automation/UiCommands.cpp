// The driver's UI commands: press buttons, move sliders and dropdowns as a
// player would, read labels, send pointer events to an object, and find the
// labels of a screen that run into each other or out of their boxes.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/automation/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace rifle {
namespace {

// The first object above (or at) `go` that is switched off.
std::string HiddenBy(GameObject* go) {
    // The loop runs up to the root and overwrites off at each inactive object, so the topmost one
    // wins. With A/B/C, where A and B are off and C is on, asking about C names A: switching B on
    // alone would not show it.
    GameObject* off = go;
    for (Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) off = t->gameObject();
    // off is still go when no ancestor is switched off, so the caller must already know that go is
    // hidden.
    return off == go ? "it is inactive" : ObjectPath(off) + " is inactive";
}

// Why a selectable cannot be used now, or "" when it can.
std::string Unusable(Selectable* s) {
    // The tests run from the outside in: hidden, then disabled, then not interactable. Only the
    // first obstacle is reported, so clearing it may bring up the next one.
    GameObject* go = s->gameObject();
    std::string what = s->TypeName() + " " + ObjectPath(go);
    if (!go->activeInHierarchy()) return what + " is hidden (" + HiddenBy(go) + ")";
    if (!s->enabled()) return what + " is disabled";
    if (!s->interactable()) return what + " is not interactable";
    return "";
}

// Finds the command's object, then its T, then checks that a player could use it. Each failure
// throws, so callers may use the result without a null test.
template <class T>
T* RequireUsable(const Json& cmd) {
    GameObject* go = Automation::RequireObject(cmd);
    // T has to be registered, since the name for the error message is read straight from its type
    // entry.
    const std::string type = TypeRegistry::Of<T>()->name;
    T* w = go->GetComponent<T>();
    if (!w) throw CommandError("object '" + ObjectPath(go) + "' has no " + type);
    if (std::string why = Unusable(w); !why.empty()) throw CommandError(why);
    return w;
}

// Every object with this name (or the one at this path), in hierarchy order.
std::vector<GameObject*> Named(const Json& cmd) {
    // "path" wins when both keys are sent, and gives exactly one object. A name may give several,
    // and the caller has to choose among them.
    if (cmd.contains("path")) return {Automation::RequireObject(cmd)};
    std::string name = Automation::RequireString(cmd, "name");
    std::vector<GameObject*> out;
    Engine::Get().Walk([&](GameObject* g) {
        if (g->name == name) out.push_back(g);
        return false;
    }, true);
    // Because of this throw the returned list is never empty.
    if (out.empty()) throw CommandError("no object named '" + name + "'");
    return out;
}

// Walks the candidates in order, passes over those without a Button, and presses the first usable
// one only. The answer is the path of the pressed object, which tells the caller which of several
// namesakes it was.
RIFLEMAN_DRIVER_COMMAND("click", [](const Json& cmd) -> Json {
    // Several screens reuse button names; the one a player could press wins.
    std::string firstProblem;
    for (GameObject* go : Named(cmd)) {
        Button* b = go->GetComponent<Button>();
        if (!b) continue;
        std::string why = Unusable(b);
        if (why.empty()) {
            b->Press();
            return ObjectPath(go);
        }
        if (firstProblem.empty()) firstProblem = why;
    }
    // Unusable never gives an empty text for a button it rejects, so an empty firstProblem here
    // means that no candidate had a Button at all.
    if (firstProblem.empty()) throw CommandError("no Button named '" + Automation::RequireString(cmd, cmd.contains("path") ? "path" : "name") + "'");
    throw CommandError(firstProblem);
});

// The value is read back from the slider after setting, so the answer is what it now holds, not an
// echo of the number sent.
RIFLEMAN_DRIVER_COMMAND("slider", [](const Json& cmd) -> Json {
    Slider* s = RequireUsable<Slider>(cmd);
    double v = Automation::RequireNumber(cmd, "value");
    s->SetValue(static_cast<float>(v));
    return s->value();
});

RIFLEMAN_DRIVER_COMMAND("dropdown", [](const Json& cmd) -> Json {
    Dropdown* d = RequireUsable<Dropdown>(cmd);
    const Json& v = Automation::Require(cmd, "value");
    if (!v.is_number_integer()) throw CommandError("\"value\" must be an option index");
    // The bounds passed lie one step outside the valid indices on both sides. With 3 options they
    // are -1 and 3, and both of these are refused by the check below, whose message names the
    // valid range and the object.
    const int i = static_cast<int>(JsonToInteger(v, -1, d->optionCount(), "option index"));
    if (i < 0 || i >= d->optionCount())
        throw CommandError("option " + std::to_string(i) + " is outside 0.." + std::to_string(d->optionCount() - 1) + " of " +
                           ObjectPath(d->gameObject()));
    d->SetValue(i);
    return d->value();
});

// Sets the requested state instead of flipping the current one, so sending the same command twice
// asks for the same state.
RIFLEMAN_DRIVER_COMMAND("toggle", [](const Json& cmd) -> Json {
    Toggle* t = RequireUsable<Toggle>(cmd);
    const Json& v = Automation::Require(cmd, "value");
    if (!v.is_boolean()) throw CommandError("\"value\" must be true or false");
    t->SetIsOn(v.get<bool>());
    return t->isOn();
});

// Text is tried before TextMesh, so an object with both answers with its Text. There is no
// usability check as for buttons and sliders: reading a label does not need it to be visible.
RIFLEMAN_DRIVER_COMMAND("text", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    if (Text* t = go->GetComponent<Text>()) return t->text;
    if (TextMesh* t = go->GetComponent<TextMesh>()) return t->text;
    throw CommandError("object '" + ObjectPath(go) + "' has neither a Text nor a TextMesh");
});

RIFLEMAN_DRIVER_COMMAND("pointer", [](const Json& cmd) -> Json {
    GameObject* go = Automation::RequireObject(cmd);
    std::string ev = Automation::RequireString(cmd, "event");
    PointerEventType type;
    // The names must match exactly, in lower case. The last branch throws, so type is set whenever
    // the code below is reached.
    if (ev == "enter") type = PointerEventType::Enter;
    else if (ev == "exit") type = PointerEventType::Exit;
    else if (ev == "down") type = PointerEventType::Down;
    else if (ev == "up") type = PointerEventType::Up;
    else if (ev == "click") type = PointerEventType::Click;
    else if (ev == "drag") type = PointerEventType::Drag;
    else throw CommandError("\"event\" must be enter, exit, down, up, click or drag, not '" + ev + "'");
    // Both parts are optional and stay 0 when absent. They are passed on with every event type,
    // not just with drag.
    Vec2 delta(0, 0);
    if (cmd.contains("dx")) delta.x = static_cast<float>(Automation::RequireNumber(cmd, "dx"));
    if (cmd.contains("dy")) delta.y = static_cast<float>(Automation::RequireNumber(cmd, "dy"));
    // The target need not be a Selectable, so Unusable cannot be asked; only the hidden test is
    // repeated here.
    if (!go->activeInHierarchy()) throw CommandError("object '" + ObjectPath(go) + "' is hidden (" + HiddenBy(go) + ")");
    UiSystem* ui = GetSystem<UiSystem>();
    if (!ui) throw CommandError("the UI system is not part of this build");
    int reached = ui->SendPointer(go, type, delta);
    // Zero receivers is an error, so a test cannot mistake an event that nobody handled for a
    // delivered one.
    if (reached == 0) throw CommandError("object '" + ObjectPath(go) + "' has no enabled pointer handler");
    return reached;
});

// Where a label's text is drawn, in screen pixels: each line's width at the
// pixel size the renderer rounds to, the block placed in the label's rect by
// its alignment. `fits` is false when a line is wider than the rect.
struct DrawnText {
    GameObject* go = nullptr;
    UiRect box;
    bool fits = true;
};

DrawnText Place(Text& t) {
    RectTransform* rt = t.GetComponent<RectTransform>();
    const UiRect rect = rt->GetWorldRect();
    const float size = static_cast<float>(std::max(1L, std::lround(static_cast<float>(t.fontSize) * rt->ComputeFrame().scale.y)));
    float width = 0;
    int lines = 0;
    for (size_t from = 0; from <= t.text.size(); ++lines) {
        size_t end = std::min(t.text.find('\n', from), t.text.size());
        width = std::max(width, t.font->MeasureWidth(std::string_view(t.text).substr(from, end - from), size));
        from = end + 1;
    }
    const float height = t.font->LineHeight(size) * t.lineSpacing * static_cast<float>(lines);
    const Vec2 anchor = AnchorPoint(t.alignment);
    const Vec2 min(rect.min.x + (rect.size.x - width) * anchor.x, rect.min.y + (rect.size.y - height) * anchor.y);
    return DrawnText{t.gameObject(), UiRect{min, Vec2(width, height)}, width <= rect.size.x + 0.5f};
}

bool Intersect(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

bool IsAncestor(GameObject* above, GameObject* go) {
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == above) return true;
    return false;
}

// {"op":"ui.layout","name":"DesktopPanel"}: every shown label on and below
// the object (with a font and some text) against every other one and every
// control's rect (buttons, sliders, toggles, dropdowns) but the controls it
// sits on: {"overlaps": [[A, B], ...], "overflows": [A, ...]}.
RIFLEMAN_DRIVER_COMMAND("ui.layout", [](const Json& cmd) -> Json {
    GameObject* root = Automation::RequireObject(cmd);
    if (!root->activeInHierarchy()) throw CommandError("object '" + ObjectPath(root) + "' is hidden (" + HiddenBy(root) + ")");
    std::vector<DrawnText> texts;
    std::vector<Selectable*> controls;
    for (Text* t : root->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && t->font && !t->text.empty() && t->GetComponent<RectTransform>()) texts.push_back(Place(*t));
    for (Selectable* s : root->GetComponentsInChildren<Selectable>())
        if (s->isActiveAndEnabled() && s->GetComponent<RectTransform>()) controls.push_back(s);
    Json overlaps = Json::array(), overflows = Json::array();
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        if (!a.fits) overflows.push_back(ObjectPath(a.go));
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (Intersect(a.box, texts[j].box)) overlaps.push_back(Json::array({ObjectPath(a.go), ObjectPath(texts[j].go)}));
        for (Selectable* s : controls) {
            GameObject* c = s->gameObject();
            if (c != a.go && !IsAncestor(c, a.go) && Intersect(a.box, s->GetComponent<RectTransform>()->GetWorldRect()))
                overlaps.push_back(Json::array({ObjectPath(a.go), ObjectPath(c)}));
        }
    }
    return Json{{"overlaps", overlaps}, {"overflows", overflows}};
});

}  // namespace
}  // namespace rifle
