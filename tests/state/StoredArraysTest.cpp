// Int arrays in the saved data: the exact text for known arrays, the
// rejections with their error lines, and the default only for absent keys.

#include <climits>

#include "StateFixture.h"
#include "state/Base64.h"
#include "state/StoredArrays.h"

using namespace rifle;

namespace {

using Ints = std::vector<int>;

// Known pairs pin the alphabet and the padding; the round trips that follow could not, since an
// encoder and a decoder sharing a mistake still agree with each other.
TEST(Base64Test, KnownVectorsAndRoundTrips) {
    struct Case {
        std::string raw, text;
    };
    // Encoding takes six bits at a time: "f" is 01100110, so 011001 = 25 = Z, then the left-over
    // 10 filled up with zeros, 100000 = 32 = g, and two = signs complete the group of four. The
    // last two rows reach / and +, the symbols after the letters and digits.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
                          {"\xff\xfe\xfd", "//79"}, {"\xfb\xef", "++8="}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.raw.begin(), c.raw.end());
        EXPECT_EQ(Base64::Encode(bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), bytes) << c.text;
    }
    std::vector<std::uint8_t> all;
    // The input grows by one byte a turn, so lengths 1 to 256 go through all three padding forms,
    // and by the end every byte value has been used.
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
        EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all) << "length " << all.size();
    }
}

TEST(Base64Test, RejectsWhatIsNotBase64) {
    // Besides short or misplaced padding, the list has two encoded pieces joined, white space, the
    // - and _ of the URL alphabet, and bytes above 127. The decoder skips nothing: one such
    // character empties the whole result.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zg=a", "Zg==Zg==", "Zm9v\n", "Zm-v", "Zm_v", "Zm9 ", "Zm\xc3\xa9"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

class StoredArraysTest : public StateFixture {
protected:
    // The error lines expected further down contain this key, so renaming it means changing them
    // as well.
    const std::string kKey = "PurchasedItem";
};

TEST_F(StoredArraysTest, StoresTheExactTextAndReadsItBack) {
    struct Case {
        Ints values;
        const char* text;
    };
    // The text lengths show the layout, one leading byte and then four per int: {} is 1 byte,
    // {258} is 5, and {0, 1} is 9, which makes 12 characters without padding.
    const Case cases[] = {
        {{0, 1}, "AQAAAAABAAAA"},
        {{}, "AQ=="},
        {{258}, "AQIBAAA="},                              // least significant byte first
        {{-1, INT_MIN, INT_MAX}, "Af////8AAACA////fw=="},  // two's complement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(StoredArrays::SetIntArray(kKey, c.values));
        EXPECT_EQ(Prefs().GetString(kKey), c.text);
        EXPECT_EQ(StoredArrays::GetIntArray(kKey), c.values);
        EXPECT_EQ(StoredArrays::GetIntArray(kKey, 9, 4), c.values) << "the key exists, so no default";
    }
}

TEST_F(StoredArraysTest, TheDefaultArrayIsOnlyForAnAbsentKey) {
    EXPECT_EQ(StoredArrays::GetIntArray(kKey), Ints{});
    EXPECT_EQ(StoredArrays::GetIntArray(kKey, 7, 3), (Ints{7, 7, 7}));
    EXPECT_EQ(StoredArrays::GetIntArray(kKey, 7, 0), Ints{});
    LogCapture cap;
    EXPECT_EQ(StoredArrays::GetIntArray(kKey, 7, -1), Ints{});
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "default size -1"));
    // A size far past any of the game's arrays (it once took 4.7 GB).
    EXPECT_EQ(StoredArrays::GetIntArray(kKey, 0, 100000000), Ints{});
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "default size 100000000 is above the most, 65536"));
    // The limit itself is still allowed; only sizes above 65536 are turned down.
    EXPECT_EQ(StoredArrays::GetIntArray(kKey, 1, StoredArrays::kMaxDefaultSize).size(), 65536u);
    EXPECT_FALSE(Prefs().HasKey(kKey)) << "reading wrote the default back";
}

TEST_F(StoredArraysTest, RejectedValuesLogReadEmptyAndStayUntouched) {
    using Stored = KeyValueStore::Value;
    struct Case {
        const char* what;
        Stored stored;
        std::string error;
    };
    const std::string corrupt = "Corrupt preference file for PurchasedItem";
    // "AQAAAAAA" is 8 characters without padding, so 6 bytes: the leading one and 5 more, not a
    // whole number of 4-byte ints. The next row has a fitting length of 5 bytes and fails on its
    // kind alone, hence the different message.
    const Case cases[] = {
        {"6-byte block", Stored{std::string("AQAAAAAA")}, corrupt},
        {"kind byte 2", Stored{std::string("AgUAAAA=")}, "PurchasedItem is not a Int32 array"},
        {"no kind byte", Stored{std::string("")}, corrupt},
        {"bad length", Stored{std::string("AQ=")}, corrupt},
        {"bad character", Stored{std::string("AQ*=")}, corrupt},
        {"an int", Stored{5}, corrupt},
        {"a float", Stored{0.5f}, corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) Prefs().SetInt(kKey, v);
            else if constexpr (std::is_same_v<V, float>) Prefs().SetFloat(kKey, v);
            else Prefs().SetString(kKey, v);
        }, c.stored);
        // Capturing starts after the value is stored, so the two lines counted below are one from
        // each read.
        LogCapture cap;
        EXPECT_EQ(StoredArrays::GetIntArray(kKey), Ints{});
        EXPECT_EQ(StoredArrays::GetIntArray(kKey, 0, 1), Ints{}) << "a rejected key must not give the default";
        ASSERT_EQ(cap.Lines().size(), 2u);
        for (const auto& line : cap.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_EQ(line.text, c.error);
        }
        EXPECT_EQ(Prefs().Get(kKey), std::optional<Stored>(c.stored)) << "the stored value changed";
    }
    // The key still holds the float of the last row here, so this also shows a write replacing a
    // value of another type.
    EXPECT_TRUE(StoredArrays::SetIntArray(kKey, {4}));
    EXPECT_EQ(StoredArrays::GetIntArray(kKey), Ints{4});
}

TEST_F(StoredArraysTest, DriverCallsPickTheOverloadByArgumentCount) {
    const TypeDesc* d = TypeRegistry::Find("StoredArrays");
    ASSERT_NE(d, nullptr);
    const auto& ctx = GlobalValueContext::Get();
    // The number of arguments is part of the lookup; GetIntArray with 1 and with 3 are separate
    // operations under one name.
    EXPECT_EQ(d->FindStaticOperation("SetIntArray", 2)->call(Json::array({kKey, {2, 5}}), ctx), true);
    EXPECT_EQ(d->FindStaticOperation("GetIntArray", 1)->call(Json::array({kKey}), ctx), Json::array({2, 5}));
    EXPECT_EQ(d->FindStaticOperation("GetIntArray", 3)->call(Json::array({"absent", 8, 2}), ctx), Json::array({8, 8}));
    EXPECT_EQ(d->FindStaticOperation("GetIntArray", 1)->call(Json::array({"absent"}), ctx), Json::array());
}

}  // namespace
