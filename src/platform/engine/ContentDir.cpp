/*
 * Resolves the folder content is read from: the running engine's own, or the compiled-in path when
 * no engine exists.
 */
#include "platform/engine/ContentDir.h"

#include <cstdlib>

#include "platform/engine/Engine.h"

namespace rifle {

std::string ContentDir() {
    Engine* e = Engine::Current();
    return e ? e->contentDir() : std::string(RIFLEMAN_CONTENT_DIR);
}

std::string DefaultContentDir() {
    const char* env = std::getenv("RIFLEMAN_CONTENT_DIR");
    // An empty variable counts as unset; otherwise paths built on it would start at the filesystem
    // root.
    return env && *env ? env : RIFLEMAN_CONTENT_DIR;
}

std::vector<std::string> AssetCandidates(const std::string& path) {
    std::vector<std::string> out{ContentDir() + "/assets/" + path};
    std::string shipped = std::string(RIFLEMAN_CONTENT_DIR) + "/assets/" + path;
    if (shipped != out.front()) out.push_back(std::move(shipped));
    return out;
}

}  // namespace rifle
