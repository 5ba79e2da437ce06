#pragma once
// Pointer events for widgets and for 3D objects. The platform reports each
// pointer (the mouse, each touch) with SetPointer; changes queue up and are
// dispatched in order at the start of the next frame (BeginFrame, before
// input is sampled and before any Update), so a tap that starts and ends
// between two frames still gives down, up and click.
//
// What is under a point: the topmost enabled raycastTarget Graphic of the
// active root canvases (higher sortOrder first, then later enabled; inside a
// canvas later siblings and children are on top of earlier ones), clipped by
// RectMasks; when no widget is there, the world picker (physics ray casts,
// set by the window client or the physics glue). Events then go to the
// nearest object from there up its parents that has an enabled
// PointerHandler. A drag goes to the nearest handler that WantsDrag: at the
// first movement when that is the pressed object itself (sliders,
// joysticks), after dragThreshold pixels when it is an ancestor (a scroll
// view under a button), which also cancels the button's click.

#include <array>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

namespace rifle {

class Canvas;
class SpriteRenderer;
class TextMesh;

class UiSystem : public EngineSystem {
public:
    static constexpr int kMousePointer = -1;
    static constexpr int kDriverPointer = -2;
    static constexpr int kMaxTouches = 10;  // touch ids 0..9
    // Pointer positions and moves are held within this many pixels of the
    // origin either way (far beyond any screen), so they stay finite.
    static constexpr float kMaxPointerPixels = 100000.0f;

    UiSystem();
    ~UiSystem() override;

    int Order() const override { return -20; }
    void BeginFrame() override;
    void OnSceneLoaded(Scene& scene) override;

    // Feeding (between frames). Ids: kMousePointer or a touch id.
    void SetPointer(int id, Vec2 screenPoint, bool pressed);

    using WorldPicker = std::function<GameObject*(Vec2 screenPoint)>;
    void SetWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }

    // The object of the topmost raycast-target graphic at the point.
    GameObject* RaycastUi(Vec2 screenPoint) const;
    // The widget there, or else what the world picker finds.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Whether the pointer was over a widget when last dispatched (game code
    // skips shooting at taps on buttons).
    bool IsPointerOverUi(int id) const;
    // Whether a press of the pointer landed on a widget since the last call
    // (the input system keeps such a press from the game).
    bool TakeWidgetPress(int id);
    // Lets go of the pointer's press without a click (the mouse was captured).
    void CancelPointer(int id);

    // Sends one event straight to the handlers on `go` (the driver). The
    // driver pointer starts at the object's rect centre on "down" and moves
    // by `delta` on "drag" (held within kMaxPointerPixels). Returns how many
    // handlers got it.
    int SendPointer(GameObject* go, PointerEventType type, Vec2 delta = {0, 0});

    // The nearest object from `go` up that has an enabled handler (that
    // wants drags, if asked).
    static GameObject* FindHandler(GameObject* go, bool wantsDrag);
    // Delivers to every enabled handler on the object.
    static int Dispatch(GameObject* go, PointerEventType type, const PointerEvent& e);

    float dragThreshold = 5.0f;  // pixels

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    // Enabled canvases in the order they were enabled (the renderer sorts).
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Sprites and texts in the 3D world that are switched on, in enable
    // order, for the renderer.
    void Add(SpriteRenderer* s);
    void Remove(SpriteRenderer* s);
    void Add(TextMesh* t);
    void Remove(TextMesh* t);
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }

private:
    struct Pointer {
        int id = 0;
        bool inUse = false;
        bool pressed = false;
        bool dragging = false;
        bool clickable = false;
        bool overUi = false;
        bool widgetPress = false;  // a press on a widget not yet taken
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Vec2 dragFrom{0, 0};
        Ref<GameObject> hovered;
        Ref<GameObject> pressTarget;
        Ref<GameObject> dragTarget;
    };
    struct Change {
        int id = 0;
        Vec2 position{0, 0};
        bool pressed = false;
        bool transition = false;  // a press or a release, not just a move
    };

    Pointer* Slot(int id, bool create);
    PointerEvent EventFor(const Pointer& p) const;
    void MoveTo(Pointer& p, Vec2 position);
    void Press(Pointer& p);
    void Release(Pointer& p);
    void UpdateHover(Pointer& p);
    GameObject* HitTree(GameObject* go, const UiFrame& parent, Vec2 point) const;

    std::array<Pointer, kMaxTouches + 2> pointers_{};  // mouse, driver, touches
    std::vector<Change> queue_;
    std::vector<Canvas*> canvases_;  // in enable order
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh*> textMeshes_;
    mutable std::vector<Canvas*> sorted_;
    WorldPicker worldPicker_;
};

}  // namespace rifle
