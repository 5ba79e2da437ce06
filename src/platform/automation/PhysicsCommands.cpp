// The driver's physics commands: rays into the running world.

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/automation/Automation.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace rifle {
namespace {

// Casts one ray into the physics world for the driver and reports the object hit, the point, the
// normal and the distance. Arguments are checked before the cast, and the optional ones fall back
// to an endless ray, the default layers and no triggers.
Vec3 RequireVec3(const Json& cmd, const char* key) {
    const Json& j = Automation::Require(cmd, key);
    try {
        return ValueTraits<Vec3>::Read(j, GlobalValueContext::Get());
    } catch (const ValueError& e) {
        throw CommandError(std::string("\"") + key + "\": " + e.text());
    }
}

RIFLEMAN_DRIVER_COMMAND("raycast", [](const Json& cmd) -> Json {
    Vec3 from = RequireVec3(cmd, "from");
    Vec3 dir = RequireVec3(cmd, "dir");
    // Scaled to its largest part, so a long one has a length to divide by.
    const float big = std::max({std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)});
    if (!(big > 0) || glm::length(dir / big) < 1e-9f) throw CommandError("\"dir\" must not be zero");
    // Squaring the parts of (0, 3e20, 4e20) would overflow a float; dividing by 4e20 gives (0,
    // 0.75, 1), whose length is 1.25.
    dir /= big;
    float distance = Physics::kInfinity;
    if (cmd.contains("distance")) {
        double d = Automation::RequireNumber(cmd, "distance");
        // Negated so that NaN is refused along with zero and negatives.
        if (!(d > 0)) throw CommandError("\"distance\" must be above 0");
        distance = static_cast<float>(d);
    }
    int mask = Physics::kDefaultRaycastLayers;
    if (cmd.contains("mask")) {
        const Json& m = cmd["mask"];
        // Range is tested before the narrowing cast, so 4294967295 is refused instead of wrapping;
        // all 32 bits set is written as -1.
        if (!JsonIsIntegerIn(m, INT32_MIN, INT32_MAX))
            throw CommandError("\"mask\" must be a 32-bit integer (a bit per layer), not " + m.dump());
        mask = static_cast<int>(m.get<long long>());
    }
    bool triggers = false;
    if (cmd.contains("triggers")) {
        if (!cmd["triggers"].is_boolean()) throw CommandError("\"triggers\" must be true or false");
        triggers = cmd["triggers"].get<bool>();
    }
    RaycastHit hit;
    // A miss is a valid answer, JSON null, not an error.
    if (!Physics::Raycast(from, dir, hit, distance, mask, triggers)) return nullptr;
    return Json{{"object", ObjectPath(hit.gameObject)},
                {"point", ValueTraits<Vec3>::Write(hit.point)},
                {"normal", ValueTraits<Vec3>::Write(hit.normal)},
                {"distance", hit.distance}};
});

}  // namespace
}  // namespace rifle
