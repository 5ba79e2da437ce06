// Template files: any bytes as scenes/templates/Fuzz.template.json, spawned
// by a scene that names it (nested templates come from the game's own).

#include <fstream>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Template.h"

namespace {

int FuzzTemplate(const std::uint8_t* data, std::size_t size) {
    const std::string content = rifle::fuzz::ScratchContent();
    rifle::Engine& engine = rifle::fuzz::SharedEngine(content);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(content + "/scenes/templates/Fuzz.template.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Each input reuses the same template name, so a template cached from an earlier one could
    // otherwise be spawned in place of the new file.
    rifle::Template::ClearCache();
    static const rifle::Json scene = rifle::Json::parse(R"({"objects": [{"template": "Fuzz", "name": "Spawned"}]})");
    rifle::LoadResult r = rifle::SceneLoader::LoadSceneJson(scene, "scenes/FuzzHost.scene.json", engine);
    if (!r.ok && r.error.empty()) __builtin_trap();
    rifle::fuzz::CheckWorldFinite(engine);
    rifle::fuzz::EmptyScene(engine);
    return 0;
}

}  // namespace

// template is a C++ keyword, but the macro only pastes it into a longer name or turns it into a
// string.
RIFLEMAN_FUZZ_TARGET(template, FuzzTemplate)
