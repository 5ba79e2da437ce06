#pragma once
// What the renderer's passes over the whole view share: copies of the
// bound framebuffer's colour and depth at the viewport's size (depth of
// field, soft and shimmering particles), kept in one pair of textures that
// each pass copies into in turn, and the one triangle that covers the
// screen (depth of field, the composite, the sky: screen.vert and sky.vert
// make it from the vertex number, so it draws from an empty vertex array).
// Needs the current context; GL objects go with the context.

namespace rifle {

class GlScreenPass {
public:
    // The bound viewport's far corner: the size a copy takes.
    static void ViewSize(int& width, int& height);

    // Copies the bound draw framebuffer's colour into colour() (linear,
    // clamped) and, with `depth`, its depth and stencil into depth()
    // (nearest), over width × height from the corner; the binding is kept.
    // False on a GL error (nothing to sample then).
    bool CopyColor(int width, int height);
    bool CopyDepth(int width, int height);
    unsigned color() const { return color_; }
    unsigned depth() const { return depth_; }

    // The screen-covering triangle with the program in use.
    void DrawFullScreen();

private:
    bool Copy(bool depth, int width, int height);
    unsigned colorFbo_ = 0, depthFbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    int colorW_ = 0, colorH_ = 0, depthW_ = 0, depthH_ = 0;
};

}  // namespace rifle
