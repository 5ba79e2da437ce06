// Scene files: what they can say, and that a bad one fails with one error
// naming the file, the object, the component and the field.

#include "EngineFixture.h"
#include "engine/Recorder.h"
#include "platform/engine/Event.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeInfo.h"

using namespace rifle;

namespace {

// Holds the value kinds that Recorder lacks: an event, a template, a vector and a colour, so that
// scene text can fill them.
class Clicker : public Component {
public:
    Event onClick;
    Template spawn;
    Vec3 offset{0, 0, 0};
    Color tint;
    static void Describe(TypeInfo<Clicker>& t) {
        t.field("onClick", &Clicker::onClick).field("spawn", &Clicker::spawn).field("offset", &Clicker::offset).field("tint", &Clicker::tint);
    }
};
RIFLEMAN_COMPONENT(Clicker);

// A value clamped to a limit set beside it.
class Limited : public Component {
public:
    float max() const { return max_; }
    void SetMax(float m) { max_ = m; }
    float value() const { return value_; }
    // The clamp uses the limit in force at the time of the call, and SetMax doesn't revisit a
    // stored value. Setting 5 under the initial limit of 1 stores 1; raising the limit to 10 first
    // keeps the 5.
    void SetValue(float v) { value_ = std::min(v, max_); }
    static void Describe(TypeInfo<Limited>& t) {
        // "upper" sorts after "amount": only registration order sets it first.
        t.property("upper", &Limited::max, &Limited::SetMax).property("amount", &Limited::value, &Limited::SetValue);
    }

private:
    float max_ = 1, value_ = 0;
};
RIFLEMAN_COMPONENT(Limited);

using SceneFileTest = EngineFixture;

TEST_F(SceneFileTest, FieldsAreSetInTheOrderTheTypeRegistersThem) {
    // The text gives "amount" before "upper", so following either the text or the alphabet would
    // clamp 5 to 1. The result of 5 needs the order in which Describe registers them.
    LoadScene(R"({"objects": [{"name": "S", "components": [{"type": "Limited", "amount": 5, "upper": 10}]}]})");
    EXPECT_EQ(engine().FindAny("S")->GetComponent<Limited>()->value(), 5);
}

TEST_F(SceneFileTest, FieldsTransformsAndReferencesLoad) {
    // Mission refers to objects that come later in the text, so references can only be resolved
    // once the objects of the scene exist. The target is inactive too, which must not hide it from
    // a path.
    LoadScene(R"({"objects": [
        {"name": "Mission", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder", "value": 7, "label": "hi", "numbers": [1, 2], "other": "/Canvas/Pause",
                         "peer": "/Canvas/Pause"}]},
        {"name": "Canvas", "children": [{"name": "Pause", "active": false, "components": [{"type": "Recorder"}]}]}]})");
    GameObject* m = engine().FindAny("Mission");
    Recorder* r = m->GetComponent<Recorder>();
    EXPECT_EQ(m->tag, "Player");
    // The layer was given by name in the scene and is stored as its index.
    EXPECT_EQ(m->layer, 5);
    EXPECT_NEAR(m->transform()->position().y, 2, 1e-5);
    // A yaw of 90° turns the forward axis from +z to +x.
    EXPECT_NEAR(m->transform()->forward().x, 1, 1e-5);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(r->label, "hi");
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2}));
    GameObject* pause = engine().FindAny("/Canvas/Pause");
    EXPECT_EQ(r->other.get(), pause);
    // The same path fills both references: the field's type decides whether it yields the object
    // or the Recorder on it.
    EXPECT_EQ(r->peer.get(), pause->GetComponent<Recorder>());
    EXPECT_FALSE(pause->activeInHierarchy());
}

TEST_F(SceneFileTest, ButtonBindingsPassTheSendersName) {
    // The argument "$name" is replaced during the call by the name of the object handed to Invoke.
    // The second binding has no "arg" and so reaches Ping, which takes none.
    LoadScene(R"({"objects": [
        {"name": "Mission", "components": [{"type": "Recorder"}]},
        {"name": "btnPasue", "components": [{"type": "Clicker", "onClick": [
            {"target": "/Mission", "component": "Recorder", "operation": "Named", "arg": "$name"},
            {"target": "/Mission", "component": "Recorder", "operation": "Ping"}]}]}]})");
    GameObject* btn = engine().FindAny("btnPasue");
    btn->GetComponent<Clicker>()->onClick.Invoke(btn);
    Recorder* r = engine().FindAny("Mission")->GetComponent<Recorder>();
    EXPECT_EQ(r->lastArg, "btnPasue");
    EXPECT_EQ(r->pings, 1);
}

