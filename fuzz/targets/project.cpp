// scenes/project.json: any bytes, read by a starting engine and its
// services (build list, tags, layers, physics, quality).

#include <fstream>

#include "FuzzTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

int FuzzProject(const std::uint8_t* data, std::size_t size) {
    const std::string content = rifle::fuzz::ScratchContent();
    std::ofstream(content + "/scenes/project.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rifle::Log::SetEcho(false);
    rifle::EngineOptions o;
    o.contentDir = content;
    o.useDataDir = false;
    rifle::Engine engine(o);
    return 0;
}

}  // namespace

RIFLEMAN_FUZZ_TARGET(project, FuzzProject)
