/*
 * Turns reported pointer changes into events on the objects under them, and keeps the lists of
 * canvases, sprites and texts that are switched on. SetPointer just queues; BeginFrame replays the
 * queue through MoveTo and then Press or Release, and afterwards refreshes the hover of pointers
 * that stood still. A pointer's state lives in a fixed slot, whose targets are Refs looked up
 * again before use, because a handler may hide or destroy objects. Targets come from a ray through
 * the canvases or from the world picker, climbed to the nearest handler. SendPointer skips both
 * queue and ray.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PressGuard.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace rifle {

RIFLEMAN_SYSTEM(UiSystem);

namespace {

// A starting reserve, not a limit: the queue still grows past it.
constexpr size_t kQueueCapacity = 256;

// Touch ids are shifted past the two special pointers: touch 0 uses slot 2 and touch 9 slot 11,
// the last one. The id must have passed ValidId, as nothing is checked here.
size_t SlotIndex(int id) {
    if (id == UiSystem::kMousePointer) return 0;
    if (id == UiSystem::kDriverPointer) return 1;
    return static_cast<size_t>(id) + 2;
}

bool ValidId(int id) {
    return id == UiSystem::kMousePointer || id == UiSystem::kDriverPointer || (id >= 0 && id < UiSystem::kMaxTouches);
}

bool Live(const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g && g->activeInHierarchy();
}

}  // namespace

UiSystem::UiSystem() {
    queue_.reserve(kQueueCapacity);
    canvases_.reserve(16);
    sorted_.reserve(16);
}

UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas* c) {
    // A repeated add keeps the first place, so the list stays in enable order, which decides ties
    // in RaycastUi.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

void UiSystem::Add(SpriteRenderer* s) {
    if (std::find(sprites_.begin(), sprites_.end(), s) == sprites_.end()) sprites_.push_back(s);
}
void UiSystem::Remove(SpriteRenderer* s) { std::erase(sprites_, s); }
void UiSystem::Add(TextMesh* t) {
    if (std::find(textMeshes_.begin(), textMeshes_.end(), t) == textMeshes_.end()) textMeshes_.push_back(t);
}
void UiSystem::Remove(TextMesh* t) { std::erase(textMeshes_, t); }

UiSystem::Pointer* UiSystem::Slot(int id, bool create) {
    if (!ValidId(id)) return nullptr;
    Pointer& p = pointers_[SlotIndex(id)];
    if (!p.inUse) {
        if (!create) return nullptr;
        // A slot taken into use is wiped first, so no target or flag of an earlier pointer carries
        // over.
        p = Pointer{};
        p.id = id;
        p.inUse = true;
    }
    return &p;
}

void UiSystem::SetPointer(int id, Vec2 screenPoint, bool pressed) {
    // The driver pointer is set directly by SendPointer and has no place in the queue.
    if (id == kDriverPointer || !ValidId(id)) return;
    Change* last = nullptr;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->id == id) {
            last = &*it;
            break;
        }
    const Pointer& slot = pointers_[SlotIndex(id)];
    // The slot lags behind until BeginFrame, so the newest queued change of this pointer, if there
    // is one, tells whether it is down.
    bool wasPressed = last ? last->pressed : (slot.inUse && slot.pressed);
    bool transition = wasPressed != pressed;
    // Moves fold into the move before them; presses and releases all stay,
    // at the point where they happened.
    if (last && !last->transition && !transition) {
        last->position = screenPoint;
        return;
    }
    // A press at A, moves to B and C and a release at D between two frames leave three entries:
    // press A, move C, release D.
    queue_.push_back(Change{id, screenPoint, pressed, transition});
}

void UiSystem::BeginFrame() {
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Read by index and copied, since a handler called below may queue more changes and make
        // the vector reallocate. Those changes are played in this same pass.
        Change c = queue_[i];
        // Touches exist only while pressed; the mouse always does.
        Pointer* p = Slot(c.id, c.id == kMousePointer || c.pressed);
        // A touch that is not down has no slot, for instance after CancelPointer freed it, and its
        // late release is dropped here.
        if (!p) continue;
        // The move comes first, so that a press hits what is under its own point and a drag gets
        // its last stretch before the release.
        MoveTo(*p, c.position);
        if (c.pressed && !p->pressed) Press(*p);
        else if (!c.pressed && p->pressed) Release(*p);
    }
    queue_.clear();
    // Widgets move and appear under a still pointer too.
    for (Pointer& p : pointers_) {
        if (!p.inUse || p.id == kDriverPointer) continue;
        UpdateHover(p);
        if (Live(p.hovered)) Dispatch(p.hovered.get(), PointerEventType::Over, EventFor(p));
    }
}

void UiSystem::OnSceneLoaded(Scene&) {
    // The pressed flag and the position stay, as the finger may still be down. With its targets
    // gone, letting go sends no Up, Click or EndDrag.
    for (Pointer& p : pointers_) {
        p.hovered.reset();
        p.pressTarget.reset();
        p.dragTarget.reset();
        p.dragging = false;
    }
}

PointerEvent UiSystem::EventFor(const Pointer& p) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    return e;
}

void UiSystem::MoveTo(Pointer& p, Vec2 position) {
    p.position = position;
    UpdateHover(p);
    // dragFrom is the press point until the first drag is sent and the last sent point after that,
    // so a pointer that has not left it sends nothing.
    if (!p.pressed || position == p.dragFrom) return;
    if (!p.dragging && Live(p.dragTarget)) {
        bool own = p.dragTarget == p.pressTarget;
        if (own || glm::length(position - p.pressPosition) >= dragThreshold) {
            p.dragging = true;
            if (!own) p.clickable = false;
            Dispatch(p.dragTarget.get(), PointerEventType::BeginDrag, EventFor(p));
        }
    }
    // Looked up again because the BeginDrag handler may have hidden or destroyed the target.
    if (p.dragging && Live(p.dragTarget)) {
        // The first drag carries everything since the press, so content
        // follows the finger even past the threshold.
        PointerEvent e = EventFor(p);
        // With a threshold of 5, a press at x 100 moved to 103 sends nothing and leaves dragFrom
        // at 100; at 106 BeginDrag goes out, followed by a Drag with a delta of 6.
        e.delta = position - p.dragFrom;
        p.dragFrom = position;
        Dispatch(p.dragTarget.get(), PointerEventType::Drag, e);
    }
}

void UiSystem::Press(Pointer& p) {
    p.pressed = true;
    p.dragging = false;
    p.clickable = true;
    p.pressPosition = p.dragFrom = p.position;
    GameObject* hit = RaycastUi(p.position);
    // Set before the guard below, so a press that the guard swallows still counts as one on a
    // widget for TakeWidgetPress.
    if (hit) p.widgetPress = true;
    else if (worldPicker_) hit = worldPicker_(p.position);
    // A panel that has just opened by itself takes the press but does nothing with it.
    if (PressGuard::Blocks(hit)) hit = nullptr;
    // Both searches start from the same hit, so the drag target is the press target itself or one
    // of its ancestors, and both are null when nothing was hit.
    p.pressTarget = FindHandler(hit, false);
    p.dragTarget = FindHandler(hit, true);
    if (Live(p.pressTarget)) Dispatch(p.pressTarget.get(), PointerEventType::Down, EventFor(p));
}

void UiSystem::Release(Pointer& p) {
    p.pressed = false;
    // Built before dragging is cleared, so Up, Click and EndDrag can still tell that a drag was
    // going on.
    PointerEvent e = EventFor(p);
    if (Live(p.pressTarget)) {
        Dispatch(p.pressTarget.get(), PointerEventType::Up, e);
        // The release point must lead to the same handler as the press: pressing a button, sliding
        // off it and letting go gives Up but no Click. Children of one handler count as the same
        // place.
        if (p.clickable && FindHandler(Raycast(p.position), false) == p.pressTarget.get())
            Dispatch(p.pressTarget.get(), PointerEventType::Click, e);
    }
    if (p.dragging && Live(p.dragTarget)) Dispatch(p.dragTarget.get(), PointerEventType::EndDrag, e);
    p.dragging = false;
    p.pressTarget.reset();
    p.dragTarget.reset();
    if (p.id != kMousePointer) {
        // A lifted finger leaves whatever it was over.
        if (Live(p.hovered)) Dispatch(p.hovered.get(), PointerEventType::Exit, e);
        // Frees the slot, so the next touch with this id starts clean. The mouse keeps its slot
        // and its hover.
        p = Pointer{};
    }
}

void UiSystem::UpdateHover(Pointer& p) {
    GameObject* hit = RaycastUi(p.position);
    // Taken from the graphic that was hit, before handlers are looked for, so a plain panel
    // without a handler still counts as a widget.
    p.overUi = hit != nullptr;
    if (!hit && worldPicker_) hit = worldPicker_(p.position);
    GameObject* now = FindHandler(hit, false);
    GameObject* before = p.hovered.get();
    if (now == before) return;
    PointerEvent e = EventFor(p);
    if (before && before->activeInHierarchy()) Dispatch(before, PointerEventType::Exit, e);
    // Stored before Enter goes out, so the state already names the new object while its handlers
    // run.
    p.hovered = now;
    if (now) Dispatch(now, PointerEventType::Enter, e);
}

bool UiSystem::IsPointerOverUi(int id) const {
    if (!ValidId(id)) return false;
    const Pointer& p = pointers_[SlotIndex(id)];
    return p.inUse && p.overUi;
}

bool UiSystem::TakeWidgetPress(int id) {
    if (!ValidId(id)) return false;
    Pointer& p = pointers_[SlotIndex(id)];
    const bool took = p.inUse && p.widgetPress;
    // Reading clears the flag, so several presses between two calls are reported once.
    p.widgetPress = false;
    return took;
}

void UiSystem::CancelPointer(int id) {
    if (!ValidId(id)) return;
    // Queued changes go first, or a press still waiting there would be played in the next frame.
    std::erase_if(queue_, [id](const Change& c) { return c.id == id; });
    Pointer& p = pointers_[SlotIndex(id)];
    if (!p.inUse || !p.pressed) return;
    // Cleared before Release, which then sends Up, and EndDrag if a drag was going on, but no
    // Click. This happens at once, not at the next BeginFrame.
    p.clickable = false;
    Release(p);
}

GameObject* UiSystem::RaycastUi(Vec2 point) const {
    // sorted_ is scratch memory shared by the calls, so despite the const two threads must not
    // cast rays at the same time.
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
    // Topmost first: higher sort order, then the later enabled. Insertion
    // sort: a handful of canvases, and no allocation.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder <= sorted_[j]->sortOrder; --j) std::swap(sorted_[j - 1], sorted_[j]);
    for (Canvas* c : sorted_)
        if (GameObject* hit = HitTree(c->gameObject(), c->RootFrame(), point)) return hit;
    return nullptr;
}

namespace {

// What hit testing needs from one object, in one pass over its components
// (registered types compare by pointer; only the rest pay for a cast).
struct NodeParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    Graphic* graphic = nullptr;
};

// The first live component of a kind is taken even when it is disabled; HitTree asks the mask and
// the graphic itself whether they are enabled.
NodeParts Scan(const GameObject* go) {
    static const TypeDesc* const kRect = TypeRegistry::Of<RectTransform>();
    static const TypeDesc* const kCanvas = TypeRegistry::Of<Canvas>();
    static const TypeDesc* const kMask = TypeRegistry::Of<RectMask>();
    NodeParts p;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        const TypeDesc* t = c->type();
        if (t == kRect) {
            if (!p.rect) p.rect = static_cast<RectTransform*>(c.get());
        } else if (t == kCanvas) {
            if (!p.canvas) p.canvas = static_cast<Canvas*>(c.get());
        } else if (t == kMask) {
            if (!p.mask) p.mask = static_cast<RectMask*>(c.get());
        } else if (!p.graphic) {
            p.graphic = dynamic_cast<Graphic*>(c.get());
        }
    }
    return p;
}

}  // namespace

// Searches from front to back: the last child first, then earlier ones, and the object's own
// graphic at the end, since children are painted over it. The point is passed by value, so a turn
// applied here reaches the subtree but not the siblings.
GameObject* UiSystem::HitTree(GameObject* go, const UiFrame& parent, Vec2 point) const {
    if (!go->activeInHierarchy()) return nullptr;
    NodeParts parts = Scan(go);
    const bool rootCanvas = parts.canvas && parts.canvas->isRootCanvas();
    // A root canvas starts from its own frame whatever is above it, and an object without a rect
    // hands its parent's frame down unchanged.
    UiFrame frame = rootCanvas ? parts.canvas->RootFrame() : parts.rect ? parts.rect->FrameIn(parent) : parent;
    // A turn about z turns the object and its subtree about its rect's pivot
    // as it is painted: the point is turned back the other way, so the turned
    // rects are tested where they are seen.
    if (parts.rect && !rootCanvas) {
        const Quat& q = go->transform()->localRotation();
        // For a turn about z the quaternion holds the sine and cosine of half the angle, hence the
        // doubling: z and w both 0.707 give 45 degrees, so the turn is 90.
        const float angle = q.z != 0 ? 2 * std::atan2(q.z, q.w) : 0.0f;
        if (std::fabs(angle) > 1e-6f) {
            const UiRect screen = frame.ToScreen(frame.rect);
            const Vec2 pivot = screen.min + screen.size * parts.rect->pivot;
            const float c = std::cos(angle), s = std::sin(angle);
            const Vec2 d = point - pivot;
            // Turns by minus the angle. At 90 degrees a point 10 above the pivot, d = (0, 10),
            // becomes (10, 0) and is tested to the right of it.
            point = pivot + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
        }
    }
    // Tested before the children, so a point outside the mask rules out the whole subtree along
    // with the object's own graphic.
    if (parts.mask && parts.mask->isActiveAndEnabled() && !frame.ToScreen(frame.rect).Contains(point)) return nullptr;
    const auto& kids = go->transform()->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = HitTree(kids[i]->gameObject(), frame, point)) return hit;
    Graphic* g = parts.graphic;
    // No handler is needed to be hit: a bare graphic still covers what lies behind it, and
    // FindHandler climbs from it later.
    if (g && parts.rect && g->raycastTarget && g->isActiveAndEnabled() && frame.ToScreen(frame.rect).Contains(point)) return go;
    return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 point) const {
    if (GameObject* hit = RaycastUi(point)) return hit;
    return worldPicker_ ? worldPicker_(point) : nullptr;
}

// A null object gives null, so callers can pass the result of a missed ray straight in. The search
// begins at the object itself.
GameObject* UiSystem::FindHandler(GameObject* go, bool wantsDrag) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (!wantsDrag || h->WantsDrag())) return t->gameObject();
        }
    }
    return nullptr;
}

int UiSystem::Dispatch(GameObject* go, PointerEventType type, const PointerEvent& e) {
    int reached = 0;
    // By index: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        // Checked just before each call, so a component that an earlier handler disabled or
        // destroyed is left out and not counted.
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h) continue;
        ++reached;
        switch (type) {
            case PointerEventType::Enter: h->OnPointerEnter(e); break;
            case PointerEventType::Exit: h->OnPointerExit(e); break;
            case PointerEventType::Down: h->OnPointerDown(e); break;
            case PointerEventType::Up: h->OnPointerUp(e); break;
            case PointerEventType::Click: h->OnPointerClick(e); break;
            case PointerEventType::BeginDrag: h->OnBeginDrag(e); break;
            case PointerEventType::Drag: h->OnDrag(e); break;
            case PointerEventType::EndDrag: h->OnEndDrag(e); break;
            case PointerEventType::Over: h->OnPointerOver(e); break;
        }
    }
    return reached;
}

// Delivers exactly the one event asked for: no hover, click or drag start is derived from it, so
// the driver sends the whole sequence itself. The slot carries position and flags from one call to
// the next.
int UiSystem::SendPointer(GameObject* go, PointerEventType type, Vec2 delta) {
    auto held = [](Vec2 v) {
        // NaN and infinity become 0 and other values are clamped, so a bad delta cannot spoil the
        // stored position for later events.
        for (int i = 0; i < 2; ++i) v[i] = std::isfinite(v[i]) ? std::clamp(v[i], -kMaxPointerPixels, kMaxPointerPixels) : 0.0f;
        return v;
    };
    delta = held(delta);
    Pointer& p = *Slot(kDriverPointer, true);
    if (type == PointerEventType::Down || type == PointerEventType::Enter) {
        // Without a rect the pointer stays where the last event left it.
        if (RectTransform* rt = go->GetComponent<RectTransform>()) p.position = held(rt->GetWorldRect().center());
    }
    if (type == PointerEventType::Down) {
        p.pressed = true;
        p.pressPosition = p.position;
    }
    if (type == PointerEventType::Drag || type == PointerEventType::BeginDrag) {
        // Held again after the sum, as two values within the limit can add up beyond it: 99990 +
        // 50 gives 100000.
        p.position = held(p.position + delta);
        p.dragging = true;
    }
    if (type == PointerEventType::Up) p.pressed = false;
    if (type == PointerEventType::EndDrag) p.dragging = false;
    PointerEvent e = EventFor(p);
    e.delta = delta;
    return Dispatch(go, type, e);
}

}  // namespace rifle
