/*
 * Splits reward texts at bars and checks that a field is a number without converting it.
 */
#include "ads/RewardText.h"

#include <cctype>

namespace ads {

std::vector<std::string> SplitAtBars(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        // "REWARDAPPROVEDINFO|10|Coins" gives three fields, "a||" gives "a" and two empty ones,
        // and an empty text gives one empty field.
        fields.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

bool IsDecimalNumber(std::string_view s) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < s.size() && space(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    int digits = 0;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i, ++digits;
    }
    while (i < s.size() && space(s[i])) ++i;
    // Leftover characters fail the test, as in "1,000" or "1e3".
    return digits > 0 && i == s.size();
}

}  // namespace ads
