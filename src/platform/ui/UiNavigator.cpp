/*
 * Moves and uses a single focus that is kept as one shared Ref for the whole program. Move and
 * Submit both gather the candidates afresh and look for the focus among them, so a widget that has
 * since been hidden, covered or destroyed is dropped. In that case the call focuses the first
 * candidate in reading order and does nothing else. With a live focus, Move either steps a slider
 * or scores the other candidates by distance and sideways offset, while Submit presses a button or
 * flips a toggle.
 */
#include "platform/ui/UiNavigator.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace rifle {
namespace {

Ref<Selectable>& Focus() {
    static Ref<Selectable> focus;
    return focus;
}

Vec2 Centre(const Selectable* s) {
    const RectTransform* rt = s->gameObject()->GetComponent<RectTransform>();
    return rt ? rt->GetWorldRect().center() : Vec2(0, 0);
}

bool Clickable(UiSystem& ui, Selectable* s) {
    if (!s->IsInteractable()) return false;
    const RectTransform* rt = s->gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    // The ray may land on a child of the widget, so the hit's parents are climbed until the widget
    // itself turns up.
    GameObject* top = ui.RaycastUi(rt->GetWorldRect().center());
    for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == s->gameObject()) return true;
    return false;
}

// The first candidate in reading order: the highest, then the leftmost.
Selectable* First(const std::vector<Selectable*>& all) {
    Selectable* best = nullptr;
    Vec2 at(0, 0);
    for (Selectable* s : all) {
        const Vec2 c = Centre(s);
        // Centres within one pixel in height count as one row, where the smaller x wins: (100,
        // 500) replaces (300, 500.5) although it is slightly lower.
        if (!best || c.y > at.y + 1 || (std::fabs(c.y - at.y) <= 1 && c.x < at.x)) {
            best = s;
            at = c;
        }
    }
    return best;
}

}  // namespace

Selectable* UiNavigator::Focused() { return Focus().get(); }

void UiNavigator::SetFocused(Selectable* s) { Focus() = Ref<Selectable>(s); }

std::vector<Selectable*> UiNavigator::Candidates() {
    std::vector<Selectable*> out;
    Engine* e = Engine::Current();
    UiSystem* ui = GetSystem<UiSystem>();
    if (!e || !ui) return out;
    e->Walk([&](GameObject* go) {
        if (!go->activeInHierarchy()) return false;
        // An object gives at most one entry: a Button is taken before a Toggle, and a Toggle
        // before a Slider.
        Selectable* s = go->GetComponent<Button>();
        if (!s) s = go->GetComponent<Toggle>();
        if (!s) s = go->GetComponent<Slider>();
        if (s && Clickable(*ui, s)) out.push_back(s);
        return false;
    }, false);
    return out;
}

bool UiNavigator::Move(Vec2 dir) {
    const std::vector<Selectable*> all = Candidates();
    Selectable* focus = Focused();
    bool live = false;
    for (Selectable* s : all) live = live || s == focus;
    // A null focus matches no candidate and lands here too. With no candidates First gives null,
    // which clears the focus and returns false.
    if (!live) {
        SetFocused(First(all));
        return Focused() != nullptr;
    }
    if (auto* slider = dynamic_cast<Slider*>(focus); slider && dir.y == 0 && dir.x != 0) {
        float step = (slider->maxValue() - slider->minValue()) / 10;
        // With whole numbers a tenth may be too small to count: a range of 0 to 5 gives 0.5,
        // raised to 1.
        if (slider->wholeNumbers && step < 1) step = 1;
        const float before = slider->value();
        slider->SetValue(before + (dir.x > 0 ? step : -step));
        return slider->value() != before;
    }
    const Vec2 from = Centre(focus);
    const Vec2 d = glm::normalize(dir);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : all) {
        if (s == focus) continue;
        const Vec2 to = Centre(s) - from;
        const float along = glm::dot(to, d);
        if (along <= 1) continue;
        // The cross product with the unit direction is the sideways distance, and it counts
        // double. Going right, a widget at (100, 0) scores 100 and beats a nearer one at (60, 30),
        // which scores 60 + 60 = 120.
        const float across = std::fabs(to.x * d.y - to.y * d.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (!best) return false;
    SetFocused(best);
    return true;
}

bool UiNavigator::Submit() {
    Selectable* focus = Focused();
    const std::vector<Selectable*> all = Candidates();
    bool live = false;
    for (Selectable* s : all) live = live || s == focus;
    if (!live) {
        SetFocused(First(all));
        return Focused() != nullptr;
    }
    if (auto* b = dynamic_cast<Button*>(focus)) return b->Press();
    if (auto* t = dynamic_cast<Toggle*>(focus)) {
        t->SetIsOn(!t->isOn());
        return true;
    }
    return false;
}

}  // namespace rifle
