/*
 * Turns a YAML description of a mesh into editing calls on a Mesh. FillMeshGeometry makes a
 * GeometryReader for a single call, and its Read takes the positions first, because the vertex
 * count they give is what the later channels are checked against. Refusals go through Refuse,
 * which reports the place and marks the whole read as failed. Only a geometry that is not a map or
 * refused positions end the read there; later refusals skip the channel or entry, so one run can
 * report several problems. The mesh is edited as the reading goes on, so a false result can leave
 * it partly filled.
 */
#include "Tools/DataBuilder/MeshContent.h"

#include <map>
#include <set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Meshes/Mesh.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// A key missing from this set is reported as unknown even if code below reads it, so a new channel
// has to be added here as well.
const std::set<std::string> kGeometryKeys = {"positions",
                                             "normals",
                                             "tangents",
                                             "uv0",
                                             "uv1",
                                             "uv2",
                                             "uv3",
                                             "colors",
                                             "subMeshes",
                                             "boneWeights",
                                             "bindPoses",
                                             "boneNameHashes",
                                             "rootBoneNameHash",
                                             "blendShapes"};
// The spellings a sub-mesh's "topology" may use. The match is exact and case-sensitive, and the
// refusal message in ReadSubMeshes repeats this list by hand, so the two change together.
const std::map<std::string, int32_t> kTopologies = {
    {"triangles", kMeshTopologyTriangles}, {"triangleStrip", kMeshTopologyTriangleStrip},
    {"quads", kMeshTopologyQuads},         {"lines", kMeshTopologyLines},
    {"lineStrip", kMeshTopologyLineStrip}, {"points", kMeshTopologyPoints},
};

// Reads one geometry node into one mesh. It holds references to both the part name and the mesh,
// so it must not outlive either, and its failure flag is never reset, so each read needs a fresh
// reader.
class GeometryReader
{
public:
    GeometryReader(const std::string& part, Mesh& mesh) : m_Part(part), m_Mesh(mesh) {}

    // Returns the flag gathered over the whole read, not the result of the last step. The order
    // matters: positions set the vertex count before any per-vertex channel is handed to the mesh.
    bool Read(const YAML::Node& geometry)
    {
        if (!geometry.IsMap())
            return Refuse(geometry, "a mesh's geometry is a map");
        for (const auto& entry : geometry)
        {
            // An unknown key fails the read but does not stop it, so a misspelt "normal" is
            // reported together with whatever else is wrong.
            if (kGeometryKeys.count(entry.first.Scalar()) == 0)
                Refuse(entry.first, FormatString("a mesh's geometry has no '%s'", entry.first.Scalar().c_str()));
        }
        std::vector<float> positions;
        if (!Floats(geometry["positions"], 3, positions))
            return false;
        const int count = static_cast<int>(positions.size() / 3);
        m_Mesh.SetVertices(reinterpret_cast<const Vector3f*>(positions.data()), count);
        // The mesh's own vertex count tells whether it took the positions. Going on after a
        // refusal would check the other channels against a count the mesh does not have.
        if (m_Mesh.GetVertexCount() != count)
            return Refuse(geometry["positions"], "the mesh refused its positions");
        // One buffer serves all the channels below. Floats clears it first, and each setter runs
        // only when Optional has just filled it with the right number of values.
        std::vector<float> values;
        if (Optional(geometry["normals"], 3, count, values))
            m_Mesh.SetNormals(reinterpret_cast<const Vector3f*>(values.data()), count);
        if (Optional(geometry["tangents"], 4, count, values))
            m_Mesh.SetTangents(reinterpret_cast<const Vector4f*>(values.data()), count);
        for (int set = 0; set < kMeshUVSetCount; ++set)
        {
            const YAML::Node uv = geometry[FormatString("uv%d", set)];
            if (!uv.IsDefined())
                continue;
            // The first entry decides the width of the whole set: [0.5, 1] makes it 2, and a later
            // entry of 3 numbers is then refused by Floats. An empty list, or one whose first
            // entry is not a list, gives 0 and is refused below.
            const int components = uv.IsSequence() && uv.size() > 0 && uv[0].IsSequence() ? uv[0].size() : 0;
            if (components < 1 || components > 4)
            {
                Refuse(uv, "a UV set holds 1 to 4 components per vertex");
                continue;
            }
            if (Optional(uv, components, count, values))
                m_Mesh.SetUv(set, values.data(), components, count);
        }
        if (Optional(geometry["colors"], 4, count, values))
        {
            // Colours are written as numbers from 0 to 255, not 0 to 1. Byte clamps and then drops
            // the fraction, so 300 becomes 255 and 127.9 becomes 127.
            std::vector<ColorRGBA32> colors(static_cast<size_t>(count));
            for (size_t v = 0; v < colors.size(); ++v)
                colors[v] = ColorRGBA32(Byte(values[v * 4]), Byte(values[v * 4 + 1]), Byte(values[v * 4 + 2]),
                                        Byte(values[v * 4 + 3]));
            m_Mesh.SetColors32(colors.data(), count);
        }
        ReadSubMeshes(geometry["subMeshes"]);
        ReadSkin(geometry, count);
        ReadBlendShapes(geometry["blendShapes"], count);
        // Done after the channels are in, and also after a recoverable refusal.
        m_Mesh.RecalculateBounds();
        return m_Passed;
    }

private:
    static uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