// An event holds bindings from the scene and listeners added in code. Invoke has to work through
// the set it started with, even if a handler changes the event meanwhile.
TEST_F(SceneFileTest, AHandlerThatRewiresItsEventFinishesTheCallAsItBegan) {
    LoadScene(R"({"objects": [
        {"name": "Mission", "components": [{"type": "Recorder"}]},
        {"name": "btn", "components": [{"type": "Clicker", "onClick": [
            {"target": "/Mission", "component": "Recorder", "operation": "Ping"}]}]}]})");
    GameObject* btn = engine().FindAny("btn");
    Event& ev = btn->GetComponent<Clicker>()->onClick;
    std::vector<std::string> heard;
    // This handler goes on using its captures after removing itself, so the running call must keep
    // it alive until it returns.
    ev.AddListener([&] {
        heard.push_back("first");
        ev.RemoveAllListeners();
        ev.AddListener([&] { heard.push_back("added"); });
    });
    ev.AddListener([&] { heard.push_back("second"); });
    // Taken before the first Invoke, so it holds the Ping binding and both listeners, three in
    // all, whatever later happens to the original.
    const Event copy = ev;
    ev.Invoke(btn);
    // "second" is still heard although it was removed during the call, and "added" has to wait for
    // the next one.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    ev.Invoke(btn);
    EXPECT_EQ(heard, (std::vector<std::string>{"added"}));
    // Ping ran in both calls, so RemoveAllListeners drops the listeners added in code and leaves
    // the scene's binding in place.
    EXPECT_EQ(engine().FindAny("Mission")->GetComponent<Recorder>()->pings, 2);
    EXPECT_EQ(copy.ListenerCount(), 3u) << "a copy keeps what it was given";
}

