/*
 * Packs a mesh into bit vectors of quantised numbers and rebuilds a mesh from them. Compress reads
 * the vertex channels, indices and skin, and notes the UV dimensions and the signs of the parts it
 * leaves out. Decompress first works on the record and temporary arrays alone, through IsValid,
 * the index test and DecodeSkin; after these pass it replaces the mesh's data and fills the
 * channels. The skin coding and the order of the UV values are agreed between the two directions
 * without being stored, so they have to change together.
 */
#include "Runtime/Meshes/CompressedMesh.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Meshes/Mesh.h"

namespace
{
constexpr MeshCompressionSettings kMeshCompressionTable[kMeshCompressionLevelCount] = {
    {-1, -1, -1, -1},
    {20, 8, 16, 8},
    {16, 8, 10, 6},
    {10, 6, 8, 4},
};
static_assert(std::size(kMeshCompressionTable) == kMeshCompressionLevelCount);

constexpr char kCorruptCompressedMesh[] = "Corrupt compressed mesh";
constexpr int kInfluences = 4;
constexpr uint8_t kUNorm8Max = 255;

template <class T> DynamicArray<T> TempArray(size_t count)
{
    DynamicArray<T> array(kMemTempAllocId);
    array.resize_uninitialized(count);
    return array;
}

uint32_t UVSetInfo(uint32_t uvInfo, int set)
{
    return (uvInfo >> (CompressedMesh::kUVInfoBitsPerSet * static_cast<uint32_t>(set))) & 0xF;
}

bool HasItems(const PackedBitVector& vector, uint64_t items) { return vector.numItems == items; }

// The z of a unit vector from x, y and the sign; a (x, y) longer than 1 is
// scaled onto the unit circle instead.
void RebuildZ(float& x, float& y, float& z, bool positive)
{
    // x = 0.6 and y = 0 leave 0.64, so z is 0.8, or -0.8 when `positive` is false.
    const float zz = 1.0f - x * x - y * y;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        // This branch is for x * x + y * y above 1, so the length is not zero. Quantised parts can
        // land here: 0.8 and 0.8 become about 0.707 each.
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positive)
        z = -z;
}

// What Decompress takes from the record before it touches the mesh.
struct DecodedSkin
{
    DynamicArray<BoneWeight> skin{kMemTempAllocId};
};

