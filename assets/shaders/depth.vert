// The shadow map's depth pass. Defines: SKINNED (0, 1).
#include "skinning.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if SKINNED
    model = model * Skin();
#endif
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
