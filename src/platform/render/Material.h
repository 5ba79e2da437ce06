#pragma once
// How a surface is drawn: a shader name and named properties, i.e. colours
// ("_Color" is the main one), floats, vectors ("_WaveAndDistance") and
// textures with an offset and scale each ("_MainTex"). Data only; the
// renderer reads it. Written as an asset path ("materials/water.json") or
// inline in a scene file:
//
//   {"name": "Water", "shader": "Standard", "color": [0.2, 0.4, 1],
//    "textures": {"_MainTex": {"texture": "textures/water.png", "offset": [0, 0], "scale": [4, 4]}},
//    "floats": {"_Glossiness": 0.8}, "vectors": {"_WaveAndDistance": [12, 3.6, 1, 1]},
//    "colors": {"_EmissionColor": "#000000"}}
//
// A texture entry may also be just the texture's path.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"
#include "platform/render/Texture.h"

namespace rifle {

class Material : public Asset {
public:
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kMainColor = "_Color";

    struct TextureSlot {
        std::string name;
        TextureRef texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };

    std::string name;
    std::string shader = "Standard";

    // Missing names read as white, 0, (0, 0, 0, 0), no texture, offset
    // (0, 0) and scale (1, 1). Setting a texture's offset or scale makes its
    // slot if need be.
    Color GetColor(std::string_view prop) const;
    void SetColor(std::string_view prop, const Color& c);
    float GetFloat(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v);
    Vec4 GetVector(std::string_view prop) const;
    void SetVector(std::string_view prop, const Vec4& v);
    TextureRef GetTexture(std::string_view prop) const;
    void SetTexture(std::string_view prop, TextureRef t);
    Vec2 GetTextureOffset(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, const Vec2& offset);
    Vec2 GetTextureScale(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, const Vec2& scale);
    bool HasProperty(std::string_view prop) const;

    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& c) { SetColor(kMainColor, c); }
    TextureRef mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(TextureRef t) { SetTexture(kMainTexture, std::move(t)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(const Vec2& o) { SetTextureOffset(kMainTexture, o); }
    Vec2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(const Vec2& s) { SetTextureScale(kMainTexture, s); }

    const std::vector<TextureSlot>& textures() const { return textures_; }

    // A copy that no one else shares ("Water (Instance)"); no asset path.
    std::shared_ptr<Material> Clone() const;

    static std::shared_ptr<Material> FromJson(const Json& j);
    Json ToJson() const;
    static std::shared_ptr<Material> LoadAsset(const std::string& fullPath, std::string& error);

private:
    template <class V>
    struct Named {
        std::string name;
        V value{};
    };
    template <class V>
    static const V* Lookup(const std::vector<Named<V>>& list, std::string_view n);
    template <class V>
    static void Store(std::vector<Named<V>>& list, std::string_view n, const V& v);
    TextureSlot& Slot(std::string_view n);
    const TextureSlot* FindSlot(std::string_view n) const;

    std::vector<Named<Color>> colors_;
    std::vector<Named<float>> floats_;
    std::vector<Named<Vec4>> vectors_;
    std::vector<TextureSlot> textures_;
};

using MaterialRef = std::shared_ptr<Material>;

// A material field takes an asset path or the material written inline.
template <>
struct ValueTraits<std::shared_ptr<Material>> {
    static std::shared_ptr<Material> Read(const Json& j, const ValueContext& ctx);
    static Json Write(const std::shared_ptr<Material>& m);
    static std::string Name() { return "Material"; }
};

}  // namespace rifle
