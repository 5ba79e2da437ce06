#pragma once
// Texture-sheet animation on the renderer's own material ("_MainTex"): the
// sheet has `uvAnimationTileX` × `uvAnimationTileY` frames, shown at
// `framesPerSecond` from when the component starts, left to right along the
// top row first, then down the rows. Without `loop` it stops on the last
// frame and keeps it on screen; with it the sheet starts over.

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

class AnimationUV : public rifle::Component {
public:
    int uvAnimationTileX = 24;
    int uvAnimationTileY = 1;
    float framesPerSecond = 10.0f;
    bool loop = false;
    bool play = true;
    int index = 0;
    float offsettime = 0.0f;

    void Start() override;
    void Update() override;

    static void Describe(rifle::TypeInfo<AnimationUV>& t) { DescribeSheet(t); }

protected:
    template <class T>
    static void DescribeSheet(rifle::TypeInfo<T>& t) {
        t.field("uvAnimationTileX", &AnimationUV::uvAnimationTileX)
            .field("uvAnimationTileY", &AnimationUV::uvAnimationTileY)
            .field("framesPerSecond", &AnimationUV::framesPerSecond)
            .field("loop", &AnimationUV::loop)
            .field("play", &AnimationUV::play)
            .field("index", &AnimationUV::index)
            .field("offsettime", &AnimationUV::offsettime);
    }
};
