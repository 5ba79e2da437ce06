/*
 * Holds a material's properties as short name-value lists, one for each kind, and converts them to
 * and from JSON. Getters search a list and fall back to a default; setters overwrite the entry or
 * append one. FromJson fills a new material through those same setters, and ToJson writes a form
 * that FromJson accepts. The ValueTraits pair at the end decides between an asset path and an
 * inline object.
 */
#include "platform/render/Material.h"

#include "platform/engine/JsonAsset.h"

namespace rifle {
namespace {

// The key must be present, so FromJson tests contains() first. The result refers into j itself,
// which keeps it valid while the caller loops over its items().
const Json& Section(const Json& j, const char* key) {
    const Json& s = j[key];
    if (!s.is_object()) throw ValueError(std::string(key) + ": expected {\"_Name\": value, ...}, got " + JsonKind(s));
    return s;
}

}  // namespace

// A linear search that returns a pointer into the vector, or null when the name is absent. A later
// Store into the same list may move the elements, so use the pointer at once.
template <class V>
const V* Material::Lookup(const std::vector<Named<V>>& list, std::string_view n) {
    for (const auto& e : list)
        if (e.name == n) return &e.value;
    return nullptr;
}

// Keeps names unique within a list: an existing entry is overwritten in place, and only a new name
// is appended.
template <class V>
void Material::Store(std::vector<Named<V>>& list, std::string_view n, const V& v) {
    for (auto& e : list)
        if (e.name == n) {
            e.value = v;
            return;
        }
    list.push_back(Named<V>{std::string(n), v});
}

// Finds or creates the slot. A new one starts with no texture, offset (0, 0) and scale (1, 1). The
// reference lasts only until another slot is appended.
Material::TextureSlot& Material::Slot(std::string_view n) {
    for (auto& s : textures_)
        if (s.name == n) return s;
    textures_.push_back(TextureSlot{std::string(n), nullptr});
    return textures_.back();
}

const Material::TextureSlot* Material::FindSlot(std::string_view n) const {
    for (const auto& s : textures_)
        if (s.name == n) return &s;
    return nullptr;
}

Color Material::GetColor(std::string_view p) const {
    const Color* c = Lookup(colors_, p);
    return c ? *c : Color{};
}
void Material::SetColor(std::string_view p, const Color& c) { Store(colors_, p, c); }

float Material::GetFloat(std::string_view p) const {
    const float* f = Lookup(floats_, p);
    return f ? *f : 0.0f;
}
void Material::SetFloat(std::string_view p, float v) { Store(floats_, p, v); }

Vec4 Material::GetVector(std::string_view p) const {
    const Vec4* v = Lookup(vectors_, p);
    return v ? *v : Vec4(0);
}
void Material::SetVector(std::string_view p, const Vec4& v) { Store(vectors_, p, v); }

TextureRef Material::GetTexture(std::string_view p) const {
    const TextureSlot* s = FindSlot(p);
    return s ? s->texture : nullptr;
}
// Replaces only the texture; an offset or scale set earlier stays.
void Material::SetTexture(std::string_view p, TextureRef t) { Slot(p).texture = std::move(t); }

Vec2 Material::GetTextureOffset(std::string_view p) const {
    const TextureSlot* s = FindSlot(p);
    return s ? s->offset : Vec2(0, 0);
}
void Material::SetTextureOffset(std::string_view p, const Vec2& o) { Slot(p).offset = o; }

Vec2 Material::GetTextureScale(std::string_view p) const {
    const TextureSlot* s = FindSlot(p);
    return s ? s->scale : Vec2(1, 1);
}
void Material::SetTextureScale(std::string_view p, const Vec2& sc) { Slot(p).scale = sc; }

// True for a name in any of the four lists. A slot made just by setting an offset or scale counts,
// even though its texture is null.
bool Material::HasProperty(std::string_view p) const {
    return Lookup(colors_, p) || Lookup(floats_, p) || Lookup(vectors_, p) || FindSlot(p);
}

// The path is cleared so that ValueTraits writes the copy inline with its own properties; with the
// path kept, it would be written as a reference to the original asset.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->path.clear();
    m->name = name + " (Instance)";
    return m;
}

