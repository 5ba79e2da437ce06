// Scene files: any bytes through the JSON reader and the scene builder, with
// the game's own components, templates and assets behind them.

#include <string_view>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/SceneLoader.h"

namespace {

int FuzzScene(const std::uint8_t* data, std::size_t size) {
    rifle::Engine& engine = rifle::fuzz::SharedEngine();
    rifle::Json doc;
    std::string error;
    if (!rifle::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    rifle::LoadResult r = rifle::SceneLoader::LoadSceneJson(doc, "scenes/Fuzz.scene.json", engine);
    if (!r.ok && r.error.empty()) __builtin_trap();  // a failed load always says why
    rifle::fuzz::CheckWorldFinite(engine);
    rifle::fuzz::EmptyScene(engine);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(scene, FuzzScene)
