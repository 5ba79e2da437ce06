#pragma once
// The settings panel's desktop page: field of view, mouse sensitivity (a
// slider and fine steps), invert Y, window mode, V-Sync, frame-rate cap and
// key rebinding with a reset to the defaults. Every widget calls one of the
// operations below; each change goes to the running desktop settings
// (saved at once under their own "desktop.*" keys, applied by the window
// client between frames) and the widgets show what is now in force.
//
// A key row's button starts listening: its label shows "..." and the next
// keyboard key pressed becomes the action's key (Esc gives up). Rows name
// an action as the binding table does: a button ("Jump") or an axis
// direction ("Vertical+").

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class DesktopSettingsPanel : public rifle::Component {
public:
    rifle::Ref<rifle::Slider> fieldOfViewSlider;  // horizontal degrees at 16:9
    rifle::Ref<rifle::Text> fieldOfViewText;
    rifle::Ref<rifle::Slider> sensitivitySlider;
    rifle::Ref<rifle::Text> sensitivityText;
    rifle::Ref<rifle::Slider> musicVolumeSlider;  // the music bus, 0..1
    rifle::Ref<rifle::Text> musicVolumeText;
    rifle::Ref<rifle::Toggle> invertYToggle;
    rifle::Ref<rifle::Toggle> vsyncToggle;
    std::vector<rifle::Ref<rifle::Image>> windowModeImages;  // windowed, borderless, fullscreen
    std::shared_ptr<rifle::Sprite> normalImage;
    std::shared_ptr<rifle::Sprite> pressImage;
    std::vector<int> frameCaps;  // the choices, frames a second; 0 none
    rifle::Ref<rifle::Text> frameCapText;
    std::string noCapKey;        // string-table key of the label for 0
    std::vector<std::string> keyActions;
    std::vector<rifle::Ref<rifle::Text>> keyTexts;  // same order as keyActions
    std::vector<std::string> padActions;            // the button actions with a controller button
    std::vector<rifle::Ref<rifle::Text>> padTexts;  // same order as padActions

    void SetFieldOfView(float horizontalDegrees);
    void SetMouseSensitivity(float k);
    void StepMouseSensitivity(int steps);
    void SetInvertY(bool on);
    // The music bus's volume under the master (saved as desktop.musicVolume).
    void SetMusicVolume(float v);
    void SetVSync(bool on);
    void SetWindowMode(int mode);  // 0 windowed, 1 borderless, 2 fullscreen
    void StepFrameCap(int steps);
    void Listen(std::string action);
    // Waits for the controller button to give the action (Start gives up).
    void ListenPad(std::string action);
    void ResetKeys();
    // The action waiting for a key, or empty.
    std::string listening() const { return listening_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<DesktopSettingsPanel>& t);

private:
    void Show();
    void ShowKeys();

    std::string listening_;
    std::string listeningPad_;
    std::string ignoreKey_;  // the navigation key that started the listening
    bool showing_ = false;  // widgets being set from the settings: their notifications change nothing
};
