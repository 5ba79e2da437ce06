// Materials: named properties with per-texture offset and scale, the
// shared-versus-own copy rule of renderers, scene and asset forms, and the
// PNG textures they point at.

#include <stb/stb_image_write.h>

#include "EngineFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace rifle;

namespace {

TEST(Material, TextureOffsetsAndScalesAreKeptPerName) {
    Material m;
    // This value is there to be replaced: the main texture's setter below writes to the same
    // "_MainTex" slot, so 0.25 must be gone afterwards.
    m.SetTextureOffset("_MainTex", Vec2(0.25f, 0));
    m.SetTextureScale("_DetailTex", Vec2(4, 4));
    m.SetMainTextureOffset(Vec2(0.5f, 0.1f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.5f, 0.1f));
    // Setting an offset leaves the scale at its default of 1, and setting a scale leaves the
    // offset at 0.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1, 1));
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), Vec2(4, 4));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vec2(0, 0));
    // A name that was never set reads as offset 0 and scale 1. The two checks after these reads
    // show that asking for it doesn't create a slot: the count stays at two, for "_MainTex" and
    // "_DetailTex".
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vec2(0, 0));
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vec2(1, 1));
    EXPECT_FALSE(m.HasProperty("_BumpMap"));
    EXPECT_EQ(m.textures().size(), 2u);
}

TEST(Material, NamedVectorsFloatsAndColoursDoNotMix) {
    Material m;
    m.SetVector("_WaveAndDistance", Vec4(12, 3.6f, 1, 1));
    m.SetFloat("_WaveAndDistance", 2);  // another kind, another slot
    // Without a name this sets the main colour, which the named emission colour on the next line
    // must not disturb.
    m.SetColor(Color{1, 0, 0, 1});
    m.SetColor("_EmissionColor", Color{0, 0, 1, 1});
    EXPECT_EQ(m.GetVector("_WaveAndDistance"), Vec4(12, 3.6f, 1, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_WaveAndDistance"), 2);
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0, 0, 1, 1}));
    // Names that were never set give defaults instead of failing: a default Color, a float of 0
    // and a zero vector.
    EXPECT_EQ(m.GetColor("_SpecColor"), Color{});
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0);
    EXPECT_EQ(m.GetVector("_Nothing"), Vec4(0));
}

TEST(Material, TheJsonFormReadsBackAndBadKeysAreNamed) {
    auto m = Material::FromJson(Json::parse(R"({"name": "Water", "color": "#336699",
        "textures": {"_MainTex": {"offset": [0.5, 0], "scale": [4, 2]}},
        "floats": {"_Glossiness": 0.8}, "vectors": {"_WaveAndDistance": [12, 3.6, 1, 1]}, "colors": {"_EmissionColor": [0, 0, 0]}})"));
    // Writing the material out and reading it again must lose nothing, so the loop below puts the
    // same checks to the original and to the copy.
    auto back = Material::FromJson(m->ToJson());
    for (const auto& mm : {m, back}) {
        EXPECT_EQ(mm->name, "Water");
        // Hex 66 is 102, and 102 / 255 = 0.4, so the hex form is read without any colour curve.
        EXPECT_NEAR(mm->color().g, 0.4f, 1e-6);
        EXPECT_EQ(mm->GetTextureScale("_MainTex"), Vec2(4, 2));
        EXPECT_EQ(mm->mainTextureOffset(), Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(mm->GetFloat("_Glossiness"), 0.8f);
        EXPECT_NEAR(mm->GetVector("_WaveAndDistance").y, 3.6f, 1e-6);
        // The JSON gives three numbers; the missing alpha is filled in as 1.
        EXPECT_EQ(mm->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    }
    struct Bad {
        const char* json = "";
        const char* error = "";
    };
    // The errors give the path down to the bad value, such as "floats._Glossiness", and the type
    // that was wanted. An offset of one number is refused rather than filled up with a zero.
    for (const Bad& b : {Bad{R"({"colour": [1, 1, 1]})", "unknown key 'colour'"},
                         Bad{R"({"floats": {"_Glossiness": "high"}})", "floats._Glossiness: expected float"},
                         Bad{R"({"textures": {"_MainTex": {"offset": [1]}}})", "textures._MainTex: expected Vec2"},
                         Bad{R"({"vectors": [1, 2]})", "vectors: expected {"}}) {
        try {
            Material::FromJson(Json::parse(b.json));
            // Reached only if nothing was thrown, which is how wrongly accepted JSON is caught.
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << b.json << ": " << e.what();
        }
    }
}

// Makes the asset folders for materials and textures, so that tests can write files there and name
// them in scenes by their path below assets.
class RendererMaterialTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(content_ / "assets" / "materials");
        std::filesystem::create_directories(content_ / "assets" / "textures");
    }
    // Takes rows of 4 bytes per pixel, so rgba must hold w * h * 4 bytes. The fatal assertion
    // needs a function returning void, and it leaves this helper, not the test that called it.
    void WritePng(const std::string& rel, int w, int h, const std::vector<std::uint8_t>& rgba) {
        ASSERT_NE(stbi_write_png((content_ / "assets" / rel).c_str(), w, h, 4, rgba.data(), w * 4), 0);
    }
};

