#!/usr/bin/env python3
"""Writes the seed corpus of the glTF fuzz target: a two-joint skinned
triangle with a clip (the same model as tests/render/GlbBuilder.h) and a
plain one. Run from the repository root."""
import json, struct

def glb(doc, binary):
    binary += b'\0' * (-len(binary) % 4)
    doc["buffers"] = [{"byteLength": len(binary)}]
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b' ' * (-len(js) % 4)
    return (b"glTF" + struct.pack('<II', 2, 12 + 8 + len(js) + 8 + len(binary)) + struct.pack('<II', len(js), 0x4E4F534A) + js +
            struct.pack('<II', len(binary), 0x004E4942) + binary)

def model(skinned):
    parts, views, accs = [], [], []
    def acc(data, fmt, ctype, count, typ):
        off = sum(len(p) for p in parts)
        raw = struct.pack('<' + fmt * (len(data)), *data)
        raw += b'\0' * (-len(raw) % 4)
        parts.append(raw)
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(raw)})
        accs.append({"bufferView": len(views) - 1, "componentType": ctype, "count": count, "type": typ})
        return len(accs) - 1
    pos = acc([1, 0, 0, 0, 2, 0, -1, 0, 0], 'f', 5126, 3, "VEC3")
    nor = acc([0, 0, 1] * 3, 'f', 5126, 3, "VEC3")
    idx = acc([0, 1, 2, 0], 'H', 5123, 3, "SCALAR")
    attrs = {"POSITION": pos, "NORMAL": nor}
    doc = {"asset": {"version": "2.0"}, "nodes": [{"name": "Body", "mesh": 0}], "scenes": [{"nodes": [0]}]}
    if skinned:
        attrs["JOINTS_0"] = acc([0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0], 'B', 5121, 3, "VEC4")
        attrs["WEIGHTS_0"] = acc([1, 0, 0, 0, 1, 0, 0, 0, 0.5, 0.5, 0, 0], 'f', 5126, 3, "VEC4")
        ibm = acc([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1], 'f', 5126, 2, "MAT4")
        t = acc([0, 1], 'f', 5126, 2, "SCALAR")
        r = acc([0, 0, 0, 1, 0, 0, 0.7071068, 0.7071068], 'f', 5126, 2, "VEC4")
        doc["nodes"] = [{"name": "Armature", "children": [1, 3]}, {"name": "Root", "children": [2]},
                        {"name": "Tip", "translation": [0, 1, 0]}, {"name": "Body", "mesh": 0, "skin": 0}]
        doc["skins"] = [{"joints": [1, 2], "inverseBindMatrices": ibm}]
        doc["animations"] = [{"name": "Bend", "samplers": [{"input": t, "output": r}],
                              "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}]
    doc["meshes"] = [{"primitives": [{"attributes": attrs, "indices": idx}]}]
    doc["bufferViews"], doc["accessors"] = views, accs
    return glb(doc, b''.join(parts))

open("fuzz/corpus/gltf/skinned.glb", "wb").write(model(True))
open("fuzz/corpus/gltf/plain.glb", "wb").write(model(False))
