// The one writer of saved game data: whole numbers are held to the int
// limits, never wrapped, whether set outright or summed.

#include <climits>
#include <cstdint>

#include "StateFixture.h"
#include "state/SavedData.h"

using namespace rifle;

class SavedDataTest : public StateFixture {};

TEST_F(SavedDataTest, WholeNumbersAreHeldToTheIntLimits) {
    struct Case {
        int saved;
        std::int64_t add;
        int expect;
    };
    const Case cases[] = {
        {100, 23, 123},
        {INT_MAX - 10, 100, INT_MAX},                     // past the top
        {INT_MIN + 10, -100, INT_MIN},                    // past the bottom
        {INT_MAX, INT_MAX, INT_MAX},                      // the largest sum of two ints
        {5, std::int64_t{INT_MAX} * 4, INT_MAX},          // an amount itself past the range
        {INT_MIN, -std::int64_t{INT_MAX} * 4, INT_MIN},
    };
    for (const Case& c : cases) {
        Prefs().SetInt("coins", c.saved);
        EXPECT_EQ(SavedData::AddInt("coins", c.add), c.expect) << c.saved << " + " << c.add;
        EXPECT_EQ(Prefs().GetInt("coins", 0), c.expect) << c.saved << " + " << c.add;
    }
    EXPECT_EQ(SavedData::SetInt("UnlockChp0Level", std::int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(SavedData::SetInt("UnlockChp0Level", std::int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(Prefs().GetInt("UnlockChp0Level", 0), INT_MIN);
}
