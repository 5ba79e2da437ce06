#pragma once
// The settings panel's graphics-quality buttons (low, medium, high) and its
// six language buttons. The saved quality is applied again when the
// component starts; the engine already started at it.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "state/SoundManager.h"

class Setting : public rifle::Component {
public:
    // The names passed to the localisation package, by saved index.
    enum class Language { English, Chinese, Japanese, Korean, Spanish, French };
    static constexpr int kLanguageCount = 6;
    static const char* LanguageName(Language l);

    std::vector<rifle::Ref<rifle::Image>> grahicBtnImage;  // low, medium, high
    // The six language buttons, in the table's order: the one of the
    // language in use shows pressImage, whoever chose it.
    std::vector<rifle::Ref<rifle::Image>> languageBtnImage;
    std::shared_ptr<rifle::Sprite> normalImage;
    std::shared_ptr<rifle::Sprite> pressImage;
    rifle::Ref<SoundManager> soundmanager;  // found in the scene at start

    void Start() override;
    void Update() override;
    void LowQuailty();
    void MediumQuailty();
    void HighQuailty();
    void setlangauge(int lang);

    static void Describe(rifle::TypeInfo<Setting>& t);

private:
    void PressButton(int level);
    int shownLanguage_ = -2;
    void ChooseQuality(int level);
};
