// The sky. Defines: CUBEMAP (0: the gradient, horizon to top above and
// horizon to ground below; 1: the scene's cubemap, which with fog on fades
// into the fog colour (uHorizon) from a little above the horizon down).
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
#if CUBEMAP
uniform samplerCube uSky;
uniform float uHaze;
#endif
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    float y = d.y;
#if CUBEMAP
    vec3 c = mix(texture(uSky, d).rgb, uHorizon, uHaze * (1.0 - smoothstep(0.0, 0.15, y)));
#else
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uGround, min(1.0, -y * 6.0));
#endif
    fragColor = vec4(c, 1.0);
}
