// Curves: evaluation between and outside keys, keeping keys sorted, and the
// forms scene files write them in.

#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"

using namespace rifle;

namespace {

// Goes through the same ValueTraits reader for good and bad input; a malformed curve leaves as a
// ValueError, which the error test below catches.
AnimationCurve Read(const char* json) { return ValueTraits<AnimationCurve>::Read(Json::parse(json), GlobalValueContext::Get()); }

struct EvalCase {
    const char* curve = "";
    float time = 0;
    float value = 0;
};

// googletest finds this by argument-dependent lookup and prints the curve and time instead of the
// raw bytes of the case.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.curve << " at " << c.time; }

class CurveEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluation, MatchesTheInterpolation) {
    const EvalCase& c = GetParam();
    EXPECT_NEAR(Read(c.curve).Evaluate(c.time), c.value, 1e-5) << c.curve << " at " << c.time;
}

INSTANTIATE_TEST_SUITE_P(
    , CurveEvaluation,
    ::testing::Values(
        EvalCase{"[]", 0.5f, 0},                                   // no keys
        EvalCase{"[[2, 7]]", -1, 7},                               // one key: flat
        EvalCase{"[[0, 0], [1, 1]]", 0.25f, 0.25f},                // linear
        EvalCase{"[[0, 0], [1, 10], [3, 0]]", 2, 5},               // second segment
        EvalCase{"[[0, 0], [1, 10], [3, 0]]", 1, 10},              // on a key
        EvalCase{"[[0, 2], [1, 4]]", -5, 2},                       // clamped before
        EvalCase{"[[0, 2], [1, 4]]", 9, 4},                        // clamped after
        EvalCase{"[[1, 1], [0, 0]]", 0.5f, 0.5f},                  // keys written out of order
        EvalCase{"[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.25f, 0.15625f},  // Hermite, flat tangents: 3s² - 2s³
        EvalCase{"[[0, 0, 0, 1], [1, 1, 1, 0]]", 0.3f, 0.3f},       // Hermite with the line's own slope is the line
        EvalCase{"[[0, 0, 0, 4], [2, 0, 0, 0]]", 1, 1},             // s = 0.5: h10 × span × slope = 0.125 × 2 × 4
        EvalCase{R"({"mode": "linear", "keys": [[0, 0, 0, 9], [1, 1, 9, 0]]})", 0.5f, 0.5f},  // mode wins over tangents
        EvalCase{R"([{"time": 0, "value": 1}, {"time": 2, "value": 3}])", 1, 2}));

TEST(AnimationCurve, AddKeyKeepsKeysSortedAndReplacesOneAtTheSameTime) {
    AnimationCurve c;
    // AddKey returns the index where the key ended up, so adding time 0 after time 1 gives 0 again
    // and moves the older key to 1.
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 20), 2);
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    // Time 1 is already taken at index 2 of 0, 0.5, 1, 2, so the value is replaced and the length
    // stays 4.
    EXPECT_EQ(c.AddKey(1, 11), 2);
    ASSERT_EQ(c.length(), 4);
    for (int i = 1; i < c.length(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 11);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 15.5f);
    // Removes the key at time 1. The segment then runs from (0.5, 5) to (2, 20), and 1.25 is its
    // middle: 12.5.
    c.RemoveKey(2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.25f), 12.5f);
    EXPECT_FLOAT_EQ(c.endTime(), 2);
}

TEST(AnimationCurve, EaseInOutStartsAndStopsFlat) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Flat ends put the curve under the straight line near the start and over it near the end; 3s²
    // - 2s³ at 0.05 is 0.00725.
    EXPECT_LT(c.Evaluate(0.05f), 0.05f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_GT(c.Evaluate(0.95f), 0.95f);
}

TEST(AnimationCurve, WritesAFormThatReadsBackTheSame) {
    // One curve without tangents and one with them, so that both written forms make the round
    // trip.
    for (const char* json : {"[[0, 0], [1, 2]]", "[[0, 0, 1, 2], [1, 2, 3, 4]]"}) {
        AnimationCurve c = Read(json);
        AnimationCurve back = ValueTraits<AnimationCurve>::Read(ValueTraits<AnimationCurve>::Write(c), GlobalValueContext::Get());
        EXPECT_EQ(back.keys(), c.keys()) << json;
        EXPECT_EQ(back.interpolation, c.interpolation) << json;
    }
}

TEST(AnimationCurve, BadCurvesSayWhatIsWrong) {
    struct Bad {
        const char* json = "";
        const char* error = "";
    };
    for (const Bad& b : {Bad{"5", "expected a curve"}, Bad{"[[0]]", "key 0: a key is [time, value]"},
                         Bad{"[[0, 0], [1, \"x\"]]", "key 1: key value: expected a number"},
                         Bad{R"([{"time": 0}])", "needs \"time\" and \"value\""},
                         Bad{R"([{"time": 0, "value": 0, "slope": 1}])", "unknown key field 'slope'"},
                         Bad{R"({"mode": "cubic", "keys": []})", "curve mode must be"},
                         Bad{R"({"keys": [], "loop": true})", "unknown curve field 'loop'"}}) {
        try {
            Read(b.json);
            // Reached when Read did not throw. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const ValueError& e) {
            // Matches a part of the message, so the text around it may change without breaking the
            // test.
            EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << b.json << ": " << e.what();
        }
    }
}

}  // namespace