// Walks the weights as the decoder places them; false when they reach
// past the vertices or the indices run out.
bool DecodeSkin(const CompressedMesh& record, uint32_t vertexCount, DecodedSkin& out)
{
    const uint32_t weightCount = record.m_Weights.numItems;
    if (weightCount == 0)
        return true;
    DynamicArray<uint32_t> weights = TempArray<uint32_t>(weightCount);
    DynamicArray<uint32_t> indices = TempArray<uint32_t>(record.m_BoneIndices.numItems);
    if (!record.m_Weights.UnpackInts(weights.data()) || !record.m_BoneIndices.UnpackInts(indices.data()))
        return false;
    out.skin.resize_initialized(vertexCount);
    uint32_t vertex = 0;
    int slot = 0;
    uint32_t sum = 0;
    size_t cursor = 0;
    const auto nextIndex = [&](int32_t& index) {
        if (cursor >= indices.size())
            return false;
        index = static_cast<int32_t>(indices[cursor++]);
        return true;
    };
    // Nothing in the stream marks where a vertex ends: it ends when its weights add up to
    // kWeightSteps or when its third weight has been read, and the next number belongs to the next
    // vertex.
    for (uint32_t w = 0; w < weightCount; ++w)
    {
        if (vertex >= vertexCount)
            return false;
        BoneWeight& entry = out.skin[vertex];
        entry.weight[slot] = static_cast<float>(weights[w] / static_cast<double>(CompressedMesh::kWeightSteps));
        if (!nextIndex(entry.boneIndex[slot]))
            return false;
        ++slot;
        sum += weights[w];
        if (sum >= CompressedMesh::kWeightSteps)
        {
            for (; slot < kInfluences; ++slot)
            {
                entry.weight[slot] = 0.0f;
                entry.boneIndex[slot] = 0;
            }
        }
        else if (slot == kInfluences - 1)
        {
            // Three weights were read and the sum is still short, so the fourth is what is
            // missing. It is not stored, but its bone index is and has to be consumed here, or the
            // indices of later vertices would shift by one.
            entry.weight[slot] = static_cast<float>((CompressedMesh::kWeightSteps - sum) /
                                                    static_cast<double>(CompressedMesh::kWeightSteps));
            if (!nextIndex(entry.boneIndex[slot]))
                return false;
            slot = kInfluences;
        }
        if (slot == kInfluences)
        {
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
    return true;
}
}  // namespace

// The level indexes the table directly, so it must lie from 0 to kMeshCompressionLevelCount - 1.
const MeshCompressionSettings& GetMeshCompressionSettings(int level)
{
    MOXEL_ASSERT(level >= 0 && level < kMeshCompressionLevelCount);
    return kMeshCompressionTable[level];
}

// Vectors of channels the mesh lacks are not written, and an empty vector is how Decompress knows
// a channel is absent, so the record should start out empty.
void CompressedMesh::Compress(const Mesh& mesh, const MeshCompressionSettings& settings)
{
    const VertexData& vertexData = mesh.GetVertexData();
    const int n = mesh.GetVertexCount();
    const size_t count = static_cast<size_t>(n);

    // Read in place at the channel's stride, so each position is taken to be three 32-bit floats.
    if (const uint8_t* positions = vertexData.GetChannelPointer(kMeshChannelPosition))
        m_Vertices.PackFloats(reinterpret_cast<const float*>(positions), 3,
                              static_cast<int>(vertexData.GetChannelStride(kMeshChannelPosition)), n,
                              settings.positionBits, false);
    m_Triangles.PackInts16(mesh.m_SharedData->GetIndices(), static_cast<int>(mesh.GetIndexCount()));

    m_UVInfo = 0;
    size_t uvValues = 0;
    for (int set = 0; set < kMeshUVSetCount; ++set)
    {
        const int dimension = vertexData.GetChannel(kMeshChannelUV0 + set).dimension;
        if (vertexData.HasChannel(kMeshChannelUV0 + set) && dimension > 0)
        {
            // The dimension is stored less one. The present bit tells a one-dimensional set from a
            // missing one, whose bits are all zero.
            m_UVInfo |= (static_cast<uint32_t>(dimension - 1) | kUVInfoPresent) << (kUVInfoBitsPerSet * set);
            uvValues += static_cast<size_t>(dimension) * count;
        }
    }
    if (uvValues > 0)
    {
        DynamicArray<float> uvs = TempArray<float>(uvValues);
        size_t filled = 0;
        // The sets follow each other without gaps in ascending order. With 10 vertices, a 2D set 0
        // and a 3D set 2, set 0 takes values 0 to 19 and set 2 values 20 to 49.
        for (int set = 0; set < kMeshUVSetCount; ++set)
        {
            const uint32_t info = UVSetInfo(m_UVInfo, set);
            if ((info & kUVInfoPresent) == 0)
                continue;
            const int dimension = static_cast<int>(info & kUVInfoDimensionMask) + 1;
            mesh.GetUv(set, uvs.data() + filled, dimension);
            filled += static_cast<size_t>(dimension) * count;
        }
        m_UV.PackFloats(uvs.data(), static_cast<int>(uvValues), 0, 1, settings.uvBits, true);
    }

    if (vertexData.HasChannel(kMeshChannelNormal))
    {
        DynamicArray<Vector3f> normals = TempArray<Vector3f>(count);
        mesh.GetNormals(normals.data());
        DynamicArray<float> xy = TempArray<float>(count * 2);
        DynamicArray<uint32_t> signs = TempArray<uint32_t>(count);
        // z follows from x, y and its sign as long as the normal has unit length: (0, 0.6, -0.8)
        // stores 0, 0.6 and sign 0. A normal of another length comes back with a different z.
        for (size_t v = 0; v < count; ++v)
        {
            xy[v * 2] = normals[v].x;
            xy[v * 2 + 1] = normals[v].y;
            signs[v] = normals[v].z > 0.0f ? 1 : 0;
        }
        m_Normals.PackFloats(xy.data(), 2, 8, n, settings.normalBits, false);
        m_NormalSigns.PackInts(signs.data(), n);
    }

    if (vertexData.HasChannel(kMeshChannelTangent))
    {
        DynamicArray<Vector4f> tangents = TempArray<Vector4f>(count);
        mesh.GetTangents(tangents.data());
        DynamicArray<float> xy = TempArray<float>(count * 2);
        DynamicArray<uint32_t> signs = TempArray<uint32_t>(count * 2);
        for (size_t v = 0; v < count; ++v)
        {
            xy[v * 2] = tangents[v].x;
            xy[v * 2 + 1] = tangents[v].y;
            // Two signs for each vertex, z then w. Of w nothing but the sign is kept, so it comes
            // back as 1 or -1.
            signs[v * 2] = tangents[v].z > 0.0f ? 1 : 0;
            signs[v * 2 + 1] = tangents[v].w > 0.0f ? 1 : 0;
        }
        m_Tangents.PackFloats(xy.data(), 2, 8, n, settings.normalBits, false);
        m_TangentSigns.PackInts(signs.data(), n * 2);
    }

    if (vertexData.HasChannel(kMeshChannelColor))
    {
        DynamicArray<float> colors = TempArray<float>(count * 4);
        mesh.ReadChannel(kMeshChannelColor, {kChannelFormatFloat32, 4}, colors.data());
        m_FloatColors.PackFloats(colors.data(), 4, 16, n, settings.colorBits, false);
    }

    const DynamicArray<BoneWeight>& skin = mesh.m_SharedData->m_Skin;
    if (!skin.empty())
    {
        DynamicArray<uint32_t> weights(kMemTempAllocId);
        DynamicArray<uint32_t> indices(kMemTempAllocId);
        weights.reserve(skin.size() * 3);
        indices.reserve(skin.size() * kInfluences);
        for (const BoneWeight& entry : skin)
        {
            // Finds the last influence with a weight. Zero weights before it can still be stored,
            // so that the slots keep their places.
            int last = 0;
            for (int k = 1; k < kInfluences; ++k)
                last = entry.weight[k] != 0.0f ? k : last;
            uint32_t sum = 0;
            // Stores at most three weights and stops once the sum is full, which is where the
            // decoder ends the vertex too. The first weight is stored even when it is zero, so
            // back() below belongs to this vertex.
            for (int k = 0; k < kInfluences - 1 && k <= last && sum <= kWeightSteps - 1; ++k)
            {
                const uint32_t quantised = static_cast<uint32_t>(entry.weight[k] * static_cast<float>(kWeightSteps));
                weights.push_back(quantised);
                indices.push_back(static_cast<uint32_t>(entry.boneIndex[k]));
                sum += quantised;
            }
            // The cast above rounds down, so the sum can fall short and the decoder would run on
            // into the next vertex. The last stored weight takes up the difference: if
            // kWeightSteps were 10, weights of 0.5, 0.25 and 0.25 would give 5, 2 and 2, and the
            // last would become 3. With four influences the difference is the fourth weight
            // itself, so just its index is added.
            if (last <= 2 && sum <= kWeightSteps - 1)
                weights.back() += kWeightSteps - sum;
            else if (last == 3 && sum <= kWeightSteps - 1)
                indices.push_back(static_cast<uint32_t>(entry.boneIndex[3]));
        }
        m_Weights.PackInts(weights.data(), static_cast<int>(weights.size()));
        m_BoneIndices.PackInts(indices.data(), static_cast<int>(indices.size()));
    }
}

// The vertex count comes from m_Vertices and the other vertex data is measured against it. The
// values of the triangle indices are not looked at here; Decompress tests them.
bool CompressedMesh::IsValid() const
{
    for (const PackedBitVector* vector : {&m_Vertices, &m_UV, &m_Normals, &m_NormalSigns, &m_Tangents, &m_TangentSigns,
                                          &m_FloatColors, &m_Weights, &m_BoneIndices, &m_Triangles})
    {
        if (!vector->HasValidData())
            return false;
    }
    if (m_Vertices.numItems % 3 != 0)
        return false;
    const uint64_t n = m_Vertices.numItems / 3;
    if (n > static_cast<uint64_t>(Mesh::kMaxVertexCount))
        return false;
    if (!m_Normals.IsEmpty() && !(HasItems(m_Normals, 2 * n) && HasItems(m_NormalSigns, n)))
        return false;
    if (!m_Tangents.IsEmpty() && !(HasItems(m_Tangents, 2 * n) && HasItems(m_TangentSigns, m_Tangents.numItems)))
        return false;
    if (!m_FloatColors.IsEmpty() && !HasItems(m_FloatColors, 4 * n))
        return false;
    uint64_t uvItems = 0;
    // Without m_UVInfo the count alone tells the layout: two values per vertex for one set, four
    // for two sets.
    if (m_UVInfo != 0)
    {
        for (int set = 0; set < kMeshUVSetCount; ++set)
        {
            const uint32_t info = UVSetInfo(m_UVInfo, set);
            if ((info & kUVInfoPresent) != 0)
                uvItems += ((info & kUVInfoDimensionMask) + 1) * n;
        }
        // More values than the sets need are let through; with fewer, Decompress would ask for
        // values that are not there.
        if (m_UV.numItems < uvItems)
            return false;
    }
    else if (!m_UV.IsEmpty() && !HasItems(m_UV, 2 * n) && !HasItems(m_UV, 4 * n))
        return false;
    // Each vertex has at most three stored weights; the decode walk checks the rest.
    return m_Weights.numItems <= 3 * n && m_BoneIndices.numItems <= 4 * n;
}

// The tests that can refuse the record come before UnshareMeshData, so on false the mesh is as it
// was.
bool CompressedMesh::Decompress(Mesh& mesh) const
{
    if (!IsValid())
    {
        LogError(kCorruptCompressedMesh);
        return false;
    }
    const uint32_t n = m_Vertices.numItems / 3;

    // Unpacked wide, so that an index above 16 bits is seen before it is cut short.
    DynamicArray<uint32_t> wideIndices = TempArray<uint32_t>(m_Triangles.numItems);
    m_Triangles.UnpackInts(wideIndices.data());
    DynamicArray<uint8_t> indexBytes(mesh.m_SharedData->m_IndexBuffer.get_memory_label());
    indexBytes.resize_uninitialized(static_cast<size_t>(m_Triangles.numItems) * Mesh::kBytesPerIndex);
    uint16_t* indices = reinterpret_cast<uint16_t*>(indexBytes.data());
    for (size_t i = 0; i < wideIndices.size(); ++i)
    {
        // With no vertices every index is refused, so such a record passes only without triangles.
        if (wideIndices[i] >= n)
        {
            LogError(kCorruptCompressedMesh);
            return false;
        }
        indices[i] = static_cast<uint16_t>(wideIndices[i]);
    }
    DecodedSkin decodedSkin;
    if (!DecodeSkin(*this, n, decodedSkin))
    {
        LogError(kCorruptCompressedMesh);
        return false;
    }

    ChannelFormatTable formats;
    // Position, normal and tangent keep their default formats, and the code below writes them as
    // 32-bit floats; UVs and colours get their formats from the record.
    std::copy(std::begin(kDefaultChannelFormats), std::end(kDefaultChannelFormats), formats);
    uint32_t channels = n > 0 ? MeshChannelBit(kMeshChannelPosition) : 0;
    if (!m_Normals.IsEmpty())
        channels |= MeshChannelBit(kMeshChannelNormal);
    int uvDimensions[kMeshUVSetCount] = {};
    if (m_UVInfo != 0)
    {
        for (int set = 0; set < kMeshUVSetCount; ++set)
        {
            const uint32_t info = UVSetInfo(m_UVInfo, set);
            if ((info & kUVInfoPresent) != 0)
                uvDimensions[set] = static_cast<int>(info & kUVInfoDimensionMask) + 1;
        }
    }
    else if (!m_UV.IsEmpty())
    {
        uvDimensions[0] = 2;
        if (HasItems(m_UV, 4 * static_cast<uint64_t>(n)))
            uvDimensions[1] = 2;
    }
    for (int set = 0; set < kMeshUVSetCount; ++set)
    {
        if (uvDimensions[set] == 0)
            continue;
        channels |= MeshChannelBit(kMeshChannelUV0 + set);
        formats[kMeshChannelUV0 + set] = {kChannelFormatFloat32, static_cast<uint8_t>(uvDimensions[set])};
    }
    if (!m_Tangents.IsEmpty())
        channels |= MeshChannelBit(kMeshChannelTangent);
    // The packed range shows whether a format limited to 0 to 1 can hold the colours. A start of 0
    // with a range of 2 reaches 2 and needs floats.
    const bool floatColors = m_FloatColors.start < 0.0f || m_FloatColors.start + m_FloatColors.range > 1.0f;
    if (!m_FloatColors.IsEmpty())
    {
        channels |= MeshChannelBit(kMeshChannelColor);
        formats[kMeshChannelColor] = {floatColors ? kChannelFormatFloat32 : kChannelFormatUNorm8, 4};
    }

    // The reference to the shared data is taken after this call, because the call may put another
    // object there.
    mesh.UnshareMeshData();
    SharedMeshData& shared = *mesh.m_SharedData;
    shared.m_IndexBuffer.swap(indexBytes);
    // A record without weights gives an empty range here, which removes any skin the mesh had.
    shared.m_Skin.assign(decodedSkin.skin.begin(), decodedSkin.skin.end());
    // The record says every channel and format: none of the old layout stays.
    shared.m_VertexData.Clear();
    mesh.ResizeVerticesWithFormats(static_cast<int>(n), channels, channels, formats);
    mesh.RestoreFileColorOrder(false);
    VertexData& vertexData = shared.m_VertexData;
    if (n == 0)
        return true;

    // Strides and pointers come from the layout the resize just made, so neither helper may be
    // used before it.
    const auto stride = [&](int channel) {
        return static_cast<int>(vertexData.GetChannelStride(channel));
    };
    const auto channelFloats = [&](int channel) {
        return reinterpret_cast<float*>(vertexData.GetChannelPointer(channel));
    };
    m_Vertices.UnpackFloats(channelFloats(kMeshChannelPosition), 3, stride(kMeshChannelPosition), 0, -1);

    // Counts values, not vertices, and follows the order in which Compress laid out the sets:
    // after a 2D set of 10 vertices the next one starts at 20.
    int uvItem = 0;
    for (int set = 0; set < kMeshUVSetCount; ++set)
    {
        if (uvDimensions[set] == 0)
            continue;
        const int channel = kMeshChannelUV0 + set;
        m_UV.UnpackFloats(channelFloats(channel), uvDimensions[set], stride(channel), uvItem, static_cast<int>(n));
        uvItem += uvDimensions[set] * static_cast<int>(n);
    }

    // Serves normals with one sign for each vertex and tangents with two, whose second sign gives
    // the fourth float.
    const auto unpackDirections = [&](const PackedBitVector& xyVector, const PackedBitVector& signVector, int channel,
                                      int signsPerVertex) {
        DynamicArray<float> xy = TempArray<float>(size_t{n} * 2);
        DynamicArray<uint32_t> signs = TempArray<uint32_t>(signVector.numItems);
        xyVector.UnpackFloats(xy.data(), 2, 8, 0, -1);
        signVector.UnpackInts(signs.data());
        float* out = channelFloats(channel);
        for (uint32_t v = 0; v < n; ++v)
        {
            float* direction = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(out) + size_t{v} * stride(channel));
            direction[0] = xy[size_t{v} * 2];
            direction[1] = xy[size_t{v} * 2 + 1];
            // May also change the x and y just written, when quantising made them longer than a
            // unit vector.
            RebuildZ(direction[0], direction[1], direction[2], signs[size_t{v} * signsPerVertex] != 0);
            if (signsPerVertex == 2)
                direction[3] = signs[size_t{v} * 2 + 1] != 0 ? 1.0f : -1.0f;
        }
    };
    if (!m_Normals.IsEmpty())
        unpackDirections(m_Normals, m_NormalSigns, kMeshChannelNormal, 1);
    if (!m_Tangents.IsEmpty())
        unpackDirections(m_Tangents, m_TangentSigns, kMeshChannelTangent, 2);

    if (!m_FloatColors.IsEmpty())
    {
        if (floatColors)
            m_FloatColors.UnpackFloats(channelFloats(kMeshChannelColor), 4, stride(kMeshChannelColor), 0, -1);
        else
        {
            DynamicArray<float> colors = TempArray<float>(size_t{n} * 4);
            m_FloatColors.UnpackFloats(colors.data(), 4, 16, 0, -1);
            uint8_t* out = vertexData.GetChannelPointer(kMeshChannelColor);
            for (uint32_t v = 0; v < n; ++v)
            {
                for (int c = 0; c < 4; ++c)
                {
                    // Clamped before the cast, as converting a float outside the byte's range is
                    // undefined. Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
                    // 128.
                    const float value = colors[size_t{v} * 4 + static_cast<size_t>(c)];
                    out[size_t{v} * static_cast<size_t>(stride(kMeshChannelColor)) + static_cast<size_t>(c)] =
                        value < 0.0f   ? 0
                        : value > 1.0f ? kUNorm8Max
                                       : static_cast<uint8_t>(value * static_cast<float>(kUNorm8Max) + 0.5f);
                }
            }
            // The loop wrote the bytes in the record's component order, so the change to the
            // device's order has to follow it. Float colours do not take this step.
            mesh.ApplyDeviceColorOrder(true);
        }
    }
    return true;
}
