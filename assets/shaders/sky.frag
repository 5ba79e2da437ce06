// The sky gradient: horizon to top above, horizon to ground below.
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uGround, min(1.0, -y * 6.0));
    fragColor = vec4(c, 1.0);
}
