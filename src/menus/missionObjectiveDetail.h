#pragma once
// One level's entry on the objective screen: {"TotalKill": 8, "plantBomb": 2}.

#include "platform/engine/Value.h"

struct missionObjectiveDetail {
    int TotalKill = 0;
    int plantBomb = 0;
};

namespace rifle {

template <>
struct ValueTraits<missionObjectiveDetail> {
    static missionObjectiveDetail Read(const Json& j, const ValueContext& c);
    static Json Write(const missionObjectiveDetail& d) { return Json{{"TotalKill", d.TotalKill}, {"plantBomb", d.plantBomb}}; }
    static std::string Name() { return "missionObjectiveDetail"; }
};

}  // namespace rifle
