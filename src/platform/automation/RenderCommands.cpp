// Driver commands of the renderer: pictures of the current frame.

#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleWorld.h"
#include "platform/render/Screenshot.h"

namespace rifle {
namespace {

// Saves a picture of the frame with its draw statistics, and counts particles, for the driver.
// Both commands answer with a small JSON object, and a bad size or a failed save becomes a
// CommandError.
int SizeArg(const Json& cmd, const char* key, int fallback) {
    if (!cmd.contains(key)) return fallback;
    const Json& v = cmd[key];
    // The type test comes first, and the limits are compared as long long, so the later read as
    // int cannot cut off a large value.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > Screenshot::kMaxSize)
        throw CommandError(std::string("\"") + key + "\" must be a whole number of pixels, 1.." + std::to_string(Screenshot::kMaxSize));
    return v.get<int>();
}

RIFLEMAN_DRIVER_COMMAND("screenshot", [](const Json& cmd) -> Json {
    std::string file = Automation::RequireString(cmd, "file");
    // SizeArg returns its fallback unchecked, so a screen size of 0 or less is replaced here.
    int w = SizeArg(cmd, "width", Screen::width() > 0 ? Screen::width() : 1280);
    int h = SizeArg(cmd, "height", Screen::height() > 0 ? Screen::height() : 720);
    std::string error;
    if (!Screenshot::Save(file, w, h, error)) throw CommandError(error);
    // Fetched after Save has succeeded, so the counts are the ones the renderer holds once the
    // picture is taken.
    GlRenderer* r = Screenshot::Renderer(error);
    const RenderStats& s = r->stats();
    return Json{{"file", file}, {"width", w}, {"height", h}, {"drawCalls", s.drawCalls}, {"triangles", s.triangles}};
});

// Live particles: of the systems on and below the named object, or of every
// system switched on.
RIFLEMAN_DRIVER_COMMAND("particles", [](const Json& cmd) -> Json {
    if (!cmd.contains("name") && !cmd.contains("path")) {
        ParticleWorld* w = GetSystem<ParticleWorld>();
        // No ParticleWorld reads as zero particles and zero systems, not as an error; this answer
        // has no "playing" key.
        return Json{{"live", w ? w->liveParticles() : 0}, {"systems", w ? static_cast<int>(w->systems().size()) : 0}};
    }
    GameObject* go = Automation::RequireObject(cmd);
    int live = 0, systems = 0;
    bool playing = false;
    for (ParticleSystem* s : go->GetComponentsInChildren<ParticleSystem>(true)) {
        live += s->particleCount();
        // One playing system is enough to make the whole group count as playing.
        playing = playing || s->isPlaying();
        ++systems;
    }
    return Json{{"live", live}, {"systems", systems}, {"playing", playing}};
});

}  // namespace
}  // namespace rifle
