// Defines: SOFT (1: fades where the particle meets the scene's depth) and
// DISTORT (1: shimmering air; by default 0): the view behind, shifted by
// the texture's red and green (0.5 no shift) times the particle's alpha,
// up to a tenth of its size on screen, shown through the texture's alpha.
#ifndef DISTORT
#define DISTORT 0
#endif
in vec2 vUv;
in vec4 vColor;
in float vViewZ;
uniform sampler2D uTex;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform float uSoftDistance;
uniform int uAdditive;
#if DISTORT
uniform sampler2D uScene;
uniform vec2 uScreen;
in float vScreenSize;
#endif
out vec4 fragColor;
void main() {
#if DISTORT
    vec4 t = texture(uTex, vUv);
    vec2 shift = (t.rg * 2.0 - 1.0) * vColor.a * vScreenSize * 0.1;
    fragColor = vec4(texture(uScene, gl_FragCoord.xy / uScreen + shift).rgb, t.a);
#else
    vec4 c = texture(uTex, vUv) * vColor;
#if SOFT
    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    float scene = 2.0 * n * f / (f + n - d * (f - n));
    c.a *= clamp((scene - vViewZ) / uSoftDistance, 0.0, 1.0);
#endif
    if (uAdditive == 1) fragColor = vec4(c.rgb * c.a, 0.0);
    else fragColor = c;
#endif
}