    // A list of entries of `width` numbers each, flattened.
    bool Floats(const YAML::Node& list, int width, std::vector<float>& out)
    {
        out.clear();
        if (!list.IsSequence())
            return Refuse(list, FormatString("a list of %d-number entries is expected", width));
        for (const YAML::Node& entry : list)
        {
            // Every entry must have exactly the asked width, so on success the size of the output
            // is a whole multiple of it and callers can divide without a remainder.
            if (!entry.IsSequence() || static_cast<int>(entry.size()) != width)
                return Refuse(entry, FormatString("an entry of %d numbers is expected", width));
            for (const YAML::Node& number : entry)
                out.push_back(number.as<float>());
        }
        return true;
    }

    // An absent channel is not set; a present one has one entry per vertex.
    bool Optional(const YAML::Node& list, int width, int count, std::vector<float>& out)
    {
        if (!list.IsDefined())
            return false;
        if (!Floats(list, width, out))
            return false;
        // With width 3, 27 numbers against 10 vertices are reported as "9 entries for 10
        // vertices". The check also keeps the setters from reading past the end of the buffer,
        // since they are given the vertex count and not its size.
        if (static_cast<int>(out.size()) != width * count)
            return Refuse(list,
                          FormatString("%d entries for %d vertices", static_cast<int>(out.size()) / width, count));
        return true;
    }

    void ReadSubMeshes(const YAML::Node& list)
    {
        if (!list.IsDefined())
            return;
        if (!list.IsSequence())
        {
            Refuse(list, "subMeshes is a list");
            return;
        }
        // The count is set before any indices, since SetTriangles below addresses sub-meshes by
        // number.
        m_Mesh.SetSubMeshCount(static_cast<int>(list.size()), false);
        for (size_t i = 0; i < list.size(); ++i)
        {
            const YAML::Node subMesh = list[i];
            const YAML::Node topologyName = subMesh["topology"];
            const auto topology =
                kTopologies.find(topologyName.IsDefined() ? topologyName.Scalar() : std::string("triangles"));
            if (topology == kTopologies.end())
            {
                Refuse(topologyName,
                       "the topology is one of triangles, triangleStrip, quads, lines, lineStrip, points");
                // The sub-mesh keeps its slot without indices, so the numbers of those after it do
                // not shift.
                continue;
            }
            const std::vector<uint32_t> indices = subMesh["indices"].as<std::vector<uint32_t>>();
            if (!m_Mesh.SetTriangles(indices.data(), static_cast<int>(indices.size()), static_cast<int>(i),
                                     topology->second))
                Refuse(subMesh, FormatString("the mesh refused the indices of sub-mesh %d", static_cast<int>(i)));
        }
    }

