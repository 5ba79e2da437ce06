#pragma once
// How each field and argument type reads from and writes to JSON. The scene
// loader, delayed calls by name, button bindings and the automation driver
// all go through these traits, so a type that works in one works in all.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace rifle {

using Json = nlohmann::json;

class GameObject;
class Transform;
class Component;

// An error whose message may hold any bytes: what() ends at the first NUL
// byte, text() is the whole message (a name with a NUL in it stays whole).
class TextError : public std::runtime_error {
public:
    explicit TextError(const std::string& message) : std::runtime_error(message), text_(std::make_shared<const std::string>(message)) {}
    explicit TextError(const char* message) : TextError(std::string(message)) {}
    const std::string& text() const { return *text_; }

private:
    std::shared_ptr<const std::string> text_;  // shared: copying an exception cannot throw
};

// A value that does not fit its field or argument. The message says what was
// expected and what was found; the caller adds where.
struct ValueError : TextError {
    using TextError::TextError;
};

// Resolves object paths while values are read: within one file while a scene
// or template loads, across the loaded scenes otherwise.
class ValueContext {
public:
    virtual ~ValueContext() = default;
    // nullptr when nothing is there.
    virtual GameObject* FindObject(const std::string& path) const = 0;
};

// Paths and names across the loaded scenes (driver, calls by name).
class GlobalValueContext : public ValueContext {
public:
    GameObject* FindObject(const std::string& pathOrName) const override;
    static const GlobalValueContext& Get();
};

std::string JsonKind(const Json& j);

// Numbers checked against the type they go into: a whole number outside
// [lo, hi] (or a float where a whole number belongs) and anything a float
// cannot hold (out of range, inf, NaN) throw ValueError, never wrap.
long long JsonToInteger(const Json& j, long long lo, long long hi, const char* typeName = "int");
double JsonToDouble(const Json& j);
// Whether `j` is a whole number within [lo, hi], without throwing.
bool JsonIsIntegerIn(const Json& j, long long lo, long long hi);
float JsonToFloat(const Json& j);
std::string ObjectPath(const GameObject* go);

// Implemented next to GameObject, so Value.h need not include it.
GameObject* GameObjectOf(Component* c);
Transform* TransformOf(GameObject* go);
GameObject* GameObjectOf(Transform* t);

// GameObject is incomplete here; the extra parameter defers the lookup.
template <class T, class G = GameObject>
T* GetComponentOf(G* go) {
    return go->template GetComponent<T>();
}

template <class T, class Enable = void>
struct ValueTraits;  // Read(json, ctx) -> T, Write(const T&) -> Json, Name()

template <>
struct ValueTraits<bool> {
    static bool Read(const Json& j, const ValueContext&) {
        if (!j.is_boolean()) throw ValueError("expected bool, got " + JsonKind(j));
        return j.get<bool>();
    }
    static Json Write(bool v) { return v; }
    static std::string Name() { return "bool"; }
};

template <>
struct ValueTraits<int> {
    static int Read(const Json& j, const ValueContext&) {
        return static_cast<int>(JsonToInteger(j, INT32_MIN, INT32_MAX));
    }
    static Json Write(int v) { return v; }
    static std::string Name() { return "int"; }
};

template <>
struct ValueTraits<float> {
    static float Read(const Json& j, const ValueContext&) {
        return JsonToFloat(j);
    }
    static Json Write(float v) { return v; }
    static std::string Name() { return "float"; }
};

template <>
struct ValueTraits<std::string> {
    static std::string Read(const Json& j, const ValueContext&) {
        if (!j.is_string()) throw ValueError("expected string, got " + JsonKind(j));
        return j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static std::string Name() { return "string"; }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E Read(const Json& j, const ValueContext& c) { return static_cast<E>(ValueTraits<int>::Read(j, c)); }
    static Json Write(E v) { return static_cast<int>(v); }
    static std::string Name() { return "int"; }
};

// Fixed-size float vectors: [x, y(, z(, w))].
template <int N>
inline void ReadFloats(const Json& j, float* out, const char* name) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N))
        throw ValueError(std::string("expected ") + name + " (array of " + std::to_string(N) + " numbers), got " + JsonKind(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw ValueError(std::string("expected ") + name + ", element " + std::to_string(i) + " is " + JsonKind(j[i]));
        try {
            out[i] = JsonToFloat(j[i]);
        } catch (const ValueError& e) {
            throw ValueError(std::string(name) + ", element " + std::to_string(i) + ": " + e.what());
        }
    }
}

