// Skinned variants (SKINNED 1) blend four joints a vertex from the frame's
// joint palette: a float texture 1024 texels wide, 4 texels a matrix (its
// columns), matrices from uJointBase on.
#if SKINNED
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform highp sampler2D uJoints;
uniform int uJointBase;
mat4 Joint(float j) {
    int b = (uJointBase + int(j + 0.5)) * 4;
    ivec2 p = ivec2(b % 1024, b / 1024);
    return mat4(texelFetch(uJoints, p, 0), texelFetch(uJoints, p + ivec2(1, 0), 0), texelFetch(uJoints, p + ivec2(2, 0), 0),
                texelFetch(uJoints, p + ivec2(3, 0), 0));
}
mat4 Skin() {
    return Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y + Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w;
}
#endif
