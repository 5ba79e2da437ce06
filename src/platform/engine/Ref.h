#pragma once
// A reference that never dangles: it reads as empty once its target has been
// destroyed. Used for every designer-wired reference and for anything a
// component keeps across frames.

#include <type_traits>

#include "platform/engine/Object.h"

namespace rifle {

class GameObject;
class Transform;

Handle HandleOf(const Object* o);
Handle HandleOf(const Transform* t);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? HandleOf(p) : Handle{}), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return Object::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    // Both pointer forms: with only the const one, `ref == p` for a plain T*
    // is ambiguous against the built-in comparison through operator T*().
    bool operator==(T* p) const { return get() == p; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { *this = Ref(); }

private:
    Handle handle_;
    T* ptr_ = nullptr;
};

}  // namespace rifle
