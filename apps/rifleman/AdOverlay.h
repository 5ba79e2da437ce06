#pragma once
// The sandbox networks' "Test Ad" on the desktop: a full-screen canvas
// naming the network and the placement, with a countdown and a close button
// (Skip on a rewarded video) once the button's time has come. It is built
// from UI objects kept across scene loads while an ad is on screen, and
// removed when the ad goes. AdMob's banner, while it shows, is a strip of
// its size at its position.

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace rifle {

class Image;
class Text;
class RectTransform;

class AdOverlay {
public:
    // Shows, refreshes or removes the overlay for the ad now on screen.
    void Update();
    // A click at a screen point (pixels, y up): true when it pressed the
    // overlay's button.
    bool Click(Vec2 screenPoint);

private:
    void Build();
    void UpdateBanner();
    Ref<GameObject> root_;
    Ref<GameObject> banner_;
    Text* title_ = nullptr;
    Text* kind_ = nullptr;
    Text* countdown_ = nullptr;
    Image* progress_ = nullptr;
    GameObject* button_ = nullptr;
    Text* buttonLabel_ = nullptr;
    RectTransform* buttonRect_ = nullptr;
};

}  // namespace rifle
