/*
 * Turns JSON values into checked numbers, rotations, colours, object references and assets, and
 * writes rotations and colours back. The readers share one contract: they return a usable value or
 * throw ValueError, whose text names what was found through JsonKind. Object references resolve
 * through the ValueContext the caller passes; GlobalValueContext is the one that asks the running
 * engine. Assets go through a process-wide cache, so repeated loads of one kind and path share an
 * instance until the cache is cleared.
 */
#include "platform/engine/Value.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <map>

#include "platform/engine/ContentDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace rifle {

// Scalars carry their value and containers only their kind, which keeps messages short. Strings
// are dumped with the replace handler because invalid UTF-8 would otherwise make dump() throw
// while an error is being built.
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "bool " + j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "int " + j.dump();
        case Json::value_t::number_float: return "float " + j.dump();
        case Json::value_t::string: return "string " + j.dump(-1, ' ', false, Json::error_handler_t::replace);
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "value";
    }
}

// Unsigned values take their own branch because one above the signed maximum would turn negative
// if read as long long. With hi = 2147483647, 3000000000 throws instead of wrapping.
long long JsonToInteger(const Json& j, long long lo, long long hi, const char* typeName) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        // A negative hi is tested first, since the cast would turn it into a huge limit.
        if (hi < 0 || v > static_cast<unsigned long long>(hi))
            throw ValueError(std::string(typeName) + " out of range: " + j.dump());
        return static_cast<long long>(v);
    }
    if (!j.is_number_integer()) throw ValueError(std::string("expected ") + typeName + ", got " + JsonKind(j));
    const auto v = j.get<long long>();
    if (v < lo || v > hi) throw ValueError(std::string(typeName) + " out of range: " + j.dump());
    return v;
}

bool JsonIsIntegerIn(const Json& j, long long lo, long long hi) {
    if (j.is_number_unsigned()) return hi >= 0 && j.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
    return j.is_number_integer() && j.get<long long>() >= lo && j.get<long long>() <= hi;
}

double JsonToDouble(const Json& j) {
    if (!j.is_number()) throw ValueError("expected number, got " + JsonKind(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw ValueError("number out of range: " + j.dump());
    return v;
}

float JsonToFloat(const Json& j) {
    if (!j.is_number()) throw ValueError("expected float, got " + JsonKind(j));
    const double v = j.get<double>();
    // The range is checked while the value is still a double: 1e39 is finite there but above the
    // float maximum of about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw ValueError("float out of range: " + j.dump());
    return static_cast<float>(v);
}

// Without a running engine every lookup finds nothing, which ReadObjectRef reports as a missing
// object.
GameObject* GlobalValueContext::FindObject(const std::string& pathOrName) const {
    Engine* e = Engine::Current();
    return e ? e->FindAny(pathOrName) : nullptr;
}

const GlobalValueContext& GlobalValueContext::Get() {
    static GlobalValueContext ctx;
    return ctx;
}

// Null and "" both mean no reference. A non-empty path that finds nothing throws, so a mistyped
// path cannot pass for an empty field.
GameObject* ReadObjectRef(const Json& j, const ValueContext& c) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw ValueError("expected object path, got " + JsonKind(j));
    std::string path = j.get<std::string>();
    if (path.empty()) return nullptr;
    GameObject* go = c.FindObject(path);
    if (!go) throw ValueError("no object at " + path);
    return go;
}

Quat ValueTraits<Quat>::Read(const Json& j, const ValueContext& c) {
    // An object with further keys beside "quat" falls through to the error below.
    if (j.is_object() && j.contains("quat") && j.size() == 1) {
        Vec4 v = ValueTraits<Vec4>::Read(j["quat"], c);
        // JSON holds x, y, z, w, but the constructor takes w first.
        Quat q(v.w, v.x, v.y, v.z);
        // Must come before normalize, which divides by the length. [0, 0, 0, 2] passes and becomes
        // [0, 0, 0, 1].
        if (glm::length(q) < 1e-6f) throw ValueError("a rotation quaternion cannot be zero");
        return glm::normalize(q);
    }
    if (!j.is_array() || j.size() != 3)
        throw ValueError("expected rotation ([x, y, z] degrees or {\"quat\": [x, y, z, w]}), got " + JsonKind(j));
    return QuatFromEuler(ValueTraits<Vec3>::Read(j, c));
}

// Writes the quaternion form, so a round trip never goes through Euler angles.
Json ValueTraits<Quat>::Write(const Quat& q) { return Json{{"quat", Json::array({q.x, q.y, q.z, q.w})}}; }

Color ValueTraits<Color>::Read(const Json& j, const ValueContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        // The length picks the form, and alpha stays 255 in the short one. "#ff8000" gives 255,
        // 128, 0, hence about 1, 0.502, 0.
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        if (!ok) throw ValueError("expected colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonKind(j));
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Array components are not clamped, so values above 1 survive.
    if (j.is_array() && j.size() == 3) {
        Vec3 v = ValueTraits<Vec3>::Read(j, c);
        return Color{v.x, v.y, v.z, 1};
    }
    if (j.is_array() && j.size() == 4) {
        Vec4 v = ValueTraits<Vec4>::Read(j, c);
        return Color{v.x, v.y, v.z, v.w};
    }
    throw ValueError("expected colour ([r, g, b(, a)] or \"#rrggbb\"), got " + JsonKind(j));
}

Json ValueTraits<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// ---- assets ----

namespace {
std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>>& AssetCache() {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache;
    return cache;
}
}  // namespace

std::string Assets::FullPath(const std::string& path) { return ContentDir() + "/assets/" + path; }

std::shared_ptr<Asset> Assets::Load(const std::string& kind, const std::string& path, Loader loader) {
    if (path.empty()) throw ValueError("empty asset path");
    // Refuses ".." anywhere, even inside a name such as "a..b.png".
    if (path.find("..") != std::string::npos || path.front() == '/')
        throw ValueError("asset path '" + path + "' must stay inside assets/");
    auto key = std::make_pair(kind, path);
    auto& cache = AssetCache();
    // A hit returns before the disk is touched, so an edited file shows only after ClearCache.
    // Failures throw before the emplace below and are tried afresh next time.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string full = FullPath(path);
    if (!std::filesystem::exists(full)) throw ValueError("missing asset 'assets/" + path + "'");
    std::string error;
    std::shared_ptr<Asset> a = loader(full, error);
    if (!a) throw ValueError("bad asset 'assets/" + path + "': " + (error.empty() ? "unreadable" : error));
    // The relative path is kept because the asset's ValueTraits writes it back to JSON.
    a->path = path;
    cache.emplace(key, a);
    return a;
}

// Drops only the cache's shares: assets held elsewhere live on, and the next Load makes a second
// instance.
void Assets::ClearCache() { AssetCache().clear(); }

}  // namespace rifle
