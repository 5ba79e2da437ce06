#include "menus/LanguageDDController.h"

#include "platform/engine/GameObject.h"

#include "platform/engine/KeyValueStore.h"
#include "platform/l10n/Localization.h"
#include "state/SavedData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(LanguageDDController);

void LanguageDDController::Describe(TypeInfo<LanguageDDController>& t) {
    t.field("dropDown", &LanguageDDController::dropDown)
        .field("selectLanage", &LanguageDDController::selectLanage)
        .field("otherLanguageCaption", &LanguageDDController::otherLanguageCaption)
        .operation("setlangauge", &LanguageDDController::setlangauge);
}

const char* LanguageDDController::LanguageName(Language l) {
    switch (l) {
        case Language::English: return "English";
        case Language::Chinese: return "Chinese";
        case Language::Japanese: return "Japanese";
        case Language::Korean: return "Korean";
        case Language::Spanish: return "Spanish";
    }
    return "English";
}

void LanguageDDController::Start() {
    Dropdown* dd = dropDown.get();
    if (!dd) return;
    Ref<LanguageDDController> self = this;
    dd->onValueChanged.AddListener([self]() {
        if (LanguageDDController* c = self.get()) c->setlangauge();
    });
    selectLanage = Prefs().GetInt(SavedData::LanguageKey(), 0);
    // A saved language the list cannot show (French, chosen by button) stays
    // as it is: the dropdown would clamp it to its last option and save that.
    if (selectLanage >= 0 && selectLanage < dd->optionCount()) dd->SetValue(selectLanage);
}

void LanguageDDController::Update() {
    Dropdown* dd = dropDown.get();
    if (!dd) return;
    const std::string& now = Localization::CurrentLanguage();
    if (now == shownLanguage_) return;
    shownLanguage_ = now;
    // The language in use, chosen here or by a button: its entry when the
    // list has one (no notification: it is in use already), else its name
    // on the caption (French, which only the buttons choose).
    for (int i = 0; i < kLanguageCount && i < dd->optionCount(); ++i)
        if (now == LanguageName(static_cast<Language>(i))) {
            dd->SetValueWithoutNotify(i);
            return;
        }
    if (Text* caption = dd->captionText.get()) caption->text = otherLanguageCaption.empty() ? now : otherLanguageCaption;
}

void LanguageDDController::setlangauge() {
    Dropdown* dd = dropDown.get();
    if (!dd) return;
    const int v = dd->value();
    if (v < 0 || v >= kLanguageCount) return;
    SavedData::SetInt(SavedData::LanguageKey(), v);
    Localization::SetLanguage(LanguageName(static_cast<Language>(v)));
}
