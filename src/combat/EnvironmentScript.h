#pragma once
// The 2D sky: spawns one random cloud off the right edge when it starts,
// and another each time a cloud drifts off the left edge (one for one).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class EnvironmentScript : public rifle::Component {
public:
    static constexpr int kCloudKinds = 6;  // templates picked from, first six of `clouds`

    std::vector<rifle::Template> clouds;

    void CreateClouds();

    void Start() override;

    static void Describe(rifle::TypeInfo<EnvironmentScript>& t);
};
