#pragma once
// One registration table per component type (and per static class): what
// designers can set and what can be called by name. The scene loader,
// delayed calls, button bindings, animation events and the automation driver
// all read this one table.
//
//   class Blinker : public Component {
//   public:
//       float period = 0.5f;
//       void Toggle();
//       static void Describe(TypeInfo<Blinker>& t) {
//           t.field("period", &Blinker::period).operation("Toggle", &Blinker::Toggle);
//       }
//   };
//   RIFLEMAN_COMPONENT(Blinker);      // in Blinker.cpp
//
// Static classes use RIFLEMAN_CLASS and staticField / staticOperation.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace rifle {

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, const ValueContext&)> set;  // throws ValueError
    std::function<Json(const Component&)> get;
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    bool returnsRoutine = false;
    // Calls on `self` with a JSON array of arguments; throws ValueError on a
    // wrong count or type. A routine is started on `self`.
    std::function<Json(Component* self, const Json& args, const ValueContext&)> call;
    // Routines only: makes the routine without starting it, so the starter
    // can name it and keep its id.
    std::function<Routine(Component* self, const Json& args, const ValueContext&)> makeRoutine;
};

struct StaticFieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(const Json&, const ValueContext&)> set;
    std::function<Json()> get;
};

struct StaticOperationInfo {
    std::string name;
    int arity = 0;
    std::function<Json(const Json& args, const ValueContext&)> call;
};

class TypeDesc {
public:
    std::string name;
    const std::type_info* cppType = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for static classes
    std::uint8_t callbacks = Component::kAllCallbacks;    // the per-frame callbacks it overrides
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<StaticFieldInfo> staticFields;
    std::vector<StaticOperationInfo> staticOperations;
    // A singleton that class calls reach (GameData through its Instance).
    std::function<Component*()> instance;

    bool IsComponent() const { return static_cast<bool>(create); }
    const FieldInfo* FindField(std::string_view n) const;
    // arity -1: any; otherwise the overload with that many arguments.
    const OperationInfo* FindOperation(std::string_view n, int arity = -1) const;
    const StaticFieldInfo* FindStaticField(std::string_view n) const;
    const StaticOperationInfo* FindStaticOperation(std::string_view n, int arity = -1) const;
};

class TypeRegistry {
public:
    static const TypeDesc* Find(std::string_view name);
    static const TypeDesc* Find(const std::type_info& type);
    static std::vector<const TypeDesc*> All();

    template <class T> static bool RegisterComponent(const char* name);
    template <class T> static bool RegisterClass(const char* name);
    template <class T> static const TypeDesc* Of() { return Find(typeid(T)); }

private:
    static TypeDesc& Add(const char* name, const std::type_info& type);
};

namespace detail {

template <class... A, size_t... I, class F>
decltype(auto) ApplyJson(const Json& args, const ValueContext& ctx, F&& f, std::index_sequence<I...>) {
    return f(ValueTraits<std::decay_t<A>>::Read(args[I], ctx)...);
}

inline void CheckArity(const Json& args, size_t n, const std::string& op) {
    if (!args.is_array()) throw ValueError(op + ": arguments must be an array");
    if (args.size() != n)
        throw ValueError(op + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
                         std::to_string(args.size()));
}

template <class R, class Call>
Json WrapResult(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return nullptr;
    } else {
        return ValueTraits<std::decay_t<R>>::Write(call());
    }
}

}  // namespace detail

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& d) : desc_(d) {}

    // `member` may belong to a base class of T (a derived type registers
    // the fields it inherits).
    template <class F, class B>
    TypeInfo& field(const char* name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "field: the member belongs to another type");
        desc_.fields.push_back(FieldInfo{
            name, ValueTraits<F>::Name(),
            [member](Component& c, const Json& j, const ValueContext& ctx) {
                static_cast<T&>(c).*member = ValueTraits<F>::Read(j, ctx);
            },
            [member](const Component& c) { return Json(ValueTraits<F>::Write(static_cast<const T&>(c).*member)); }});
        return *this;
    }

    // A field backed by a getter and a setter (engine types whose state is
    // not a plain member).
    template <class F>
    TypeInfo& property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        desc_.fields.push_back(FieldInfo{
            name, ValueTraits<std::decay_t<F>>::Name(),
            [setter](Component& c, const Json& j, const ValueContext& ctx) {
                (static_cast<T&>(c).*setter)(ValueTraits<std::decay_t<F>>::Read(j, ctx));
            },
            [getter](const Component& c) { return Json(ValueTraits<std::decay_t<F>>::Write((static_cast<const T&>(c).*getter)())); }});
        return *this;
    }

    template <class R, class... A>
    TypeInfo& operation(const char* name, R (T::*fn)(A...)) {
        return addOperation<R, A...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(std::forward<decltype(a)>(a)...); });
    }
    template <class R, class... A>
    TypeInfo& operation(const char* name, R (T::*fn)(A...) const) {
        return addOperation<R, A...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(std::forward<decltype(a)>(a)...); });
    }

    // An operation whose arguments from data are not the C++ call's (a
    // function of the component that packs them and calls on).
    template <class R, class... A>
    TypeInfo& operation(const char* name, R (*fn)(T&, A...)) {
        return addOperation<R, A...>(name, [fn](T* self, auto&&... a) -> R { return fn(*self, std::forward<decltype(a)>(a)...); });
    }

    template <class V>
    TypeInfo& staticField(const char* name, V* var) {
        desc_.staticFields.push_back(StaticFieldInfo{
            name, ValueTraits<V>::Name(),
            [var](const Json& j, const ValueContext& ctx) { *var = ValueTraits<V>::Read(j, ctx); },
            [var]() { return Json(ValueTraits<V>::Write(*var)); }});
        return *this;
    }

    template <class R, class... A>
    TypeInfo& staticOperation(const char* name, R (*fn)(A...)) {
        std::string opName = name;
        desc_.staticOperations.push_back(StaticOperationInfo{
            name, static_cast<int>(sizeof...(A)), [fn, opName](const Json& args, const ValueContext& ctx) -> Json {
                detail::CheckArity(args, sizeof...(A), opName);
                return detail::WrapResult<R>([&]() -> R {
                    return detail::ApplyJson<A...>(args, ctx, fn, std::index_sequence_for<A...>{});
                });
            }});
        return *this;
    }

    TypeInfo& instance(std::function<T*()> get) {
        desc_.instance = [get]() -> Component* {
            if constexpr (std::is_base_of_v<Component, T>) return get();
            else return nullptr;
        };
        return *this;
    }

