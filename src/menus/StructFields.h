#pragma once
// Reads a plain data record (a chapter, an objective) from its scene-file
// object, key by key. An unknown key or a value of the wrong type is an
// error naming the key, which the loader reports with the file, object,
// component and field.

#include <set>
#include "platform/engine/GameObject.h"
#include <string>

#include "platform/engine/Value.h"

namespace menus {

class StructReader {
public:
    StructReader(const rifle::Json& j, const rifle::ValueContext& c, const char* type) : j_(j), c_(c), type_(type) {
        if (!j.is_object()) throw rifle::ValueError(std::string("expected ") + type + " object, got " + rifle::JsonKind(j));
    }

    // A missing key keeps the field's default.
    template <class T>
    void Read(const char* key, T& out) {
        seen_.insert(key);
        auto it = j_.find(key);
        if (it == j_.end()) return;
        try {
            out = rifle::ValueTraits<T>::Read(*it, c_);
        } catch (const rifle::ValueError& e) {
            throw rifle::ValueError(std::string(key) + ": " + e.what());
        }
    }

    void Finish() const {
        for (auto& [k, v] : j_.items())
            if (!seen_.count(k)) throw rifle::ValueError(std::string("unknown ") + type_ + " key '" + k + "'");
    }

private:
    const rifle::Json& j_;
    const rifle::ValueContext& c_;
    const char* type_;
    std::set<std::string> seen_;
};

}  // namespace menus
