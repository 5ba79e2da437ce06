#include "mission/LanguageClips.h"

namespace rifle {

LanguageClips ValueTraits<LanguageClips>::Read(const Json& j, const ValueContext& c) {
    if (!j.is_object()) throw ValueError("expected language clips (object), got " + JsonKind(j));
    LanguageClips l;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "language") l.language = ValueTraits<std::string>::Read(*it, c);
        else if (it.key() == "clips") l.clips = ValueTraits<std::vector<AudioClipRef>>::Read(*it, c);
        else throw ValueError("language clips have no field '" + it.key() + "' (language, clips)");
    }
    if (l.language.empty()) throw ValueError("language clips need a \"language\"");
    return l;
}

Json ValueTraits<LanguageClips>::Write(const LanguageClips& l) {
    return Json{{"language", l.language}, {"clips", ValueTraits<std::vector<AudioClipRef>>::Write(l.clips)}};
}

}  // namespace rifle
