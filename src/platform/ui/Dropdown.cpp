/*
 * Keeps a chosen index within the option list and mirrors it in the caption. Every change of value
 * goes through SetValueWithoutNotify, which clamps and refreshes; SetValue adds the event on top,
 * and Select also closes the list.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace rifle {

RIFLEMAN_COMPONENT(Dropdown);

void Dropdown::Describe(TypeInfo<Dropdown>& t) {
    DescribeSelectable(t);
    // Scene files set fields in this order: options before value.
    t.field("captionText", &Dropdown::captionText)
        .field("list", &Dropdown::list)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .property("options", &Dropdown::optionsCopy, &Dropdown::SetOptions)
        .property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .operation("SetValue", &Dropdown::SetValue)
        .operation("Select", &Dropdown::Select)
        .operation("Show", &Dropdown::Show)
        .operation("Hide", &Dropdown::Hide);
}

// The empty case comes first because std::clamp needs an upper bound not below the lower one, and
// here it would be -1.
int Dropdown::Clamped(int v) const { return options_.empty() ? 0 : std::clamp(v, 0, optionCount() - 1); }

void Dropdown::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping: with three options and value 2, SetValue(9) lands on 2 again and
    // raises no event.
    if (value_ != before) onValueChanged.Invoke(gameObject(), value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamped(v);
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamps the old index to the new list: going from five options to two moves value 4 to 1,
    // without an event.
    SetValueWithoutNotify(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) caption->text = options_.empty() ? "" : options_[static_cast<size_t>(value_)];
}

void Dropdown::Select(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Show() {
    if (GameObject* l = list.get()) l->SetActive(true);
}

void Dropdown::Hide() {
    if (GameObject* l = list.get()) l->SetActive(false);
}

bool Dropdown::isExpanded() const {
    GameObject* l = list.get();
    return l && l->activeSelf();
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

}  // namespace rifle
