// The 3D view onto the output: smoothed edges (FXAA 1: a fast
// approximate anti-aliasing from the luma of the four diagonal
// neighbours, blurring along the edge it finds) and the overlay look
// (MODE 0 none, 1 tint, 2 night vision, 3 thermal), both compiled in.
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uOverlayTex;
uniform int uHasTex;
uniform vec4 uColor;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Heat(float t) {
    vec3 cold = vec3(0.05, 0.0, 0.25), mid = vec3(0.7, 0.0, 0.45), warm = vec3(1.0, 0.55, 0.0), hot = vec3(1.0, 1.0, 0.8);
    return t < 0.33 ? mix(cold, mid, t / 0.33) : t < 0.66 ? mix(mid, warm, (t - 0.33) / 0.33) : mix(warm, hot, (t - 0.66) / 0.34);
}
vec3 Scene() {
#if FXAA
    // The view is the output's size here: neighbours by whole texels.
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(uScene, p, 0).rgb;
    float nw = Luma(texelFetch(uScene, p + ivec2(-1, 1), 0).rgb);
    float ne = Luma(texelFetch(uScene, p + ivec2(1, 1), 0).rgb);
    float sw = Luma(texelFetch(uScene, p + ivec2(-1, -1), 0).rgb);
    float se = Luma(texelFetch(uScene, p + ivec2(1, -1), 0).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    // Flat areas keep their pixel.
    if (hi - lo < max(0.05, hi * 0.125)) return m;
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    return (lb < lo || lb > hi) ? a : b;
#else
    return texture(uScene, vUv).rgb;
#endif
}
void main() {
    vec3 c = Scene();
    float lum = Luma(c);
#if MODE == 1
    c = mix(c, uColor.rgb, uColor.a);
#elif MODE == 2
    vec2 d = vUv - 0.5;
    float vignette = 1.0 - dot(d, d) * 1.6;
    c = vec3(0.1, 1.0, 0.25) * clamp(lum * 1.8 + 0.05, 0.0, 1.0) * vignette;
#elif MODE == 3
    c = Heat(clamp(lum, 0.0, 1.0));
#endif
    if (uHasTex == 1) {
        vec4 o = texture(uOverlayTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor;
        c = mix(c, o.rgb, o.a);
    }
    fragColor = vec4(c, 1.0);
}
