// Characters keep their distance: riflemen hunting the player stop short
// of him, and two never stand in one another.

#include "FrameworkFixture.h"

using namespace rifle;

namespace {

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

}  // namespace

class SpacingTest : public FrameworkFixture {
protected:
    // A rifleman who cannot see and hunts the player, walking straight at him.
    static std::string Hunter(const std::string& name, const std::string& pos) {
        std::string e = EnemyObject(name, pos);
        const std::string from = R"("thinkInterval": 0.05})";
        e.replace(e.find(from), from.size(), R"("thinkInterval": 0.05, "sightRange": 0, "huntPlayer": true})");
        return e;
    }
};

TEST_F(SpacingTest, HuntersStopShortOfThePlayerAndApartFromEachOther) {
    LoadArena(Hunter("A", "[0.2, 0, 12]") + ", " + Hunter("B", "[-0.2, 0, 13]") + ", " + Hunter("C", "[0, 0, 14]"));
    Seconds(10);
    const Vec3 me = player()->transform()->position();
    std::vector<Vec3> at;
    for (const char* n : {"/A", "/B", "/C"}) at.push_back(Obj(n)->transform()->position());
    for (size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Flat(at[i], me), 6.0f);   // they did close in
        EXPECT_GE(Flat(at[i], me), 2.0f);   // and stopped short
        for (size_t j = i + 1; j < at.size(); ++j) EXPECT_GE(Flat(at[i], at[j]), 1.0f) << j;
    }
}
