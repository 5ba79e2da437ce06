#pragma once
// Objects: a name, a tag, a layer, an active flag, a transform and
// components; children hang under the transform.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace rifle {

class Scene;
class TypeDesc;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Reparents; worldPositionStays keeps the world pose (the default).
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkMoved();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        MarkMoved();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkMoved();
    }

    // World pose, cached: a change to this transform or any parent marks it
    // and its subtree dirty, and the next read recomputes it once from the
    // parent's cached pose.
    Vec3 position() const { return World().position; }
    Quat rotation() const { return World().rotation; }
    Vec3 lossyScale() const { return World().scale; }
    // Counts changes to the world pose (its own or a parent's). Read it after
    // the pose: a service that keeps the count it last saw (physics pushing
    // poses into Bullet) knows whether the object moved since.
    std::uint32_t worldVersion() const { return version_; }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(QuatFromEuler(deg)); }

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 up() const { return rotation() * kVecUp; }
    Vec3 right() const { return rotation() * kVecRight; }

    enum class Space { Self, World };
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    // Euler degrees about own axes (Self) or the world axes (World).
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kVecUp);
    void LookAt(const Transform& target, const Vec3& worldUp = kVecUp) { LookAt(target.position(), worldUp); }

    const Mat4& localToWorldMatrix() const { return World().matrix; }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Engine;
    struct WorldPose {
        Mat4 matrix{1.0f};
        Vec3 position{0, 0, 0};
        Quat rotation = QuatIdentity();
        Vec3 scale{1, 1, 1};
    };
    const WorldPose& World() const {
        if (dirty_) Recompute();
        return world_;
    }
    void Recompute() const;
    // A dirty transform's subtree is dirty too (a clean one's parents are
    // clean), so the walk stops at the first dirty child.
    void MarkMoved() {
        ++version_;
        if (dirty_) return;
        dirty_ = true;
        for (Transform* c : children_) c->MarkMoved();
    }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1, 1, 1};
    mutable WorldPose world_;
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeDesc& type);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    Component* GetComponent(const TypeDesc& type) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups across the loaded scenes, in hierarchy order, active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool IsDestroyed() const { return destroyed_; }

private:
    friend class Engine;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> c, const TypeDesc* type, std::uint8_t callbacks);
    template <class T, class Visit> bool VisitChildren(bool includeInactive, Visit&& v) const;

    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // set on roots; children take their root's
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool awakeDeferred_ = true;  // not yet inserted into the live world
};

// Spawning and destroying, as the engine does them.
GameObject* Instantiate(const class Template& t);
GameObject* Instantiate(const class Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const class Template& t, Transform* parent);
// Destroys at the end of the frame, or after `delay` seconds of game time.
void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c, float delay = 0);
// Destroys at once (OnDisable, OnDestroy now; memory goes at the frame's end).
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);
void DontDestroyOnLoad(GameObject* go);

// Template bodies.

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>(), nullptr, CallbacksOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T, class Visit>
bool GameObject::VisitChildren(bool includeInactive, Visit&& v) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = dynamic_cast<T*>(c.get()))
                if (v(t)) return true;
    for (Transform* ch : transform_.children())
        if (ch->gameObject()->VisitChildren<T>(includeInactive, v)) return true;
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&](T* t) { found = t; return true; });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); return false; });
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }

}  // namespace rifle
