/*
 * Mirrors the ad state held by AdSandbox and AdMob into UI objects, and keeps no ad state of its
 * own. Update polls that state: it builds the overlay when an ad appears, rewrites its texts and
 * progress while the ad runs, and destroys it when the ad is gone, with the banner handled the
 * same way beforehand. The Ref members tell whether the objects still exist, and the raw pointers
 * to texts and images may be used only while root_ resolves. Click calls Update first, so it tests
 * against the current layout.
 */
#include "AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/adnetworks/AdMob.h"
#include "platform/adnetworks/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rifle {

namespace {

// Anchors are fractions of the parent. Equal anchors pin the child to a point with `size` as its
// size; anchors {0, 0} to {1, 1} with a zero size make it fill the parent, as the backdrop does.
GameObject* Child(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    GameObject* go = Engine::Get().CreateObject(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

// Centred on the parent and shifted by `pos`. The Text is returned so the caller can set its
// words, once or on each update.
Text* Label(GameObject* parent, const char* name, Vec2 pos, Vec2 size, int fontSize, Color color) {
    GameObject* go = Child(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = go->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

// A banner's size in canvas units (a smart banner spans the width) and its
// anchor.
Vec2 BannerSizeOf(BannerSize size) {
    switch (size) {
        case BannerSize::Banner: return {320, 50};
        // The zero width is a mark that UpdateBanner reads as "stretch across the screen".
        case BannerSize::SmartBanner: return {0, 50};
        case BannerSize::MediumRectangle: return {300, 250};
        case BannerSize::IABBanner: return {468, 60};
        case BannerSize::Leaderboard: return {728, 90};
    }
    // Reached only by a value outside the enumerators, which gets the plain banner's size.
    return {320, 50};
}

// The result serves as both anchor and pivot, with y growing upwards: 0 is the bottom edge and 1
// the top.
Vec2 BannerAnchorOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom: return {0.5f, 0};
        case BannerPosition::Top: return {0.5f, 1};
        case BannerPosition::TopLeft: return {0, 1};
        case BannerPosition::TopRight: return {1, 1};
        case BannerPosition::BottomLeft: return {0, 0};
        case BannerPosition::BottomRight: return {1, 0};
        case BannerPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

}  // namespace

// Builds the strip once and then leaves it alone, so size and position are read from the settings
// at the moment the banner appears; a change shows after it has been hidden and shown again.
void AdOverlay::UpdateBanner() {
    // A full-screen ad hides the banner, which is built afresh when the ad has gone.
    const bool show = AdMob::BannerVisible() && !AdSandbox::OnScreen();
    if (!show) {
        if (GameObject* b = banner_.get()) DestroyImmediate(b);
        banner_ = {};
        return;
    }
    if (banner_.get()) return;
    const AdMobSettings& s = AdMob::Settings();
    GameObject* root = Engine::Get().CreateObject("TestBanner");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    // One below the ad overlay's 32000, so the overlay sorts above the banner.
    canvas->sortOrder = 31999;
    canvas->matchWidthOrHeight = 0.5f;
    root->AddComponent<RectTransform>();
    const Vec2 size = BannerSizeOf(s.bannerSize);
    const Vec2 anchor = BannerAnchorOf(s.bannerPosition);
    // A smart banner stretches across; the others sit at their anchor.
    const bool wide = size.x == 0;
    // A smart banner at the bottom has the anchor {0.5, 0}, which is widened here to {0, 0} and
    // {1, 0}; with the size {0, 50} it spans the width and is 50 high.
    GameObject* strip = Child(root, "Banner", wide ? Vec2{0, anchor.y} : anchor, wide ? Vec2{1, anchor.y} : anchor, {0, 0}, size);
    // The pivot equals the anchor, so the strip lies inside the screen: for TopRight, {1, 1}, its
    // own top right corner sits on the screen's.
    strip->GetComponent<RectTransform>()->pivot = anchor;
    strip->AddComponent<Image>()->color = Color{0.16f, 0.2f, 0.3f, 0.95f};
    // The label is pinned to the strip's centre and does not stretch with it, so a smart banner,
    // whose width is 0 here, needs a width of its own.
    Text* t = Label(strip, "Label", {0, 0}, {wide ? 1280.0f : size.x, size.y}, 22, Color{1, 0.82f, 0.3f, 1});
    t->text = "Test Banner  \u00b7  AdMob  \u00b7  " + std::string(EnumNames<BannerSize>::kNames[static_cast<int>(s.bannerSize)]);
    banner_ = Ref<GameObject>(root);
}

// Creates the whole overlay and caches the parts that Update rewrites. Call it only when root_ is
// empty, or a second overlay would be made and the first one's reference lost.
void AdOverlay::Build() {
    Engine& engine = Engine::Get();
    GameObject* root = engine.CreateObject("TestAdOverlay");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = 32000;  // over every game canvas
    canvas->matchWidthOrHeight = 0.5f;
    root->AddComponent<RectTransform>();
    GameObject* back = Child(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<Image>()->color = Color{0.05f, 0.06f, 0.09f, 1};
    GameObject* frame = Child(root, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 420});
    frame->AddComponent<Image>()->color = Color{0.16f, 0.2f, 0.3f, 1};
    Label(frame, "Heading", {0, 130}, {880, 110}, 96, Color{1, 0.82f, 0.3f, 1})->text = "Test Ad";
    title_ = Label(frame, "Network", {0, 20}, {880, 60}, 40, Color{1, 1, 1, 1});
    kind_ = Label(frame, "Kind", {0, -35}, {880, 40}, 26, Color{0.75f, 0.8f, 0.9f, 1});
    countdown_ = Label(frame, "Countdown", {0, -95}, {880, 40}, 26, Color{0.75f, 0.8f, 0.9f, 1});
    GameObject* track = Child(frame, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {760, 18});
    track->AddComponent<Image>()->color = Color{0.08f, 0.1f, 0.15f, 1};
    GameObject* bar = Child(track, "Progress", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    progress_ = bar->AddComponent<Image>();
    progress_->color = Color{1, 0.82f, 0.3f, 1};
    // The bar covers the whole track, and the fill amount decides how much of it is drawn, so
    // Update need not resize anything.
    progress_->type = ImageType::Filled;
    progress_->fillMethod = FillMethod::Horizontal;
    progress_->fillOrigin = 0;
    button_ = Child(root, "Close", {1, 1}, {1, 1}, {-110, -60}, {180, 64});
    button_->AddComponent<Image>()->color = Color{0.85f, 0.3f, 0.25f, 1};
    buttonRect_ = button_->GetComponent<RectTransform>();
    buttonLabel_ = Label(button_, "Label", {0, 0}, {180, 64}, 30, Color{1, 1, 1, 1});
    root_ = Ref<GameObject>(root);
}

void AdOverlay::Update() {
    UpdateBanner();
    const AdSandbox::Showing* ad = AdSandbox::OnScreen();
    if (!ad) {
        // The cached pointers are not reset here, so root_ has to be tested before one of them is
        // used.
        if (GameObject* root = root_.get()) DestroyImmediate(root);
        root_ = {};
        return;
    }
    if (!root_.get()) Build();
    const AdSandbox::Settings& s = AdSandbox::GetSettings();
    title_->text = ad->network + "  \u00b7  " + ad->placement;
    kind_->text = ad->rewarded ? "rewarded video" : "interstitial";
    const double length = ad->rewarded ? s.videoSeconds : s.interstitialSeconds;
    // Rounded up, so the count reaches 0 only at the end: with a length of 5 and 3.2 elapsed, 1.8
    // is left and 2 is shown. The max keeps an overrun from showing a negative number.
    const int left = static_cast<int>(std::ceil(std::max(0.0, length - ad->elapsed)));
    // A length of 0 would divide by zero, so it shows a full bar.
    progress_->SetFillAmount(length > 0 ? static_cast<float>(ad->elapsed / length) : 1.0f);
    countdown_->text = (ad->rewarded ? "Reward in " : "Closes in ") + std::to_string(left) + " s";
    const bool showing = AdSandbox::ButtonShowing();
    if (button_->activeSelf() != showing) button_->SetActive(showing);
    buttonLabel_->text = ad->rewarded ? "Skip" : "Close";
}

bool AdOverlay::Click(Vec2 screenPoint) {
    // An ad shown earlier in this loop has not been drawn yet: lay it out now.
    Update();
    // root_ is tested first because buttonRect_ points into the overlay and is valid only while
    // that exists. A click before the button's time falls through as unhandled.
    if (!root_.get() || !AdSandbox::ButtonShowing() || !buttonRect_->ContainsScreenPoint(screenPoint)) return false;
    return AdSandbox::PressButton();
}

}  // namespace rifle
