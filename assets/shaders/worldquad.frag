// A texture (a sprite, or the glyph page read as white with its coverage)
// times a colour, fogged.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
#include "fog.glsl"
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    fragColor = vec4(Fog(c.rgb, vWorld), c.a);
}
