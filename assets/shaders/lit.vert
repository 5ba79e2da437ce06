// Lit meshes, instanced: the model matrix, colour, emission, the texture's
// offset and scale and (foliage) the sway come per instance. Defines: SKINNED (0, 1), LIGHTMAP (0, 1: the second uv set,
// aUv2, reads the baked light), FOLIAGE (1: cards that sway; by default 0).
#ifndef FOLIAGE
#define FOLIAGE 0
#endif
#include "skinning.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 11) in vec4 aVertColor;
layout(location = 13) in vec4 aTexST;  // offset xy, scale zw
#if LIGHTMAP
layout(location = 12) in vec2 aUv2;
out vec2 vUv2;
#endif
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uInflate;
#if FOLIAGE
// The material's "_WaveAndDistance": x and y two phases that drift (the
// waving script moves them), z the sway at a card's top in metres.
layout(location = 14) in vec4 aWave;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if SKINNED
    model = model * Skin();
#endif
    vec3 n = normalize(mat3(model) * aNormal);
    vec4 world = model * vec4(aPos, 1.0);
    world.xyz += n * uInflate;
#if FOLIAGE
    // The foot stays, the top sways most; neighbours sway out of step.
    float h = clamp(aUv.y, 0.0, 1.0);
    float phase = dot(world.xz, vec2(0.37, 0.23));
    world.xz += vec2(sin(aWave.x * 6.2832 + phase), cos(aWave.y * 4.3982 + phase * 1.3)) * (aWave.z * h * h);
#endif
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv * aTexST.zw + aTexST.xy;
#if LIGHTMAP
    // As the first uv set: v = 0 at the image's bottom.
    vUv2 = aUv2;
#endif
    // Vertex colours tint lit and unlit meshes; see-through ones (emission alpha 2) glow flat.
    vColor = aColor * (aEmission.a > 1.5 ? vec4(1.0) : aVertColor);
    vEmission = aEmission;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
