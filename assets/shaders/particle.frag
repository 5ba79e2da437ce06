// Defines: SOFT (1: fades where the particle meets the scene's depth).
in vec2 vUv;
in vec4 vColor;
in float vViewZ;
uniform sampler2D uTex;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform float uSoftDistance;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
#if SOFT
    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    float scene = 2.0 * n * f / (f + n - d * (f - n));
    c.a *= clamp((scene - vViewZ) / uSoftDistance, 0.0, 1.0);
#endif
    if (uAdditive == 1) fragColor = vec4(c.rgb * c.a, 0.0);
    else fragColor = c;
}
