/*
 * Shows the desktop settings on a menu page and writes the player's changes back. The setters pass
 * a value to `DesktopSettings` or the audio listener and then call `Show`, which reads everything
 * again, so the page displays what was actually stored. Rebinding takes two steps: `Listen` or
 * `ListenPad` notes the action, and `Update` waits for the key or button to bind to it. Each
 * clears the other's action, so a key and a pad capture do not run together.
 */
#include "menus/DesktopSettingsPanel.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/input/DesktopControls.h"
#include "platform/input/DesktopSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/l10n/Localization.h"

using namespace rifle;

RIFLEMAN_COMPONENT(DesktopSettingsPanel);

namespace {

// The scenes' own view: 60 degrees vertical is about 91 across at 16:9.
constexpr float kSceneHorizontal = 91.0f;
// The position is the mode number that `SetWindowMode` takes and the index into
// `windowModeImages`, so the order must match the page's buttons.
const char* const kModes[] = {"windowed", "borderless", "fullscreen"};

// "left shift" -> "Left Shift"
std::string KeyLabel(const std::string& key) {
    std::string out = key;
    bool start = true;
    for (char& c : out) {
        // Cast to unsigned first, because toupper is undefined for negative char values.
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    // An action without a key shows as a dash.
    return out.empty() ? "-" : out;
}

}  // namespace

void DesktopSettingsPanel::Describe(TypeInfo<DesktopSettingsPanel>& t) {
    t.field("fieldOfViewSlider", &DesktopSettingsPanel::fieldOfViewSlider)
        .field("fieldOfViewText", &DesktopSettingsPanel::fieldOfViewText)
        .field("sensitivitySlider", &DesktopSettingsPanel::sensitivitySlider)
        .field("sensitivityText", &DesktopSettingsPanel::sensitivityText)
        .field("musicVolumeSlider", &DesktopSettingsPanel::musicVolumeSlider)
        .field("musicVolumeText", &DesktopSettingsPanel::musicVolumeText)
        .field("invertYToggle", &DesktopSettingsPanel::invertYToggle)
        .field("vsyncToggle", &DesktopSettingsPanel::vsyncToggle)
        .field("windowModeImages", &DesktopSettingsPanel::windowModeImages)
        .field("normalImage", &DesktopSettingsPanel::normalImage)
        .field("pressImage", &DesktopSettingsPanel::pressImage)
        .field("frameCaps", &DesktopSettingsPanel::frameCaps)
        .field("frameCapText", &DesktopSettingsPanel::frameCapText)
        .field("noCapKey", &DesktopSettingsPanel::noCapKey)
        .field("keyActions", &DesktopSettingsPanel::keyActions)
        .field("keyTexts", &DesktopSettingsPanel::keyTexts)
        .field("padActions", &DesktopSettingsPanel::padActions)
        .field("padTexts", &DesktopSettingsPanel::padTexts)
        .operation("SetFieldOfView", &DesktopSettingsPanel::SetFieldOfView)
        .operation("SetMouseSensitivity", &DesktopSettingsPanel::SetMouseSensitivity)
        .operation("StepMouseSensitivity", &DesktopSettingsPanel::StepMouseSensitivity)
        .operation("SetInvertY", &DesktopSettingsPanel::SetInvertY)
        .operation("SetMusicVolume", &DesktopSettingsPanel::SetMusicVolume)
        .operation("SetVSync", &DesktopSettingsPanel::SetVSync)
        .operation("SetWindowMode", &DesktopSettingsPanel::SetWindowMode)
        .operation("StepFrameCap", &DesktopSettingsPanel::StepFrameCap)
        .operation("Listen", &DesktopSettingsPanel::Listen)
        .operation("ListenPad", &DesktopSettingsPanel::ListenPad)
        .operation("ResetKeys", &DesktopSettingsPanel::ResetKeys)
        .operation("listening", &DesktopSettingsPanel::listening);
}

// Starts without a pending capture and reads all values afresh, as they may have changed while the
// page was closed.
void DesktopSettingsPanel::OnEnable() {
    listening_.clear();
    listeningPad_.clear();
    Show();
}

void DesktopSettingsPanel::OnDisable() {
    // Listening is switched off only if this page has a capture pending; leaving it on would keep
    // the controls waiting after the page is gone.
    if (!listening_.empty() || !listeningPad_.empty()) DesktopControls::SetListening(false);
    listening_.clear();
    listeningPad_.clear();
}

void DesktopSettingsPanel::SetFieldOfView(float h) {
    // While `Show` fills in the controls, a change they report is not the player's; without this
    // check it would be written back and `Show` would be entered again. The other slider and
    // toggle setters do the same.
    if (showing_) return;
    DesktopSettings::Current().SetFieldOfView(h);
    Show();
}

void DesktopSettingsPanel::SetMusicVolume(float v) {
    if (showing_) return;
    AudioListener::SetBusVolume(AudioBus::Music, v);
    Show();
}

void DesktopSettingsPanel::SetMouseSensitivity(float k) {
    if (showing_) return;
    DesktopSettings::Current().SetMouseSensitivity(k);
    Show();
}

void DesktopSettingsPanel::StepMouseSensitivity(int steps) {
    DesktopSettings& s = DesktopSettings::Current();
    // Relative to the stored value, not the slider's; negative steps lower it.
    s.SetMouseSensitivity(s.mouseSensitivity + static_cast<float>(steps) * DesktopSettings::kSensitivityStep);
    Show();
}

void DesktopSettingsPanel::SetInvertY(bool on) {
    if (showing_) return;
    DesktopSettings::Current().SetInvertY(on);
    Show();
}

void DesktopSettingsPanel::SetVSync(bool on) {
    if (showing_) return;
    DesktopSettings::Current().SetVSync(on);
    Show();
}

void DesktopSettingsPanel::SetWindowMode(int mode) {
    // Other numbers have no entry in `kModes` and are ignored.
    if (mode < 0 || mode > 2) return;
    DesktopSettings::Current().SetWindowMode(kModes[mode]);
    Show();
}

void DesktopSettingsPanel::StepFrameCap(int steps) {
    if (frameCaps.empty()) return;
    DesktopSettings& s = DesktopSettings::Current();
    // From the choice nearest the cap in force, so a cap set elsewhere steps sensibly.
    int at = 0;
    // Only a strictly smaller distance wins, so a tie keeps the earlier entry: with caps 30, 60
    // and 120, a cap of 75 starts from 60 and one of 45 from 30.
    for (int i = 0; i < static_cast<int>(frameCaps.size()); ++i)
        if (std::abs(frameCaps[static_cast<size_t>(i)] - s.frameCap) < std::abs(frameCaps[static_cast<size_t>(at)] - s.frameCap)) at = i;
    const int n = static_cast<int>(frameCaps.size());
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // n: with three caps, one step back from 0 gives -1, then 2.
    at = ((at + steps) % n + n) % n;
    s.SetFrameCap(frameCaps[static_cast<size_t>(at)]);
    Show();
}

void DesktopSettingsPanel::Listen(std::string action) {
    listeningPad_.clear();
    listening_ = action;
    // The key pressed next is the binding's, not a screen button's (Esc
    // gives up here instead of leaving the page); the Enter that pressed
    // this button is not it.
    ignoreKey_ = std::string(DesktopControls::KeyBeingPressed());
    DesktopControls::SetListening(true);
    ShowKeys();
}

// Needs no key to ignore, since the capture takes pad buttons and looks at the keyboard only for
// Escape.
void DesktopSettingsPanel::ListenPad(std::string action) {
    listening_.clear();
    listeningPad_ = action;
    DesktopControls::SetListening(true);
    ShowKeys();
}

// Ends a pending capture first, so that the next key pressed does not change the bindings just
// reset.
void DesktopSettingsPanel::ResetKeys() {
    listening_.clear();
    listeningPad_.clear();
    DesktopControls::SetListening(false);
    DesktopSettings::Current().ResetBindings();
    ShowKeys();
}

void DesktopSettingsPanel::Update() {
    InputSystem* in = GetSystem<InputSystem>();
    if (!listeningPad_.empty()) {
        const std::string button = DesktopControls::TakeHeardPad();
        const bool escape = in && in->keyDown() == "escape";
        if (button.empty() && !escape) return;
        // Escape and the pad's start button end the capture and leave the old binding in place.
        if (!escape && button != "start") DesktopSettings::Current().RebindPad(listeningPad_, button);
        DesktopControls::SetListening(false);
        listeningPad_.clear();
        ShowKeys();
        // The key capture below is left alone in a frame that handled the pad.
        return;
    }
    if (listening_.empty()) return;
    // Without an input system there is no key, and the capture simply goes on waiting.
    const std::string_view key = in ? in->keyDown() : std::string_view();
    // If Enter pressed the on-screen button and is still reported in the next update, that one
    // report is swallowed. The name is then forgotten, so pressing Enter again binds it.
    if (!ignoreKey_.empty() && key == ignoreKey_) {
        ignoreKey_.clear();
        return;
    }
    // A frame with no key or a different one also ends the ignoring, so the key that opened the
    // capture can be chosen from then on.
    ignoreKey_.clear();
    if (key.empty()) return;
    if (key != "escape") DesktopSettings::Current().Rebind(listening_, std::string(key));
    // Cleared only after `Rebind` has used the action, and before `ShowKeys`, which would
    // otherwise still show the dots.
    listening_.clear();
    DesktopControls::SetListening(false);
    ShowKeys();
}

void DesktopSettingsPanel::Show() {
    const DesktopSettings& s = DesktopSettings::Current();
    showing_ = true;
    // A stored value of 0 or less means no choice of the player's, so the slider shows the scenes'
    // own view.
    const float fov = s.fieldOfView > 0 ? s.fieldOfView : kSceneHorizontal;
    if (Slider* sl = fieldOfViewSlider.get()) sl->SetValueWithoutNotify(fov);
    char buf[32];
    if (Text* t = fieldOfViewText.get()) {
        // The two escaped bytes are the degree sign in UTF-8; 90.4 shows as 90°.
        std::snprintf(buf, sizeof buf, "%d\xC2\xB0", static_cast<int>(std::lround(fov)));
        t->text = buf;
    }
    if (Slider* sl = sensitivitySlider.get()) sl->SetValueWithoutNotify(s.mouseSensitivity);
    if (Text* t = sensitivityText.get()) {
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s.mouseSensitivity));
        t->text = buf;
    }
    // The music volume lives in the audio listener, not in the desktop settings.
    const float music = AudioListener::busVolume(AudioBus::Music);
    if (Slider* sl = musicVolumeSlider.get()) sl->SetValueWithoutNotify(music);
    if (Text* t = musicVolumeText.get()) {
        // The share becomes a whole percentage, 0.45 showing as "45 %"; the doubled sign prints
        // one.
        std::snprintf(buf, sizeof buf, "%d %%", static_cast<int>(std::lround(music * 100)));
        t->text = buf;
    }
    if (Toggle* t = invertYToggle.get()) t->SetIsOnWithoutNotify(s.invertY);
    if (Toggle* t = vsyncToggle.get()) t->SetIsOnWithoutNotify(s.vsync);
    // Bounded by 3 as well, the number of entries in `kModes`, however many images the scene
    // lists.
    for (size_t i = 0; i < windowModeImages.size() && i < 3; ++i)
        if (Image* img = windowModeImages[i].get()) img->sprite = s.windowMode == kModes[i] ? pressImage : normalImage;
    // A cap of 0 or less means no limit and shows the translated text instead of a number.
    if (Text* t = frameCapText.get()) t->text = s.frameCap > 0 ? std::to_string(s.frameCap) : Localization::Get(noCapKey);
    // Released once the controls are filled in; `ShowKeys` only writes texts.
    showing_ = false;
    ShowKeys();
}

void DesktopSettingsPanel::ShowKeys() {
    const DesktopSettings& s = DesktopSettings::Current();
    // Actions and texts pair up by index, and a surplus in the longer list is left untouched. The
    // action being captured shows dots until `Update` or a reset ends the capture.
    for (size_t i = 0; i < keyActions.size() && i < keyTexts.size(); ++i)
        if (Text* t = keyTexts[i].get()) t->text = keyActions[i] == listening_ ? "..." : KeyLabel(s.KeyFor(keyActions[i]));
    for (size_t i = 0; i < padActions.size() && i < padTexts.size(); ++i)
        if (Text* t = padTexts[i].get()) t->text = padActions[i] == listeningPad_ ? "..." : KeyLabel(s.PadFor(padActions[i]));
}
