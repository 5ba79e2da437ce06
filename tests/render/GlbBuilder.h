/*
 * Assembles a glTF model in memory and returns it as the bytes of one binary file. Accessor
 * appends numbers to bin, describes them in doc and returns an index, which the caller then uses
 * in the meshes, skins and animations it writes into doc. Bytes pads both parts and joins them
 * behind the file header. Arm is a complete skinned and animated model made this way.
 */
#pragma once
// Builds small glTF binary files for tests: a JSON document and a binary
// chunk that views and accessors point into.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct GlbBuilder {
    // The buffers list stays empty here because the size of bin is known only when Bytes runs.
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}, {"buffers", nlohmann::json::array()},
                          {"bufferViews", nlohmann::json::array()}, {"accessors", nlohmann::json::array()}};
    std::string bin;

    // Appends floats (or other plain values) as a view with one accessor; its index.
    template <class T>
    int Accessor(const std::vector<T>& values, const char* type, int componentType, int count, bool normalized = false) {
        while (bin.size() % 4) bin.push_back('\0');
        // Taken after the padding, so every view starts on a multiple of 4. In Arm the indices end
        // at byte 186, and two zeros put the matrices at 188.
        const size_t offset = bin.size();
        // Copies memory as it stands: T must match componentType, and the host must be
        // little-endian, as glTF is.
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        // count is in elements, not single numbers: 12 bytes of "VEC4" are 3. With no byteOffset,
        // the accessor starts where its view does.
        nlohmann::json a = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
                            {"count", count}, {"type", type}};
        if (normalized) a["normalized"] = true;
        doc["accessors"].push_back(a);
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    // width is the numbers per element and must agree with type: 9 floats of width 3 make 3
    // elements. The division drops an incomplete last element.
    int Floats(const std::vector<float>& v, const char* type, int width) {
        return Accessor(v, type, 5126, static_cast<int>(v.size()) / width);
    }

    std::string Bytes() const {
        // Works on copies, so the builder can be extended and packed again.
        nlohmann::json d = doc;
        std::string b = bin;
        while (b.size() % 4) b.push_back('\0');
        // One buffer without a uri means the file's binary chunk; it is the buffer 0 that the
        // views name. This must precede the dump below, which has to contain the padded size.
        d["buffers"] = nlohmann::json::array({{{"byteLength", b.size()}}});
        std::string js = d.dump();
        while (js.size() % 4) js.push_back(' ');
        std::string out = "glTF";
        auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(2);
        // The file header takes 12 bytes and each chunk header 8, so 100 bytes of JSON and 388 of
        // data give 516. Both sizes must already include their padding.
        u32(static_cast<std::uint32_t>(12 + 8 + js.size() + 8 + b.size()));
        u32(static_cast<std::uint32_t>(js.size()));
        u32(0x4E4F534Au);  // JSON
        out += js;
        u32(static_cast<std::uint32_t>(b.size()));
        u32(0x004E4942u);  // BIN
        out += b;
        return out;
    }

    // Two joints, Root (at the origin) and Tip (1 m up), a triangle bound to
    // them, a vertex colour, and an animation "Bend" that turns Tip 90°
    // about Z over 1 s and steps Root 1 m along +X at 0.5 s.
    static GlbBuilder Arm() {
        GlbBuilder g;
        const int pos = g.Floats({1, 0, 0, 0, 2, 0, -1, 0, 0}, "VEC3", 3);
        const int nor = g.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
        const int col = g.Floats({0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1, 0, 0, 0, 1}, "VEC4", 4);
        // Four slots per vertex, holding positions in the skin's joints list, not node numbers: 0
        // is Root, 1 is Tip. With the weights below, the first vertex follows Root, the second
        // Tip, and the third half of each.
        const int jnt = g.Accessor(std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, "VEC4", 5121, 3);
        const int wgt = g.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4", 4);
        const int idx = g.Accessor(std::vector<std::uint16_t>{0, 1, 2}, "SCALAR", 5123, 3);
        // Inverse binds: Root identity, Tip moved 1 m down.
        const int ibm = g.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                                 "MAT4", 16);
        const int times = g.Floats({0, 1}, "SCALAR", 1);
        const float s = 0.70710678f;
        // Quaternions in x, y, z, w order; s is the sine and cosine of 45°, half the turn. At 1 s
        // the second vertex (0, 2, 0) is (0, 1, 0) relative to Tip, turns to (-1, 0, 0), and ends
        // at (0, 1, 0) after Tip's 1 m up and Root's 1 m along X.
        const int rots = g.Floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
        const int stepTimes = g.Floats({0, 0.5f}, "SCALAR", 1);
        const int moves = g.Floats({0, 0, 0, 1, 0, 0}, "VEC3", 3);
        // Nodes are referred to by position: 0 Armature, 1 Root, 2 Tip, 3 Body. Reordering them
        // means changing the children, the scene, the skin's joints and the channel targets too.
        g.doc["nodes"] = nlohmann::json::array({
            {{"name", "Armature"}, {"children", {1, 3}}},
            {{"name", "Root"}, {"children", {2}}},
            {{"name", "Tip"}, {"translation", {0, 1, 0}}},
            {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
        });
        // nlohmann reads a braced list of pairs that start with strings as an object, so lists of
        // objects are marked with json::array.
        g.doc["scenes"] = nlohmann::json::array({{{"nodes", {0}}}});
        g.doc["materials"] = nlohmann::json::array({{{"name", "Cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}}}});
        g.doc["meshes"] = nlohmann::json::array({{{"primitives", nlohmann::json::array({{
            {"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"COLOR_0", col}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
            {"indices", idx}, {"material", 0}}})}}});
        g.doc["skins"] = nlohmann::json::array({{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}}});
        // The first sampler names no interpolation and so is linear, glTF's default. The second
        // holds Root still until 0.5 s, then jumps.
        g.doc["animations"] = nlohmann::json::array({{{"name", "Bend"},
            {"samplers", nlohmann::json::array({{{"input", times}, {"output", rots}}, {{"input", stepTimes}, {"output", moves}, {"interpolation", "STEP"}}})},
            {"channels", nlohmann::json::array({{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                                {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}})}}});
        return g;
    }
};
