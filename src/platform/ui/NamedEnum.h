/*
 * Maps enums to JSON names and back through one name table per enum. The macro fills EnumNames and
 * makes ValueTraits inherit NamedEnumTraits, whose reading, writing and error texts all work from
 * that table. A name's index is taken as the enumerator's value, so the list must follow the
 * declaration order, with values starting at 0 and no gaps.
 */
#pragma once
// Enums that designers write by name in scene files ("MiddleCenter"), with
// the number still accepted. Replies and saved fields carry the name.
//
//   enum class TextAnchor { UpperLeft, UpperCenter, ... };
//   RIFLEMAN_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", ...);   // in namespace rifle

#include <iterator>
#include <string>

#include "platform/engine/Value.h"

namespace rifle {

template <class E>
struct EnumNames;  // specialised by RIFLEMAN_ENUM_NAMES

template <class E>
struct NamedEnumTraits {
    static E Read(const Json& j, const ValueContext&) {
        constexpr int n = static_cast<int>(std::size(EnumNames<E>::kNames));
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            for (int i = 0; i < n; ++i)
                if (s == EnumNames<E>::kNames[i]) return static_cast<E>(i);
            throw ValueError("expected one of " + Choices() + ", got " + JsonKind(j));
        }
        if (j.is_number_integer()) {
            long long v = j.get<long long>();
            // The range is checked on the wide integer, before the cast, so a huge number cannot
            // wrap into a valid one. With four names, 3 is accepted and 4 falls through to the
            // error.
            if (v >= 0 && v < n) return static_cast<E>(v);
        }
        throw ValueError("expected one of " + Choices() + ", got " + JsonKind(j));
    }
    static Json Write(E v) {
        constexpr int n = static_cast<int>(std::size(EnumNames<E>::kNames));
        int i = static_cast<int>(v);
        // A value beyond the table is still written, as its number, though Read would refuse it.
        return i >= 0 && i < n ? Json(EnumNames<E>::kNames[i]) : Json(i);
    }
    static std::string Name() { return "one of " + Choices(); }
    static std::string Choices() {
        std::string out;
        for (const char* name : EnumNames<E>::kNames) out += (out.empty() ? "" : ", ") + std::string(name);
        return out;
    }
};

}  // namespace rifle

#define RIFLEMAN_ENUM_NAMES(E, ...)                                     \
    template <>                                                         \
    struct EnumNames<E> {                                               \
        static constexpr const char* kNames[] = {__VA_ARGS__};          \
    };                                                                  \
    template <>                                                         \
    struct ValueTraits<E> : NamedEnumTraits<E> {}
