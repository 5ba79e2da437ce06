// Depth of field: the view drawn back blurred by each pixel's distance
// from the focus (eight taps in a disc).
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform vec3 uFocus;  // distance, range, blur in pixels
uniform vec2 uTexel;
out vec4 fragColor;
float Linear(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uNearFar.x * uNearFar.y / (uNearFar.y + uNearFar.x - z * (uNearFar.y - uNearFar.x));
}
void main() {
    float z = Linear(texture(uDepth, vUv).r);
    float coc = clamp(abs(z - uFocus.x) / max(uFocus.y, 1e-3), 0.0, 1.0) * uFocus.z;
    vec4 sum = texture(uColor, vUv);
    const vec2 taps[8] = vec2[8](vec2(1, 0), vec2(0.707, 0.707), vec2(0, 1), vec2(-0.707, 0.707),
                                 vec2(-1, 0), vec2(-0.707, -0.707), vec2(0, -1), vec2(0.707, -0.707));
    for (int i = 0; i < 8; ++i) sum += texture(uColor, vUv + taps[i] * coc * uTexel);
    fragColor = vec4(sum.rgb / 9.0, 1.0);
}
