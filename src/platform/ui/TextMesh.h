#pragma once
// Text in the 3D world (names over heads, damage numbers). characterSize
// scales the glyphs: one world unit is ten font pixels at characterSize 1.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAnchor.h"

namespace rifle {

enum class TextAlignment { Left, Center, Right };
RIFLEMAN_ENUM_NAMES(TextAlignment, "Left", "Center", "Right");

class TextMesh : public Component {
public:
    static constexpr float kPixelsPerUnit = 10.0f;

    std::string text;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Font> font;
    int fontSize = 0;  // 0: the font's own size (kDefaultFontSize)
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    static constexpr int kDefaultFontSize = 13;
    float pixelSize() const { return static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize); }
    // Size of the text block in local units (before the object's scale);
    // zero without a font.
    Vec2 localSize() const;
    // Offset of the block's lower-left corner from the object's origin.
    Vec2 localOrigin() const { return -AnchorPoint(anchor) * localSize(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<TextMesh>& t);
};

}  // namespace rifle
