/*
 * Registers the label's fields after the shared Graphic ones, and measures its text at the current
 * font size and line spacing.
 */
#include "platform/ui/Text.h"

namespace rifle {

RIFLEMAN_COMPONENT(Text);

void Text::Describe(TypeInfo<Text>& t) {
    DescribeGraphic(t);
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing);
}

Vec2 Text::preferredSize() const {
    return font ? font->MeasureText(text, static_cast<float>(fontSize), lineSpacing) : Vec2(0, 0);
}

}  // namespace rifle
