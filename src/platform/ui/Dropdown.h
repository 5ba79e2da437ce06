#pragma once
// A pick-one list. `value` is the index of the chosen option (kept within
// the options); onValueChanged carries it as "$value" and runs only when it
// really changes. A click opens or closes `list` (a designer-built panel of
// option buttons, each bound to Dropdown.Select with its index); the
// caption shows the chosen option.

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace rifle {

class Dropdown : public Selectable {
public:
    Ref<Text> captionText;
    Ref<GameObject> list;
    Event onValueChanged;

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    const std::vector<std::string>& options() const { return options_; }
    std::vector<std::string> optionsCopy() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    int optionCount() const { return static_cast<int>(options_.size()); }

    // What an option button does: choose it and close the list.
    void Select(int index);
    void Show();
    void Hide();
    bool isExpanded() const;

    void Start() override;
    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeInfo<Dropdown>& t);

private:
    int Clamped(int v) const;
    void RefreshShownValue();

    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace rifle
