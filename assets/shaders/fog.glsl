// Linear fog: uFog is (start, end, on) in metres from the camera.
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
vec3 Fog(vec3 c, vec3 world) {
    float f = clamp((length(world - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) * uFog.z;
    return mix(c, uFogColor, f);
}
