// Skinned variants (SKINNED 1) blend four joints a vertex from the frame's
// joint palette, a buffer texture of 4 texels a matrix from uJointBase on.
#if SKINNED
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform samplerBuffer uJoints;
uniform int uJointBase;
mat4 Joint(float j) {
    int b = (uJointBase + int(j + 0.5)) * 4;
    return mat4(texelFetch(uJoints, b), texelFetch(uJoints, b + 1), texelFetch(uJoints, b + 2), texelFetch(uJoints, b + 3));
}
mat4 Skin() {
    return Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y + Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w;
}
#endif