TEST_F(SceneFileTest, TemplatesSpawnWithTheirOwnReferences) {
    // Paths inside a template start at the template's own root name. They are bound within each
    // instance, even when that instance gets another name.
    WriteFile("scenes/templates/Enemy.template.json", R"({"name": "Enemy", "tag": "Enemy",
        "components": [{"type": "Recorder", "other": "/Enemy/Gun"}], "children": [{"name": "Gun"}]})");
    LoadScene(R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Clicker", "spawn": "Enemy", "offset": [0, 1, 0], "tint": "#ff000080"}]},
        {"template": "Enemy", "name": "Guard", "position": [5, 0, 0],
         "overrides": [{"component": "Recorder", "fields": {"value": 3}}]}]})");
    Clicker* c = engine().FindAny("Spawner")->GetComponent<Clicker>();
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_FLOAT_EQ(c->tint.a, 128 / 255.0f);
    GameObject* guard = engine().FindAny("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetComponent<Recorder>()->value, 3);
    // The template says /Enemy/Gun, but this instance is called Guard, so the reference has to
    // land on Guard's own Gun.
    EXPECT_EQ(guard->GetComponent<Recorder>()->other.get(), engine().FindAny("/Guard/Gun"));

    // The position passed here places the root of the new instance; the spawner's "offset" field
    // takes no part.
    GameObject* e = Instantiate(c->spawn, Vec3(0, 0, 9), QuatIdentity());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag, "Enemy");
    EXPECT_NEAR(e->transform()->position().z, 9, 1e-5);
    EXPECT_EQ(e->GetComponent<Recorder>()->other.get(), e->transform()->Find("Gun")->gameObject());
    // The instance placed by the scene and the one spawned just now both take the tag from the
    // template. The template itself isn't counted as an object.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(SceneFileTest, EverySpawnOfACompiledTemplateIsAWholeCopyOfItsOwn) {
    // A nested template with an override (switching its component off), an
    // inactive child and a disabled component: the second spawn must not
    // point into the first.
    WriteFile("scenes/templates/Gun.template.json", R"({"name": "Gun", "layer": 3,
        "components": [{"type": "Recorder", "value": 1, "other": "/Gun/Muzzle"}], "children": [{"name": "Muzzle"}]})");
    WriteFile("scenes/templates/Squad.template.json", R"({"name": "Squad", "components": [
        {"type": "Recorder", "other": "/Squad/Sniper/Muzzle", "label": "lead"}], "children": [
        {"template": "Gun", "name": "Sniper", "position": [0, 2, 0],
         "overrides": [{"component": "Recorder", "fields": {"value": 7, "enabled": false}}]},
        {"name": "Reserve", "active": false, "components": [{"type": "Recorder", "enabled": false}]}]})");
    // Both spawns come from this one handle, so anything the first instance shared with the
    // template would show up in the second.
    Template squad = Template::Get("Squad");
    GameObject* a = Instantiate(squad);
    // Moved 10 along x, so that world positions tell the two instances apart.
    GameObject* b = Instantiate(squad, Vec3(10, 0, 0), QuatIdentity());
    ASSERT_TRUE(a && b);
    for (GameObject* s : {a, b}) {
        SCOPED_TRACE(s == a ? "first" : "second");
        GameObject* sniper = s->transform()->Find("Sniper")->gameObject();
        GameObject* reserve = s->transform()->Find("Reserve")->gameObject();
        // The outer template's path goes through the nested one by its instance name, Sniper,
        // rather than by Gun.
        EXPECT_EQ(s->GetComponent<Recorder>()->other.get(), s->transform()->Find("Sniper/Muzzle")->gameObject());
        EXPECT_EQ(s->GetComponent<Recorder>()->label, "lead");
        EXPECT_EQ(sniper->GetComponent<Recorder>()->value, 7);
        // "enabled" can be overridden like a registered field, although Recorder's Describe
        // doesn't list it.
        EXPECT_FALSE(sniper->GetComponent<Recorder>()->enabled());
        // The nested template's own /Gun/Muzzle must follow the renaming to Sniper and stay within
        // the same squad.
        EXPECT_EQ(sniper->GetComponent<Recorder>()->other.get(), sniper->transform()->Find("Muzzle")->gameObject());
        // The layer comes from the Gun template, since the entry in Squad sets only a name, a
        // position and overrides.
        EXPECT_EQ(sniper->layer, 3);
        EXPECT_NEAR(sniper->transform()->localPosition().y, 2, 1e-6);
        // Found by walking the transform, which also reaches inactive children.
        EXPECT_FALSE(reserve->activeSelf());
        EXPECT_FALSE(reserve->GetComponent<Recorder>()->enabled());
    }
    // Sniper has 0 as its local x, so the 10 comes from its parent's position.
    EXPECT_NEAR(b->transform()->Find("Sniper")->position().x, 10, 1e-5);

    WriteFile("scenes/templates/Broken.template.json", R"({"name": "Broken", "components": [{"type": "Recorder", "other": "/Nowhere"}]})");
    // Getting the handle doesn't throw; the dangling reference shows up as a null result from
    // Instantiate.
    Template broken = Template::Get("Broken");
    for (int i = 0; i < 2; ++i) {
        // A fresh capture for each spawn, so the second must log its own line instead of relying
        // on the first.
        LogCapture cap;
        EXPECT_EQ(Instantiate(broken), nullptr);
        // Stops the test here if nothing was logged, because the next check indexes the first
        // line.
        ASSERT_EQ(cap.Lines().size(), 1u) << "every spawn reports the template's one error";
        EXPECT_NE(cap.Lines()[0].text.find("scenes/templates/Broken.template.json: object /Broken, component Recorder, field other"),
                  std::string::npos)
            << cap.Lines()[0].text;
    }
}

// One broken scene: `what` becomes the test's name, `json` is the text to load, and the error must
// contain each string in `mentions`, in no set order.
struct BadFile {
    const char* what;
    const char* json;
    std::vector<std::string> mentions;
};

class BadSceneFile : public EngineFixture, public ::testing::WithParamInterface<BadFile> {};

// A failed load has to be all or nothing: it returns the error, logs it once, keeps the previous
// scene and leaves no half-built object behind.
TEST_P(BadSceneFile, FailsWithOneErrorNamingThePlace) {
    // Loads a good scene under another file name first, so that there is something to lose.
    LoadScene(R"({"objects": [{"name": "Old"}]})", "Old");
    LogCapture cap;
    std::string error = LoadError(GetParam().json);
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find("scenes/Bad.scene.json"), std::string::npos) << error;
    for (const auto& m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << "missing '" << m << "' in: " << error;
    EXPECT_EQ(cap.Lines().size(), 1u);
    // The old scene is still there.
    EXPECT_NE(engine().FindAny("Old"), nullptr);
    // The cases that name an object call it X, so finding it would mean part of the bad scene had
    // been created.
    EXPECT_EQ(engine().FindAny("X"), nullptr);
}

