/*
 * Converts a chapter between its JSON object and the struct. Read and Write name the same five
 * keys, so a new field must be added to both or it is lost on a round trip. The reference lists go
 * through their own ValueTraits; name and kill counts are written directly.
 */
#include "menus/ChapterData.h"

#include "menus/StructFields.h"

namespace rifle {

ChapterData ValueTraits<ChapterData>::Read(const Json& j, const ValueContext& c) {
    ChapterData d;
    menus::StructReader r(j, c, "ChapterData");
    r.Read("chapterName", d.chapterName);
    r.Read("levelButtons", d.levelButtons);
    r.Read("locksImg", d.locksImg);
    r.Read("glowbtn", d.glowbtn);
    r.Read("numberOfKill", d.numberOfKill);
    r.Finish();
    return d;
}

Json ValueTraits<ChapterData>::Write(const ChapterData& d) {
    return Json{{"chapterName", d.chapterName},
                {"levelButtons", ValueTraits<decltype(d.levelButtons)>::Write(d.levelButtons)},
                {"locksImg", ValueTraits<decltype(d.locksImg)>::Write(d.locksImg)},
                {"glowbtn", ValueTraits<decltype(d.glowbtn)>::Write(d.glowbtn)},
                {"numberOfKill", d.numberOfKill}};
}

}  // namespace rifle
