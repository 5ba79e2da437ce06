// scenes/project.json: any bytes, read as at start-up by the engine and its
// services (build list, tags, layers, physics, navigation, quality,
// languages). One engine serves every input: each input is written over the
// project file of a scratch content folder and read again with
// ReloadProjectSettings, which puts every setting back to its default first.

#include <fstream>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"

namespace {

int FuzzProject(const std::uint8_t* data, std::size_t size) {
    static const std::string content = rifle::fuzz::ScratchContent();
    static rifle::Engine& engine = rifle::fuzz::SharedEngine(content);
    {
        std::ofstream out(content + "/scenes/project.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine.ReloadProjectSettings();
    for (int i = 0; i < 32; ++i) engine.LayerName(i);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(project, FuzzProject)
