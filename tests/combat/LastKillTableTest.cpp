// The last-kill bullet must kill whatever part of whichever enemy it
// strikes, fired from whichever gun: weapons stay halted and isLastBullet is
// never cleared, so a survivor would hold the mission until time runs out.
// Every enemy template of the game against every gun of every template,
// through the weapon's own launch hook and the bullet's impact.

#include <filesystem>
#include <fstream>

#include "CombatFixture.h"
#include "combat/ArrowObject.h"
#include "platform/framework/CharacterDamage.h"
#include "platform/framework/FrameworkHooks.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/WeaponBehavior.h"
#include "platform/physics/Collision.h"
#include "state/GlobalConstant.h"

using namespace rifle;
namespace fs = std::filesystem;

namespace {

// Of a gun only the hold multiplier is tested. It stays 1 when the template does not set one.
struct Gun {
    std::string where;  // template and object
    float holdMultiplier = 1.0f;
};

// Walks one template's object tree and adds an entry for each WeaponBehavior, at any depth. The
// path grows on the way down so that a failure can name the exact object. A child without a name
// is shown by the template it refers to, or as a question mark.
void FindGuns(const Json& o, const std::string& where, std::vector<Gun>& out) {
    std::string here = where + "/" + o.value("name", o.value("template", std::string("?")));
    for (const Json& c : o.value("components", Json::array()))
        if (c.value("type", "") == "WeaponBehavior") out.push_back({here, c.value("holdMultiplier", 1.0f)});
    for (const Json& ch : o.value("children", Json::array())) FindGuns(ch, here, out);
}

// The tag and the CharacterDamage must both sit on the root object; children are not searched. The
// test relies on this when it reads CharacterDamage from the spawned root.
bool IsEnemy(const Json& root) {
    if (root.value("tag", "") != "Enemy") return false;
    for (const Json& c : root.value("components", Json::array()))
        if (c.value("type", "") == "CharacterDamage") return true;
    return false;
}

// Collects enemies and guns by reading the game's template folder, so a newly added template joins
// the table without a change here.
class LastKillTableTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The game's own templates.
        fs::path game = fs::path(RIFLEMAN_CONTENT_DIR) / "scenes" / "templates";
        for (const auto& e : fs::directory_iterator(game)) {
            std::ifstream in(e.path());
            Json t = Json::parse(in);
            // Copied into the test's content folder because the test spawns enemies by template
            // name from there.
            fs::copy_file(e.path(), content_ / "scenes" / "templates" / e.path().filename());
            std::string name = e.path().filename().string();
            // Guard.template.json becomes Guard, the name that Template::Get takes.
            name = name.substr(0, name.find(".template.json"));
            if (IsEnemy(t)) enemies_.push_back(name);
            FindGuns(t, name, guns_);
        }
        fs::copy(fs::path(RIFLEMAN_CONTENT_DIR) / "assets", content_ / "assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteFile("scenes/project.json", R"({"scenes": ["First"], "tags": ["Player", "Enemy", "NPC", "heli", "scene"],
                  "layers": {"Player": 8, "Bullets": 9}})");
        // Started last, once the templates, assets and project file are all in place.
        StartEngine();
    }
    std::vector<std::string> enemies_;
    std::vector<Gun> guns_;
};

TEST_F(LastKillTableTest, EveryGunKillsEveryEnemyThroughAnyBodyPart) {
    // Without these two checks an empty folder would leave the loops with nothing to do, and the
    // test would pass.
    ASSERT_FALSE(enemies_.empty()) << "no enemy template in scenes/templates";
    ASSERT_FALSE(guns_.empty()) << "no gun in scenes/templates";
    for (const std::string& enemy : enemies_) {
        for (const Gun& gun : guns_) {
            LoadScene(R"({"objects": [{"name": "Weapon", "components": [{"type": "WeaponBehavior"}]},
                                      {"name": "Bullet", "components": [{"type": "ArrowObject"}]}]})");
            auto* weapon = Get<WeaponBehavior>("Weapon");
            weapon->holdMultiplier = gun.holdMultiplier;
            weapon->projectilePoolIndex = ArrowObject::kPoolIndex;
            // Catches what is logged while spawning, so that a failed Instantiate can report its
            // reason.
            LogCapture log;
            // Spawned only to count the body parts, inactive ones included, and removed before the
            // real hits.
            GameObject* probe = Instantiate(Template::Get(enemy));
            ASSERT_NE(probe, nullptr) << enemy << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
            int parts = static_cast<int>(probe->GetComponentsInChildren<LocationDamage>(true).size());
            DestroyImmediate(probe);
            ASSERT_GT(parts, 0) << enemy << " has no body parts";
            for (int i = 0; i < parts; ++i) {
                // Each part gets a fresh body, because one already killed through another part
                // would pass without proving anything. The index names the same part each time
                // only as long as the children are listed in the same order for each copy.
                GameObject* body = Instantiate(Template::Get(enemy));
                Frames(1);
                LocationDamage* part = body->GetComponentsInChildren<LocationDamage>(true)[static_cast<size_t>(i)];
                auto* character = body->GetComponent<CharacterDamage>();
                GameObject* bullet = engine().FindAny("Bullet");
                // The impact switches the bullet off, as checked below, so it has to be switched
                // on again for each shot.
                bullet->SetActive(true);
                Hooks().onProjectileFired(*weapon, bullet);
                // The impact is built by hand and passed straight to the bullet, so the result
                // does not depend on aim, flight or the physics step.
                Collision hit;
                hit.gameObject = part->gameObject();
                hit.contacts.push_back({part->transform()->position()});
                bullet->GetComponent<ArrowObject>()->OnCollisionEnter(hit);
                EXPECT_LE(character->hitPoints, 0.0f) << gun.where << " against " << enemy << " " << ObjectPath(part->gameObject())
                    << " (x" << part->damageMultiplier << ")";
                EXPECT_FALSE(bullet->activeSelf());
                DestroyImmediate(body);
            }
        }
    }
}

}  // namespace