std::shared_ptr<Material> Material::FromJson(const Json& j) {
    if (!j.is_object()) throw ValueError("expected a material object or asset path, got " + JsonKind(j));
    OnlyKeys(j, {"name", "shader", "color", "colors", "floats", "vectors", "textures"}, "material");
    const GlobalValueContext& ctx = GlobalValueContext::Get();
    auto m = std::make_shared<Material>();
    // Puts the place in front of a value's error, so a bad entry reports, for example,
    // "colors._Color: ..." rather than only the reason.
    auto read = [&](const std::string& where, auto&& fn) {
        try {
            fn();
        } catch (const ValueError& e) {
            throw ValueError(where + ": " + e.what());
        }
    };
    if (j.contains("name")) read("name", [&] { m->name = ValueTraits<std::string>::Read(j["name"], ctx); });
    if (j.contains("shader")) read("shader", [&] { m->shader = ValueTraits<std::string>::Read(j["shader"], ctx); });
    if (j.contains("colors"))
        for (const auto& item : Section(j, "colors").items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            read("colors." + k, [&] { m->SetColor(k, ValueTraits<Color>::Read(v, ctx)); });
        }
    // Read after "colors", so the short form wins when both give "_Color".
    if (j.contains("color")) read("color", [&] { m->SetColor(ValueTraits<Color>::Read(j["color"], ctx)); });
    if (j.contains("floats"))
        for (const auto& item : Section(j, "floats").items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            read("floats." + k, [&] { m->SetFloat(k, ValueTraits<float>::Read(v, ctx)); });
        }
    if (j.contains("vectors"))
        for (const auto& item : Section(j, "vectors").items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            read("vectors." + k, [&] { m->SetVector(k, ValueTraits<Vec4>::Read(v, ctx)); });
        }
    if (j.contains("textures"))
        for (const auto& item : Section(j, "textures").items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            read("textures." + k, [&] {
                TextureSlot& s = m->Slot(k);
                if (v.is_string() || v.is_null()) {
                    s.texture = ValueTraits<TextureRef>::Read(v, ctx);
                    return;
                }
                if (!v.is_object()) throw ValueError("expected a texture path or {\"texture\", \"offset\", \"scale\"}, got " + JsonKind(v));
                OnlyKeys(v, {"texture", "offset", "scale"}, "texture");
                // Members left out keep the slot's defaults, so an object with only "scale" still
                // has offset (0, 0) and no texture.
                if (v.contains("texture")) s.texture = ValueTraits<TextureRef>::Read(v["texture"], ctx);
                if (v.contains("offset")) s.offset = ValueTraits<Vec2>::Read(v["offset"], ctx);
                if (v.contains("scale")) s.scale = ValueTraits<Vec2>::Read(v["scale"], ctx);
            });
        }
    return m;
}

Json Material::ToJson() const {
    Json j{{"name", name}, {"shader", shader}};
    // Made as empty objects, since a default Json is null: a material without floats then writes
    // {}, which Section accepts on reading, where null would throw.
    Json cs = Json::object(), fs = Json::object(), vs = Json::object(), ts = Json::object();
    for (const auto& c : colors_) cs[c.name] = ValueTraits<Color>::Write(c.value);
    for (const auto& f : floats_) fs[f.name] = f.value;
    for (const auto& v : vectors_) vs[v.name] = ValueTraits<Vec4>::Write(v.value);
    for (const auto& t : textures_)
        ts[t.name] = Json{{"texture", ValueTraits<TextureRef>::Write(t.texture)},
                          {"offset", ValueTraits<Vec2>::Write(t.offset)},
                          {"scale", ValueTraits<Vec2>::Write(t.scale)}};
    j["colors"] = cs;
    j["floats"] = fs;
    j["vectors"] = vs;
    j["textures"] = ts;
    return j;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& fullPath, std::string& error) {
    return LoadJsonAsset<Material>(fullPath, error);
}

std::shared_ptr<Material> ValueTraits<std::shared_ptr<Material>>::Read(const Json& j, const ValueContext&) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) return Assets::Get<Material>(j.get<std::string>());
    return Material::FromJson(j);
}

Json ValueTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& m) {
    if (!m) return nullptr;
    // A material with a path is written as that path alone, without its current property values;
    // only one without a path is written out in full.
    if (!m->path.empty()) return m->path;
    return m->ToJson();
}

}  // namespace rifle
