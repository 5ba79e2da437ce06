/*
 * Reads a level's two objective counts by key from JSON, starting from a struct whose fields are
 * 0.
 */
#include "menus/missionObjectiveDetail.h"

#include "menus/StructFields.h"

namespace rifle {

missionObjectiveDetail ValueTraits<missionObjectiveDetail>::Read(const Json& j, const ValueContext& c) {
    missionObjectiveDetail d;
    menus::StructReader r(j, c, "missionObjectiveDetail");
    r.Read("TotalKill", d.TotalKill);
    r.Read("plantBomb", d.plantBomb);
    r.Finish();
    return d;
}

}  // namespace rifle
