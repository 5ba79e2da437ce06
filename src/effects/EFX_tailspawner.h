#pragma once
// Leaves copies behind: every `SpawnRate` seconds it spawns `ObjectSpawn`
// unturned at its position plus (a, 0, b), a and b whole numbers in
// [−AreaSpawnSize, AreaSpawnSize), each copy gone after 3 s. With
// `timetemp` starting at 0 the first copy comes once the game has run
// `SpawnRate` seconds.

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

class EFX_tailspawner : public rifle::Component {
public:
    static constexpr float kCopyLifetime = 3.0f;

    rifle::Template ObjectSpawn;
    float SpawnRate = 0.2f;
    int AreaSpawnSize = 20;
    float timetemp = 0.0f;

    void Update() override;

    static void Describe(rifle::TypeInfo<EFX_tailspawner>& t);
};
