/*
 * Applies the quality and language choices and keeps both button rows in step with them. A quality
 * button goes through ChooseQuality, which marks the button, saves the level and applies it at
 * once. Languages take a longer way: setlangauge only saves and switches, and Update repaints the
 * row when it finds another language in use, so a change made elsewhere shows too.
 */
#include "menus/Setting.h"

#include <string>

#include "menus/MenuUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/l10n/Localization.h"
#include "state/SavedData.h"

using namespace rifle;

RIFLEMAN_COMPONENT(Setting);

void Setting::Describe(TypeInfo<Setting>& t) {
    t.field("grahicBtnImage", &Setting::grahicBtnImage)
        .field("languageBtnImage", &Setting::languageBtnImage)
        .field("normalImage", &Setting::normalImage)
        .field("pressImage", &Setting::pressImage)
        .operation("LowQuailty", &Setting::LowQuailty)
        .operation("MediumQuailty", &Setting::MediumQuailty)
        .operation("HighQuailty", &Setting::HighQuailty)
        .operation("setlangauge", &Setting::setlangauge);
}

const char* Setting::LanguageName(Language l) {
    switch (l) {
        case Language::English: return "English";
        case Language::Chinese: return "Chinese";
        case Language::Japanese: return "Japanese";
        case Language::Korean: return "Korean";
        case Language::Spanish: return "Spanish";
        case Language::French: return "French";
    }
    return "English";
}

void Setting::Start() {
    soundmanager = FindObjectOfType<SoundManager>();
    const int saved = menus::Data().GetGraphicLevel();
    Log::Info(std::to_string(saved));
    // A saved level outside the known range leaves the button images and the engine's quality as
    // they are.
    if (saved >= 0 && saved < QualitySettings::kLevelCount) {
        PressButton(saved);
        QualitySettings::SetQualityLevel(saved);
    }
}

void Setting::Update() {
    if (languageBtnImage.empty()) return;
    const std::string& now = Localization::CurrentLanguage();
    // Stays -1 for a language outside the six names, and then every button gets normalImage.
    // shownLanguage_ starts at -2, so even that case is painted once.
    int index = -1;
    for (int i = 0; i < kLanguageCount; ++i)
        if (now == LanguageName(static_cast<Language>(i))) index = i;
    if (index == shownLanguage_) return;
    shownLanguage_ = index;
    for (size_t i = 0; i < languageBtnImage.size(); ++i)
        if (Image* img = languageBtnImage[i].get()) img->sprite = static_cast<int>(i) == index ? pressImage : normalImage;
}

void Setting::PressButton(int level) {
    for (auto& img : grahicBtnImage)
        if (Image* i = img.get()) i->sprite = normalImage;
    // Only the upper bound is tested, so level must not be negative: Start filters the saved value
    // and the three buttons pass 0 to 2.
    if (level < static_cast<int>(grahicBtnImage.size()))
        if (Image* i = grahicBtnImage[static_cast<size_t>(level)].get()) i->sprite = pressImage;
}

void Setting::ChooseQuality(int level) {
    PressButton(level);
    menus::Data().SetGraphicLevel(level);
    QualitySettings::SetQualityLevel(level);
    menus::Click(soundmanager);
}

void Setting::LowQuailty() {
    Log::Info("L");
    ChooseQuality(0);
}

void Setting::MediumQuailty() { ChooseQuality(1); }

void Setting::HighQuailty() { ChooseQuality(2); }

void Setting::setlangauge(int lang) {
    if (lang < 0 || lang >= kLanguageCount) return;
    SavedData::SetInt(SavedData::LanguageKey(), lang);
    Localization::SetLanguage(LanguageName(static_cast<Language>(lang)));
    menus::Click(soundmanager);
}
