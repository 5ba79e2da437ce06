/*
 * Loads templates by name and keeps each one that parses to an object in a process-wide cache.
 * Copies share one JSON document and one plan, so a plan compiled through one copy serves the
 * others. A failed load throws before anything is cached, so the next Get reads the file again.
 */
#include "platform/engine/Template.h"

#include <map>

#include "platform/engine/ContentDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TemplatePlan.h"

namespace rifle {
namespace {
std::map<std::string, Template>& Cache() {
    static std::map<std::string, Template> cache;
    return cache;
}
}  // namespace

Template Template::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw ValueError("bad template name '" + name + "'");
    std::string file = ContentDir() + "/scenes/templates/" + name + ".template.json";
    Json doc;
    std::string error;
    if (!SceneLoader::ReadJsonFile(file, doc, error)) {
        // Matches the wording of ReadJsonFile's error, so rewording it there changes which message
        // appears here.
        if (error.find("cannot read") != std::string::npos) throw ValueError("missing template '" + name + "'");
        throw ValueError("template '" + name + "': " + error);
    }
    if (!doc.is_object()) throw ValueError("template '" + name + "' must hold one object");
    Template t;
    t.name_ = name;
    t.file_ = file;
    Engine* e = Engine::Current();
    t.label_ = e ? SceneLoader::FileLabel(file, *e) : file;
    t.data_ = std::make_shared<const Json>(std::move(doc));
    // Starts uncompiled, but must exist before copying, or copies would not share it.
    t.plan_ = std::make_shared<TemplatePlan>();
    cache.emplace(name, t);
    return t;
}

// Templates still held elsewhere keep their data and plan alive.
void Template::ClearCache() { Cache().clear(); }

}  // namespace rifle