TEST_F(RendererMaterialTest, MaterialGivesARendererItsOwnCopyAndSharedMaterialChangesEveryone) {
    WriteFile("assets/materials/crate.json", R"({"color": [1, 1, 1]})");
    // A and B use the same file, and C has it in its first slot next to a material written in
    // place, so one change can be followed across two kinds of renderer.
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/crate.json"]}]},
        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "materials": ["materials/crate.json"]}]},
        {"name": "C", "components": [{"type": "SkinnedMeshRenderer", "mesh": "capsule", "materials": ["materials/crate.json", {"color": "#ff0000"}]}]}]})");
    auto* a = engine().FindAny("A")->GetComponent<MeshRenderer>();
    auto* b = engine().FindAny("B")->GetComponent<MeshRenderer>();
    auto* c = engine().FindAny("C")->GetComponent<SkinnedMeshRenderer>();
    const MaterialRef crate = a->sharedMaterial();
    ASSERT_TRUE(crate);
    // Naming the same file twice gives one shared material, not two equal ones. The rest of the
    // test depends on that.
    EXPECT_EQ(b->sharedMaterial(), crate);
    // The JSON has no name, so the material is called after its file.
    EXPECT_EQ(crate->name, "crate");

    // Asking for material() is what makes the copy, before the colour is set on it; the shared
    // crate and B stay white.
    a->material()->SetColor(Color{1, 0, 0, 1});
    EXPECT_NE(a->sharedMaterial(), crate);  // A draws with its copy now
    EXPECT_EQ(a->sharedMaterial()->name, "crate (Instance)");
    EXPECT_EQ(a->material(), a->sharedMaterial());  // one copy, not one per call
    EXPECT_EQ(crate->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{1, 1, 1, 1}));

    // This changes the crate itself, so C sees it through its first slot. A took its copy earlier
    // and keeps its offset of 0.
    b->sharedMaterial()->SetTextureOffset("_MainTex", Vec2(0.5f, 0));
    EXPECT_EQ(c->sharedMaterials()[0]->mainTextureOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(a->sharedMaterial()->mainTextureOffset(), Vec2(0, 0));

    // Must come after the check of C's shared slot above: this call swaps each slot's material for
    // C's own copy, and from then on C no longer follows the crate.
    ASSERT_EQ(c->materials().size(), 2u);  // every slot made its own
    EXPECT_TRUE(c->OwnsMaterial(0) && c->OwnsMaterial(1));
    EXPECT_EQ(c->sharedMaterials()[1]->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(c->mesh, Mesh::Primitive("capsule"));

    // Giving a shared material back ends the ownership, and the renderer draws with the crate
    // again instead of a copy of it.
    a->SetSharedMaterial(crate);
    EXPECT_FALSE(a->OwnsMaterial(0));
    EXPECT_EQ(a->sharedMaterial(), crate);
}

TEST_F(RendererMaterialTest, RenderersAreListedWhileShown) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer"}]},
                              {"name": "B", "active": false, "components": [{"type": "MeshRenderer"}]}]})");
    RenderWorld* w = GetSystem<RenderWorld>();
    auto* a = engine().FindAny("A")->GetComponent<MeshRenderer>();
    auto* b = engine().FindAny("B")->GetComponent<MeshRenderer>();
    ASSERT_EQ(w->renderers().size(), 1u);
    EXPECT_EQ(w->renderers()[0].get(), a);
    // Disabling a component and activating an object both change the list at once, with no frame
    // run in between.
    a->SetEnabled(false);
    b->gameObject()->SetActive(true);
    ASSERT_EQ(w->renderers().size(), 1u);
    EXPECT_EQ(w->renderers()[0].get(), b);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // A is disabled and was given no materials, and still gets a usable one on request.
    EXPECT_TRUE(a->material());  // none set: a blank one of its own
    EXPECT_TRUE(a->OwnsMaterial(0));
}

TEST_F(RendererMaterialTest, TexturesLoadFromPngAndABadImageFailsTheLoadNamingIt) {
    // Two pixels: opaque red, then blue with an alpha of 128, so the alpha channel is checked as
    // well as the colours.
    WritePng("textures/flag.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    WriteFile("assets/materials/flag.json", R"({"textures": {"_MainTex": "textures/flag.png"}})");
    LoadScene(R"({"objects": [{"name": "Flag", "components": [{"type": "MeshRenderer", "materials": ["materials/flag.json"]}]}]})");
    TextureRef t = engine().FindAny("Flag")->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 1);
    EXPECT_EQ(t->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6);

    WriteFile("assets/textures/bad.png", "not a png");
    // The material is written in place here, so the error has to lead from the component's field
    // down to the image file and give the decoder's reason too.
    std::string error = LoadError(R"({"objects": [{"name": "Flag", "components": [{"type": "MeshRenderer",
        "materials": [{"textures": {"_MainTex": "textures/bad.png"}}]}]}]})");
    EXPECT_NE(error.find("textures/bad.png"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot decode the image"), std::string::npos) << error;
    EXPECT_NE(error.find("field materials"), std::string::npos) << error;
}

}  // namespace