template <>
struct ValueTraits<Vec2> {
    static Vec2 Read(const Json& j, const ValueContext&) { Vec2 v; ReadFloats<2>(j, &v.x, "Vec2"); return v; }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static std::string Name() { return "Vec2"; }
};
template <>
struct ValueTraits<Vec3> {
    static Vec3 Read(const Json& j, const ValueContext&) { Vec3 v; ReadFloats<3>(j, &v.x, "Vec3"); return v; }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static std::string Name() { return "Vec3"; }
};
template <>
struct ValueTraits<Vec4> {
    static Vec4 Read(const Json& j, const ValueContext&) { Vec4 v; ReadFloats<4>(j, &v.x, "Vec4"); return v; }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static std::string Name() { return "Vec4"; }
};

// Rotations: [x, y, z] Euler degrees, or {"quat": [x, y, z, w]}.
template <>
struct ValueTraits<Quat> {
    static Quat Read(const Json& j, const ValueContext&);
    static Json Write(const Quat& q);
    static std::string Name() { return "rotation"; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct ValueTraits<Color> {
    static Color Read(const Json& j, const ValueContext&);
    static Json Write(const Color& c);
    static std::string Name() { return "Color"; }
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static std::vector<T> Read(const Json& j, const ValueContext& c) {
        if (!j.is_array()) throw ValueError("expected array of " + ValueTraits<T>::Name() + ", got " + JsonKind(j));
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(ValueTraits<T>::Read(j[i], c));
            } catch (const ValueError& e) {
                throw ValueError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        return out;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ValueTraits<T>::Write(e));
        return a;
    }
    static std::string Name() { return "array of " + ValueTraits<T>::Name(); }
};

// Plain JSON passes through (operations that take any value).
template <>
struct ValueTraits<Json> {
    static Json Read(const Json& j, const ValueContext&) { return j; }
    static Json Write(const Json& j) { return j; }
    static std::string Name() { return "any"; }
};

// References: an object path ("/Canvas/Pause"), or null for none. A
// component reference names the object; the component of the field's type on
// it is taken.
GameObject* ReadObjectRef(const Json& j, const ValueContext& c);

template <class T>
struct ValueTraits<Ref<T>> {
    static Ref<T> Read(const Json& j, const ValueContext& c) {
        GameObject* go = ReadObjectRef(j, c);
        if (!go) return {};
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return TransformOf(go);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref fields point at objects, transforms or components");
            T* t = GetComponentOf<T>(go);
            if (!t) throw ValueError("object " + j.get<std::string>() + " has no component of the field's type");
            return t;
        }
    }
    static Json Write(const Ref<T>& r) {
        T* p = r.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ObjectPath(p);
        } else if constexpr (std::is_same_v<T, Transform>) {
            return ObjectPath(GameObjectOf(p));
        } else {
            return ObjectPath(GameObjectOf(p));
        }
    }
    static std::string Name() { return "reference"; }
};

// Assets: loaded once per path under assets/ and shared. An asset type
// derives from Asset and provides
//   static std::shared_ptr<T> LoadAsset(const std::string& fullPath, std::string& error);
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // relative to assets/
};

class Assets {
public:
    using Loader = std::shared_ptr<Asset> (*)(const std::string& fullPath, std::string& error);
    // Throws ValueError naming the path when the file is missing or bad.
    static std::shared_ptr<Asset> Load(const std::string& kind, const std::string& path, Loader loader);
    static std::string FullPath(const std::string& path);
    static void ClearCache();

    template <class T>
    static std::shared_ptr<T> Get(const std::string& path) {
        auto a = Load(typeid(T).name(), path, [](const std::string& full, std::string& err) -> std::shared_ptr<Asset> {
            return T::LoadAsset(full, err);
        });
        return std::static_pointer_cast<T>(a);
    }
};

template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::shared_ptr<T> Read(const Json& j, const ValueContext&) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) throw ValueError("expected asset path, got " + JsonKind(j));
        return Assets::Get<T>(j.get<std::string>());
    }
    static Json Write(const std::shared_ptr<T>& a) { return a ? Json(a->path) : Json(nullptr); }
    static std::string Name() { return "asset"; }
};

}  // namespace rifle
