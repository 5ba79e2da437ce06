/*
 * Keeps the component in UiSystem's draw list while it is enabled, and converts the font's pixel
 * measurements into local units.
 */
#include "platform/ui/TextMesh.h"

#include "platform/ui/UiSystem.h"

namespace rifle {

RIFLEMAN_COMPONENT(TextMesh);

// The renderer draws the ones switched on.
void TextMesh::OnEnable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->Add(this);
}

void TextMesh::OnDisable() {
    if (UiSystem* ui = GetSystem<UiSystem>()) ui->Remove(this);
}

void TextMesh::Describe(TypeInfo<TextMesh>& t) {
    t.field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment);
}

Vec2 TextMesh::localSize() const {
    if (!font) return Vec2(0, 0);
    // At characterSize 1, a block measured as 50 by 20 pixels becomes 5 by 2 local units;
    // characterSize 2 doubles that.
    return font->MeasureText(text, pixelSize(), lineSpacing) * (characterSize / kPixelsPerUnit);
}

}  // namespace rifle
