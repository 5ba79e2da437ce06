// The catalogue's reader and the store address's escaping.

#include <gtest/gtest.h>

#include "promo/CrossPromoDescriptor.h"
#include "promo/CrossPromoHandler.h"

using namespace rifle;

// Feeds a table of JSON texts to CrossPromoDescriptor::Parse, which returns either a descriptor or
// nothing plus an error text. Missing keys and unknown ones are accepted, whereas a known key of
// the wrong type refuses the whole catalogue. The first row is then parsed again to check its
// fields.
TEST(CrossPromoDescriptorTest, ReadsWhatTheCatalogueMayHoldAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        // Compared for accepted rows only. The rows at the edge of the int range show that
        // 2147483647 is read and 2147483648, one more, is refused rather than wrapped.
        int version;
        // Counts the entries under AppsList-Android, including an empty object: the first row
        // gives 2, while the row that uses the key AppsList gives 0.
        int count;
    } cases[] = {
        {R"({"Version": 6, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "http://x/a.png", "Id": "com.a", "Extra": 1}, {}]})", true, 6, 2},
        {R"({"AppsList-Android": []})", true, 0, 0},
        {R"({"Version": 3, "AppsList": [{"Id": "x"}]})", true, 3, 0},
        {R"({})", true, 0, 0},
        {R"({"Version": 2147483647})", true, 2147483647, 0},
        {R"({"Version": -2147483648})", true, -2147483648, 0},
        {R"({"Version": 2147483648})", false, 0, 0},
        {R"({"Version": 1.5})", false, 0, 0},
        {R"({"Version": "6"})", false, 0, 0},
        {R"({"AppsList-Android": {}})", false, 0, 0},
        {R"({"AppsList-Android": [1]})", false, 0, 0},
        {R"({"AppsList-Android": [{"Id": 7}]})", false, 0, 0},
        {R"([1, 2])", false, 0, 0},
        {R"({"Version": 5, "AppsList-Android": [)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto d = CrossPromoDescriptor::Parse(c.text, error);
        ASSERT_EQ(d.has_value(), c.ok) << error;
        if (!d) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(d->Version, c.version);
        EXPECT_EQ(d->AppsCount, c.count);
        EXPECT_EQ(d->Items.size(), static_cast<std::size_t>(c.count));
    }
    std::string error;
    auto d = CrossPromoDescriptor::Parse(cases[0].text, error);
    EXPECT_EQ(d->Items[0].AppTitle, "A");
    EXPECT_EQ(d->Items[0].IconUrl, "http://x/a.png");
    EXPECT_EQ(d->Items[0].Id, "com.a");
    EXPECT_EQ(d->Items[1].Id, "");
}

TEST(CrossPromoDescriptorTest, EscapingLeavesOnlyUnreservedBytes) {
    EXPECT_EQ(CrossPromoHandler::EscapeQueryValue("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(CrossPromoHandler::EscapeQueryValue("a&b=c#d?e f/g+h%"), "a%26b%3Dc%23d%3Fe%20f%2Fg%2Bh%25");
    // The length is explicit because the first byte is zero. The byte 0xff is negative where char
    // is signed and must still come out as exactly two hex digits.
    EXPECT_EQ(CrossPromoHandler::EscapeQueryValue(std::string("\x00\xff\n", 3)), "%00%FF%0A");
}
