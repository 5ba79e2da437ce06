#pragma once
// Builds object trees from scene and template files. Objects are made,
// then every field is set (references resolve then, since every object of
// the file exists), then event bindings are connected. Nothing is awake
// until the engine adopts the result, so a bad file leaves no trace.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

namespace rifle {

class Engine;
class GameObject;
class Template;

struct LoadResult {
    bool ok = false;
    std::string error;  // "<file>: object <path>, component <type>, field <name>: <what>"
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;  // every object made, parents first
    std::vector<GameObject*> roots;
};

class SceneLoader {
public:
    static LoadResult LoadSceneFile(const std::string& path, Engine& engine);
    static LoadResult LoadSceneJson(const Json& doc, const std::string& fileLabel, Engine& engine);
    // Spawns from the template's compiled plan (compiling it the first time).
    static LoadResult BuildTemplate(const Template& t, Engine& engine);
    // A file as error lines name it: relative to the content folder when
    // inside it.
    static std::string FileLabel(const std::string& path, const Engine& engine);
    // Parses a JSON file; on failure `error` names the file and the place.
    static bool ReadJsonFile(const std::string& path, Json& out, std::string& error);
};

}  // namespace rifle
