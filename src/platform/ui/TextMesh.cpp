#include "platform/ui/TextMesh.h"

namespace rifle {

RIFLEMAN_COMPONENT(TextMesh);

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
    return font->MeasureText(text, pixelSize(), lineSpacing) * (characterSize / kPixelsPerUnit);
}

}  // namespace rifle
