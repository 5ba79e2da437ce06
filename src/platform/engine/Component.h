#pragma once
// A behaviour attached to an object. Lifecycle, in the order the engine keeps:
//   Awake      once, when the component is created on an active object, or
//              when its object first becomes active.
//   OnEnable   each time it becomes enabled and active in the hierarchy.
//   Start      once, before its first Update and after every creation step
//              of the scene load (or spawn) that made it.
//   FixedUpdate  every physics step; Update and LateUpdate every frame.
//   OnDisable  each time it stops being enabled and active in the hierarchy.
//   OnDestroy  once, when it or its object is destroyed (if it was awake).
// A destroyed component is never called again.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace rifle {

class GameObject;
class Transform;
class TypeDesc;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // The registered type (name, fields, operations).
    const TypeDesc* type() const { return type_; }
    const std::string& TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Delayed calls by operation name (scaled time). They keep running while
    // the object is inactive and die with the component.
    void Invoke(const std::string& operation, float delay);
    void InvokeRepeating(const std::string& operation, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    // Routines. Starting one on an inactive object logs an error and gives 0.
    RoutineId StartCoroutine(Routine routine);
    RoutineId StartCoroutine(const std::string& operation);
    void StopCoroutine(RoutineId id);
    void StopCoroutine(const std::string& operation);
    void StopAllCoroutines();

    // Engine callbacks; override what the behaviour needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, called on components of both objects.
    virtual void OnTriggerEnter(GameObject* /*other*/) {}
    virtual void OnTriggerStay(GameObject* /*other*/) {}
    virtual void OnTriggerExit(GameObject* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Which per-frame callbacks a type overrides (CallbacksOf<T>()): the
    // engine keeps a component on the Update, FixedUpdate and LateUpdate
    // lists only for the ones it overrides.
    enum Callback : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllCallbacks = 7 };

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    std::uint64_t serial_ = 0;      // creation order: the lists run in it
    std::uint8_t callbacks_ = kAllCallbacks;
    bool listed_ = false;           // enabled, active and started: runs the per-frame callbacks
    bool onLists_ = false;          // physically in the engine's lists (dropped lazily)
    const TypeDesc* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable is in effect (runs Update etc.)
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingStart_ = false;
};

// The per-frame callbacks T overrides, found at compile time: a type that
// does not override Update names Component's own.
template <class T>
constexpr std::uint8_t CallbacksOf() {
    return (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : Component::kUpdate) |
           (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0 : Component::kFixedUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : Component::kLateUpdate);
}

}  // namespace rifle
