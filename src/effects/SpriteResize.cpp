/*
 * Measures the sprite at scale 1 and stretches it, each axis on its own, to the size of the main
 * camera's view.
 */
#include "effects/SpriteResize.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/SpriteRenderer.h"

using namespace rifle;

RIFLEMAN_COMPONENT(SpriteResize);

void SpriteResize::Start() { Resize(); }

void SpriteResize::Resize() {
    SpriteRenderer* sr = GetComponent<SpriteRenderer>();
    if (!sr) return;
    // Reset before measuring, as the bounds include the scale; otherwise a second call would fit
    // the already fitted size.
    transform()->SetLocalScale(Vec3(1, 1, 1));
    const Vec3 size = sr->bounds().size;
    Camera* cam = Camera::main();
    // An empty sprite has no size to fit, and without a camera there is no view.
    if (!cam || size.x <= 0 || size.y <= 0 || Screen::height() <= 0) return;
    const float worldHeight = cam->orthographicSize * 2.0f;
    // An orthographic size of 5 on a 1920 × 1080 screen gives a view 10 high and about 17.78 wide;
    // a 4 × 2 sprite then gets the scales 4.46 and 5.
    const float worldWidth = worldHeight / static_cast<float>(Screen::height()) * static_cast<float>(Screen::width());
    transform()->SetLocalScale(Vec3(worldWidth / size.x + 0.02f, worldHeight / size.y, 1.0f));
}
