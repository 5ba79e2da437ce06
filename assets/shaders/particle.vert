// Camera-facing particle quads, one instance a particle, stretched along
// the velocity by uStretch; the sheet frame picks the uv tile. With
// DISTORT (by default 0) it also hands on the particle's size on screen.
#ifndef DISTORT
#define DISTORT 0
#endif
layout(location = 0) in vec4 aPosSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aVelRot;
layout(location = 3) in vec2 aFrameTail;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uStretch;
uniform vec2 uTiles;
out vec2 vUv;
out vec4 vColor;
out float vViewZ;
#if DISTORT
out float vScreenSize;  // the particle's size as a share of the view's height
#endif
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec4 c = uView * vec4(aPosSize.xyz, 1.0);
    float size = aPosSize.w;
    vec2 off;
    vec3 vv = mat3(uView) * aVelRot.xyz;
    float l = length(vv.xy);
    if (uStretch > 0.0 && l > 1e-4) {
        vec2 d = vv.xy / l;
        vec2 n = vec2(-d.y, d.x);
        // The head at the particle, the tail behind it (no longer than the way it has come).
        float len = size + aFrameTail.y;
        off = d * (corner.y * 0.5 - 0.5) * len + d * size * 0.5 + n * corner.x * size * 0.5;
    } else {
        float s = sin(aVelRot.w), k = cos(aVelRot.w);
        off = mat2(k, s, -s, k) * corner * size * 0.5;
    }
    c.xy += off;
    gl_Position = uProj * c;
    vViewZ = -c.z;
#if DISTORT
    vScreenSize = 0.5 * size * uProj[1][1] / max(-c.z, 1e-3);
#endif
    float col = mod(aFrameTail.x, uTiles.x);
    float row = floor(aFrameTail.x / uTiles.x);
    vUv = (vec2(col, uTiles.y - 1.0 - row) + (corner * 0.5 + 0.5)) / uTiles;
    vColor = aColor;
}