    void ReadSkin(const YAML::Node& geometry, int count)
    {
        const YAML::Node weights = geometry["boneWeights"];
        if (weights.IsDefined())
        {
            std::vector<BoneWeight> skin;
            for (const YAML::Node& entry : weights)
            {
                const std::vector<float> w = entry["weights"].as<std::vector<float>>();
                const std::vector<int32_t> bones = entry["bones"].as<std::vector<int32_t>>();
                // Exactly four of each are required because the copies below fill the fixed arrays
                // of BoneWeight. A vertex with fewer influences has to spell out the rest.
                if (w.size() != 4 || bones.size() != 4)
                {
                    Refuse(entry, "a bone weight has four weights and four bones");
                    // Leaves the bind poses and bone-name hashes unread too, unlike a refused bind
                    // pose, after which the hashes are still read.
                    return;
                }
                BoneWeight weight;
                std::copy(w.begin(), w.end(), weight.weight);
                std::copy(bones.begin(), bones.end(), weight.boneIndex);
                skin.push_back(weight);
            }
            if (static_cast<int>(skin.size()) != count)
            {
                Refuse(weights, "one bone weight per vertex is expected");
                return;
            }
            m_Mesh.SetBoneWeights(skin.data(), count);
        }
        std::vector<float> rows;
        if (geometry["bindPoses"].IsDefined() && Floats(geometry["bindPoses"], 16, rows))
        {
            std::vector<Matrix4x4f> poses(rows.size() / 16);
            // Going through Get(row, column) keeps the text row by row whatever way the matrix
            // stores its elements. Number 7 of a pose, counted from 0, lands in row 1, column 3.
            for (size_t p = 0; p < poses.size(); ++p)
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column)
                        poses[p].Get(row, column) = rows[p * 16 + static_cast<size_t>(row * 4 + column)];
            m_Mesh.SetBindPoses(poses.data(), static_cast<int>(poses.size()));
        }
        if (geometry["boneNameHashes"].IsDefined())
        {
            const std::vector<uint32_t> hashes = geometry["boneNameHashes"].as<std::vector<uint32_t>>();
            // The root's hash is looked at only when boneNameHashes is present, and is 0 when not
            // given.
            const uint32_t root =
                geometry["rootBoneNameHash"].IsDefined() ? geometry["rootBoneNameHash"].as<uint32_t>() : 0;
            m_Mesh.SetBoneNameHashes(hashes.data(), static_cast<int>(hashes.size()), root);
        }
    }

    // Channels of frames, each frame a full weight and the vertices it moves
    // (index, position delta, optional normal delta).
    void ReadBlendShapes(const YAML::Node& list, int count)
    {
        if (!list.IsDefined())
            return;
        BlendShapeData& shapes = m_Mesh.GetBlendShapeData();
        for (const YAML::Node& channelNode : list)
        {
            MeshBlendShapeChannel channel;
            channel.name = channelNode["name"].as<std::string>();
            channel.nameHash = static_cast<uint32_t>(StringToHash(channel.name));
            // Frames of all channels share one list, and a channel names its run by first frame
            // and count. If earlier channels put 2 frames there, this one starts at 2.
            channel.frameIndex = static_cast<int32_t>(shapes.shapes.size());
            float previousWeight = 0.0f;
            for (const YAML::Node& frameNode : channelNode["frames"])
            {
                const float fullWeight = frameNode["fullWeight"].as<float>();
                // Starting from 0 makes this one test cover both rules: 50, 100 passes, while a
                // first weight of 0 or a repeated 50 is refused.
                if (fullWeight <= previousWeight)
                {
                    Refuse(frameNode, "a channel's frames rise in full weight from above 0");
                    return;
                }
                previousWeight = fullWeight;
                MeshBlendShape shape;
                // Vertices of all frames share one list as well. A frame that starts at 3 and
                // leaves the list at 5 gets firstVertex 3 and vertexCount 2.
                shape.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
                for (const YAML::Node& vertexNode : frameNode["vertices"])
                {
                    BlendShapeVertex vertex;
                    vertex.index = vertexNode["index"].as<uint32_t>();
                    if (static_cast<int>(vertex.index) >= count)
                    {
                        Refuse(vertexNode, "a blend-shape vertex names a vertex the mesh lacks");
                        return;
                    }
                    const std::vector<float> delta = vertexNode["vertex"].as<std::vector<float>>();
                    const std::vector<float> normal = vertexNode["normal"].IsDefined()
                                                          ? vertexNode["normal"].as<std::vector<float>>()
                                                          : std::vector<float>(3, 0.0f);
                    if (delta.size() != 3 || normal.size() != 3)
                    {
                        Refuse(vertexNode, "a blend-shape vertex moves by 3 numbers");
                        return;
                    }
                    vertex.vertex = Vector3f(delta[0], delta[1], delta[2]);
                    vertex.normal = Vector3f(normal[0], normal[1], normal[2]);
                    // One vertex with a normal delta marks the whole frame; the others keep the
                    // zero delta filled in above.
                    shape.hasNormals = shape.hasNormals || vertexNode["normal"].IsDefined();
                    shapes.vertices.push_back(vertex);
                }
                shape.vertexCount = static_cast<uint32_t>(shapes.vertices.size()) - shape.firstVertex;
                // The frame and its full weight are pushed together, so one index serves both
                // lists.
                shapes.shapes.push_back(shape);
                shapes.fullWeights.push_back(fullWeight);
                ++channel.frameCount;
            }
            shapes.channels.push_back(channel);
        }
    }

    // Always returns false, so a caller can refuse and return in one statement. An undefined node
    // has no position, and yaml-cpp throws when such a node is asked for its mark, so the null
    // mark stands in.
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.IsDefined() ? at.Mark() : YAML::Mark::null_mark(), message);
        m_Passed = false;
        return false;
    }

    const std::string& m_Part;
    Mesh& m_Mesh;
    bool m_Passed = true;
};
}  // namespace

bool FillMeshGeometry(const std::string& part, const YAML::Node& geometry, Mesh& mesh)
{
    return GeometryReader(part, mesh).Read(geometry);
}
