// Outlines: the lit vertex shader's inflated shapes in one flat colour.
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
