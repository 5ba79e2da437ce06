#pragma once
// The settings panel's language dropdown: the first five languages, in
// saved-index order. It plays no sound.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Dropdown.h"

class LanguageDDController : public rifle::Component {
public:
    enum class Language { English, Chinese, Japanese, Korean, Spanish };
    static constexpr int kLanguageCount = 5;
    static const char* LanguageName(Language l);

    rifle::Ref<rifle::Dropdown> dropDown;
    int selectLanage = 0;  // the saved index read at start
    // The caption while the language in use is not on the list (French,
    // which only the buttons choose); empty: the language's name.
    std::string otherLanguageCaption;

    void Start() override;
    void Update() override;
    // The dropdown's value-changed listener.
    void setlangauge();

    static void Describe(rifle::TypeInfo<LanguageDDController>& t);

private:
    std::string shownLanguage_;
};