// The number cases are picked to go wrong if narrowed without a check: 4294967297 is 2^32 + 1 and
// would wrap to 1, 4294967296 would become layer 0, and 1e39 is beyond the largest float, about
// 3.4e38. The value 1e30 fails earlier, for not being an int. The last case is an ordinary string
// literal because a raw one can't hold the \xff escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadFile{"malformed", R"({"objects": [)", {"malformed JSON"}},
        BadFile{"unknown component", R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Nope"}]}]}]})",
                {"object /X/Y", "component Nope", "unknown component"}},
        BadFile{"unknown field", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "valu": 1}]}]})",
                {"object /X", "component Recorder", "field valu", "unknown field"}},
        BadFile{"wrong type", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "value": "seven"}]}]})",
                {"object /X", "component Recorder", "field value", "expected int"}},
        BadFile{"wrong element", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "numbers": [1, 2.5]}]}]})",
                {"field numbers", "element 1"}},
        BadFile{"dangling reference", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "other": "/Nowhere"}]}]})",
                {"field other", "no object at /Nowhere"}},
        BadFile{"reference without the component",
                R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "peer": "/Y"}]}, {"name": "Y"}]})",
                {"field peer", "/Y"}},
        BadFile{"missing template", R"({"objects": [{"name": "X", "components": [{"type": "Clicker", "spawn": "Ghost"}]}]})",
                {"component Clicker", "field spawn", "missing template 'Ghost'"}},
        BadFile{"unknown operation", R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}, {"type": "Clicker",
                   "onClick": [{"target": "/X", "component": "Recorder", "operation": "Pong"}]}]}]})",
                {"field onClick", "no operation Pong"}},
        BadFile{"binding arity", R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}, {"type": "Clicker",
                   "onClick": [{"target": "/X", "component": "Recorder", "operation": "Ping", "arg": "$name"}]}]}]})",
                {"field onClick", "Ping taking 1 argument"}},
        BadFile{"unknown tag", R"({"objects": [{"name": "X", "tag": "Zombie"}]})", {"object /X", "unknown tag"}},
        BadFile{"unknown key", R"({"objects": [{"name": "X", "colour": 1}]})", {"object /X", "unknown key 'colour'"}},
        BadFile{"missing name", R"({"objects": [{"components": []}]})", {"missing name"}},
        BadFile{"bad colour", R"({"objects": [{"name": "X", "components": [{"type": "Clicker", "tint": "red"}]}]})",
                {"field tint", "colour"}},
        // Numbers are checked against the field they go into: no wrap, no inf.
        BadFile{"number no double holds", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "value": 1e400}]}]})",
                {"number out of range"}},
        BadFile{"int past 32 bits", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "value": 4294967297}]}]})",
                {"field value", "int out of range"}},
        BadFile{"int past 64 bits",
                R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "numbers": [18446744073709551615]}]}]})",
                {"field numbers", "element 0", "int out of range"}},
        BadFile{"float in an int field", R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "value": 1e30}]}]})",
                {"field value", "expected int"}},
        BadFile{"float past float", R"({"objects": [{"name": "X", "components": [{"type": "Clicker", "offset": [0, 1e39, 0]}]}]})",
                {"field offset", "float out of range"}},
        BadFile{"position past float", R"({"objects": [{"name": "X", "position": [0, 0, -1e300]}]})",
                {"object /X", "float out of range"}},
        BadFile{"layer past 32 bits", R"({"objects": [{"name": "X", "layer": 4294967296}]})", {"object /X", "layer must be 0..31"}},
        BadFile{"not UTF-8", "{\"objects\": [{\"name\": \"X\xff\"}]}", {"malformed JSON", "\\xFF"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "not UTF-8"
        // becomes "not_UTF_8". Two cases must not end up with the same name. The cast to unsigned
        // char matters because std::isalnum is undefined for negative values.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SceneFileTest, MissingAssetNamesThePath) {
    class Holder : public Component {
    public:
        struct Blob : Asset {
            // Ignores the path and the error string and succeeds each time, so the exceptions
            // expected below can't come from the loader.
            static std::shared_ptr<Blob> LoadAsset(const std::string&, std::string&) { return std::make_shared<Blob>(); }
        };
    };
    EXPECT_THROW(Assets::Get<Holder::Blob>("sounds/none.wav"), ValueError);
    WriteFile("assets/present.bin", "x");
    // Paths are relative to the assets folder, and the asset keeps the path it was asked for.
    EXPECT_EQ(Assets::Get<Holder::Blob>("present.bin")->path, "present.bin");
    // A path that climbs out of the assets folder throws just as a missing file does.
    EXPECT_THROW(Assets::Get<Holder::Blob>("../scenes/project.json"), ValueError);
}

}  // namespace
