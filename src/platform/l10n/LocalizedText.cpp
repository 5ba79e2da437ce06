/*
 * Keeps a label registered while enabled and writes the text of its key, comparing the label with
 * the last text written to notice when other code has changed it.
 */
#include "platform/l10n/LocalizedText.h"

#include "platform/engine/GameObject.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/Text.h"

namespace rifle {

RIFLEMAN_COMPONENT(LocalizedText);

void LocalizedText::Describe(TypeInfo<LocalizedText>& t) {
    t.field("key", &LocalizedText::key).operation("Refresh", &LocalizedText::Refresh);
}

void LocalizedText::OnEnable() {
    Localization::AddLabel(this);
    Refresh();
}

void LocalizedText::OnDisable() { Localization::RemoveLabel(this); }

// If OnDisable has already run, this finds nothing to erase.
void LocalizedText::OnDestroy() { Localization::RemoveLabel(this); }

void LocalizedText::Refresh(bool force) {
    Text* label = GetComponent<Text>();
    if (!label || key.empty()) return;
    // Code wrote its own text since our last write: that text stays.
    if (wrote_ && !force && label->text != shown_) return;
    // The copy in shown_ is what the next call compares with: if it holds "Play" and the label now
    // says "Level 4", an unforced Refresh leaves the label alone.
    shown_ = Localization::Get(key);
    label->text = shown_;
    wrote_ = true;
}

}  // namespace rifle
