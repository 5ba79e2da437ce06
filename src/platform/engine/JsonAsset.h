#pragma once
// The one way JSON assets (animation clips, materials) are read: the file
// through the checked JSON reader, the object through T::FromJson, and the
// asset named after its file ("anim/pop.json" is "pop") unless it names
// itself. Any failure comes back as one error text, never a throw.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Value.h"

namespace rifle {

// Throws ValueError naming the first key of `j` not in `allowed`.
inline void OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& what) {
    for (const auto& item : j.items()) {
        // Not a structured binding: clang 14 cannot capture one in a lambda.
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            throw ValueError(what + ": unknown key '" + key + "'");
    }
}

template <class T>
std::shared_ptr<T> LoadJsonAsset(const std::string& fullPath, std::string& error) {
    Json doc;
    if (!ReadJsonFile(fullPath, "", doc, error)) return nullptr;
    try {
        std::shared_ptr<T> asset = T::FromJson(doc);
        if (asset->name.empty()) {
            std::string stem = fullPath.substr(fullPath.find_last_of('/') + 1);
            asset->name = stem.substr(0, stem.find('.'));
        }
        return asset;
    } catch (const Json::exception& e) {
        error = Utf8Safe(e.what());
    } catch (const ValueError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace rifle
