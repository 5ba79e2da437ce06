/*
 * Implements the transform tree with its cached world poses, and the object calls built on it.
 * World setters convert their input to local values and mark the subtree dirty; the next read
 * recomputes the pose from the parents down. Lookups, spawning and destroying are passed to
 * Engine. Engine also hears of parent changes, and of activity and component changes once
 * awakeDeferred_ is off.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

namespace rifle {

Handle HandleOf(const Object* o) { return o->handle(); }
// A transform has no handle of its own and answers with its object's. Neither overload accepts
// null.
Handle HandleOf(const Transform* t) { return t->gameObject()->handle(); }

// ---- Transform ----

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Takes the first live child that matches at each level and never backtracks: for "A/B" with two
// children named A, a B under the second is not found. Inactive children match too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject_->name == part && !c->gameObject_->IsDestroyed()) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // cur is still this when the path was empty, which counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootsAsTransforms;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject_->scene()) {
        // Roots have no parent list, so their order comes from the scene, copied on each call.
        for (GameObject* g : s->rootObjects()) rootsAsTransforms.push_back(g->transform());
        list = &rootsAsTransforms;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// Does nothing on a root, whose order is not held in a transform.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, when the list is one shorter: moving A to 5 in [A, B, C] clamps
    // to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::Recompute() const {
    // Translation × rotation × scale, written out: the rotation's columns
    // scaled, the position in the last column.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f), Vec4(r[2] * localScale_.z, 0.0f),
                     Vec4(localPosition_, 1.0f));
    if (parent_) {
        // World() recomputes a dirty parent first, so a clean transform never sits under a dirty
        // one. MarkMoved relies on that when it stops early.
        const WorldPose& p = parent_->World();
        world_.matrix = p.matrix * local;
        world_.position = Vec3(world_.matrix[3]);
        world_.rotation = glm::normalize(p.rotation * localRotation_);
        // A per-axis product, which cannot express the shear of a turned child under an unevenly
        // scaled parent. The matrix does hold it.
        world_.scale = p.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    dirty_ = false;
}

// Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0,
// 0). The parent's matrix must be invertible, so none of its axes may have scale 0.
void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)) : p;
    MarkMoved();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over many turns.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkMoved();
}

static Vec3 EulerOf(const Quat& q) {
    // Inverse of QuatFromEuler (Z, then X, then Y), in degrees 0..360.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.2 degrees of pitch, Y and Z turn about nearly the same axis and cannot be told
    // apart. The other branch sets z to 0 and gives the whole turn to y.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.0f;
        // Needed after the line above as well: a tiny negative such as -0.000001 plus 360 rounds
        // to exactly 360 and must become 0.
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

Vec3 Transform::eulerAngles() const { return EulerOf(rotation()); }
Vec3 Transform::localEulerAngles() const { return EulerOf(localRotation_); }

// Self turns delta by the rotation but does not scale it, so its length is in world units.
void Transform::Translate(const Vec3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat q = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The overload below follows the same rule.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat q = QuatAngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Swings the offset from the point and turns the object by the same amount, so it keeps the same
// side towards the point.
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = QuatAngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(QuatLookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}

// A transform counts as its own child here. SetParent relies on this to refuse an object as its
// own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: " + gameObject_->name + " cannot become a child of its own descendant");
        return;
    }
    // Read the world pose before relinking, since afterwards it would come from the new parent.
    // These reads also clear the dirty flag, so the MarkMoved below reaches the children.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Transform* old = parent_;
    if (old) {
        auto& l = old->children_;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    MarkMoved();
    // Without this the local values stay as they were and the world pose follows the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local 3. An axis where the parent's
        // scale is 0 takes the world scale undivided.
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Told last, when both child lists and the pose are settled. The old parent is passed because
    // it can no longer be read from the transform.
    if (Engine* e = Engine::Current()) e->OnParentChanged(gameObject_, old);
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

// Reads scene_ from the root, so a reparented object takes its new root's scene without an update.
Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // Before the object enters the live world the flag is just stored, and activeInHierarchy_ is
    // left alone.
    if (!awakeDeferred_) Engine::Get().PropagateActive(this);
}

// Returns null on a destroyed object, and the component is freed. Without a type it looks one up
// by the component's dynamic type.
Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeDesc* type, std::uint8_t callbacks) {
    if (destroyed_) return nullptr;
    if (!type) {
        const Component& component = *c;
        type = TypeRegistry::Find(typeid(component));
    }
    c->gameObject_ = this;
    c->type_ = type;
    c->callbacks_ = callbacks;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Owner, type and callbacks must be set before this call, as Engine receives the finished
    // component. The raw pointer survives the move because the list owns the same heap object.
    if (!awakeDeferred_) Engine::Get().OnComponentAttached(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeDesc& type) {
    if (!type.create) return nullptr;
    return Attach(type.create(), &type, type.callbacks);
}

// Compares the exact type, so a derived component does not match its base here, unlike in the
// template version, which uses dynamic_cast.
Component* GameObject::GetComponent(const TypeDesc& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type_ == &type) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(std::string(nameOrPath), false); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Get().Walk([&](GameObject* g) {
        if (g->tag == tag) {
            found = g;
            // True ends the walk at the first match; the list version below returns false to visit
            // the rest.
            return true;
        }
        return false;
    }, false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Get().Walk([&](GameObject* g) {
        if (g->tag == tag) out.push_back(g);
        return false;
    }, false);
    return out;
}

// ---- free functions ----

GameObject* Instantiate(const Template& t) { return Engine::Get().Spawn(t, nullptr, nullptr, nullptr); }
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Engine::Get().Spawn(t, parent, &position, &rotation);
}
GameObject* Instantiate(const Template& t, Transform* parent) { return Engine::Get().Spawn(t, parent, nullptr, nullptr); }
void Destroy(GameObject* go, float delay) { Engine::Get().Destroy(go, delay); }
void Destroy(Component* c, float delay) { Engine::Get().Destroy(c, delay); }
void DestroyImmediate(GameObject* go) { Engine::Get().DestroyImmediate(go); }
void DestroyImmediate(Component* c) { Engine::Get().DestroyImmediate(c); }
void DontDestroyOnLoad(GameObject* go) { Engine::Get().MarkDontDestroyOnLoad(go); }

GameObject* GameObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }
GameObject* GameObjectOf(Transform* t) { return t ? t->gameObject() : nullptr; }
Transform* TransformOf(GameObject* go) { return go ? go->transform() : nullptr; }
std::string ObjectPath(const GameObject* go) {
    if (!go) return "";
    std::string path;
    // Climbs from the object to its root, putting names in front: Button under Panel gives
    // "/Panel/Button". Siblings with the same name share a path.
    for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name + path;
    return path;
}

}  // namespace rifle