private:
    template <class R, class... A, class Fn>
    TypeInfo& addOperation(const char* name, Fn fn) {
        std::string opName = name;
        constexpr bool isRoutine = std::is_same_v<std::decay_t<R>, Routine>;
        OperationInfo info{name, static_cast<int>(sizeof...(A)), isRoutine, {}, {}};
        if constexpr (isRoutine) {
            info.makeRoutine = [fn, opName](Component* self, const Json& args, const ValueContext& ctx) -> Routine {
                detail::CheckArity(args, sizeof...(A), opName);
                T* t = static_cast<T*>(self);
                auto bound = [&](auto&&... a) -> R { return fn(t, std::forward<decltype(a)>(a)...); };
                return detail::ApplyJson<A...>(args, ctx, bound, std::index_sequence_for<A...>{});
            };
            info.call = [make = info.makeRoutine](Component* self, const Json& args, const ValueContext& ctx) -> Json {
                self->StartCoroutine(make(self, args, ctx));
                return nullptr;
            };
        } else {
            info.call = [fn, opName](Component* self, const Json& args, const ValueContext& ctx) -> Json {
                detail::CheckArity(args, sizeof...(A), opName);
                T* t = static_cast<T*>(self);
                auto bound = [&](auto&&... a) -> R { return fn(t, std::forward<decltype(a)>(a)...); };
                return detail::WrapResult<R>([&]() -> R {
                    return detail::ApplyJson<A...>(args, ctx, bound, std::index_sequence_for<A...>{});
                });
            };
        }
        desc_.operations.push_back(std::move(info));
        return *this;
    }

    TypeDesc& desc_;
};

template <class T>
bool TypeRegistry::RegisterComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "RIFLEMAN_COMPONENT needs a Component");
    TypeDesc& d = Add(name, typeid(T));
    d.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    d.callbacks = CallbacksOf<T>();
    TypeInfo<T> info(d);
    T::Describe(info);
    return true;
}

template <class T>
bool TypeRegistry::RegisterClass(const char* name) {
    TypeDesc& d = Add(name, typeid(T));
    TypeInfo<T> info(d);
    T::Describe(info);
    return true;
}

// The first component of a type on the active objects of the loaded scenes
// (the active scene first, then the objects kept across loads), in
// hierarchy order; and all of them in that order. The typed forms match
// derived types and interfaces too (FindObjectOfType<Collider>() finds a
// BoxCollider); the TypeDesc forms match the registered type exactly (the
// driver's lookups by name).
Component* FindObjectOfType(const TypeDesc& type);
std::vector<Component*> FindObjectsOfType(const TypeDesc& type);
Component* FindFirstComponent(bool (*match)(const Component*));
void FindAllComponents(bool (*match)(const Component*), std::vector<Component*>& out);
template <class T>
T* FindObjectOfType() {
    Component* c = FindFirstComponent([](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
    return dynamic_cast<T*>(c);
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<Component*> all;
    FindAllComponents([](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; }, all);
    std::vector<T*> out;
    out.reserve(all.size());
    for (Component* c : all) out.push_back(dynamic_cast<T*>(c));
    return out;
}

// Calls a registered operation by name on a component, logging (not
// throwing) what went wrong. Returns false when nothing was called.
bool CallOperation(Component* target, std::string_view operation, const Json& args = Json::array());

}  // namespace rifle

#ifndef RIFLEMAN_CAT
#define RIFLEMAN_CAT2(a, b) a##b
#define RIFLEMAN_CAT(a, b) RIFLEMAN_CAT2(a, b)
#endif
#define RIFLEMAN_COMPONENT(T) \
    [[maybe_unused]] static const bool RIFLEMAN_CAT(rifleman_registered_, __LINE__) = ::rifle::TypeRegistry::RegisterComponent<T>(#T)
#define RIFLEMAN_CLASS(T) \
    [[maybe_unused]] static const bool RIFLEMAN_CAT(rifleman_registered_, __LINE__) = ::rifle::TypeRegistry::RegisterClass<T>(#T)
