// Lit meshes. Defines: SHADOW_TAPS (0: no shadow map; 1: one filtered
// lookup; 4: four; 9: a 3x3 grid) and TEXTURED (0: the plain colour, no
// texture lookup) and LIGHTMAP (1: the baked light map takes the place of
// the sun, its shadow and the ambient; point lights still add) and FOLIAGE
// (1: alpha-tested cards, cut out where the texture's alpha is under a
// half, lit as if facing up; by default 0). Mesa's software rasteriser runs both sides of a branch
// on a uniform, so what a quality level leaves out is compiled out, not
// branched round.
#ifndef FOLIAGE
#define FOLIAGE 0
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec4 uPointColor[8];
#if LIGHTMAP
in vec2 vUv2;
uniform sampler2D uLightmap;
#endif
#include "fog.glsl"
out vec4 fragColor;
float Shadow() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0015;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, z));
#elif SHADOW_TAPS == 4
    float h = uShadowTexel * 0.75;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, -h), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-h, h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, h), z)));
#else
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, z));
    return s / 9.0;
#endif
#endif
}
void main() {
#if TEXTURED
    vec4 base = texture(uTex, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
#if FOLIAGE
    if (base.a < 0.5) discard;
    base.a = 1.0;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#if FOLIAGE
    n = normalize(n * 0.4 + vec3(0.0, 1.0, 0.0));
#endif
#if LIGHTMAP
    // RGB light, 1 = a sun-lit face.
    vec3 light = texture(uLightmap, vUv2).rgb;
#else
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, -uLightDir), 0.0) * Shadow();
    vec3 light = ambient + uLightColor * diffuse;
#endif
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float k = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * (k * k) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    // Unlit instances (emission alpha 1) keep their base colour.
    vec3 lit = mix(base.rgb * light, base.rgb, min(vEmission.a, 1.0)) + vEmission.rgb;
    fragColor = vec4(Fog(lit, vWorld), base.a);
}
