/*
 * Picks a sheet frame from the time elapsed since Start and shows it by shifting and scaling the
 * main texture. The frame follows the clock, not a count of updates, so a slow frame skips ahead.
 */
#include "effects/AnimationUV.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace rifle;

RIFLEMAN_COMPONENT(AnimationUV);

void AnimationUV::Start() { offsettime = static_cast<float>(Time::time); }

void AnimationUV::Update() {
    index = static_cast<int>(std::floor((Time::time - static_cast<double>(offsettime)) * framesPerSecond));
    const int frames = uvAnimationTileX * uvAnimationTileY;
    if (play && frames > 0) {
        index %= frames;
        const Vec2 size(1.0f / static_cast<float>(uvAnimationTileX), 1.0f / static_cast<float>(uvAnimationTileY));
        const int column = index % uvAnimationTileX;
        const int row = index / uvAnimationTileX;
        // Rows count down from the top while the offset counts up: on a 4 by 2 sheet, frame 5 is
        // column 1, row 1, offset (0.25, 0).
        const Vec2 offset(size.x * static_cast<float>(column), 1.0f - size.y - size.y * static_cast<float>(row));
        if (Renderer* r = GetComponent<Renderer>()) {
            MaterialRef m = r->material();
            m->SetTextureOffset(Material::kMainTexture, offset);
            m->SetTextureScale(Material::kMainTexture, size);
        }
    }
    // Tested after drawing, so the last frame is already on screen.
    if (!loop && index >= frames - 1) play = false;
}
