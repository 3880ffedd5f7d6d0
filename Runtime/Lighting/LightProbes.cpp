// The light-probe asset's stored form, probe queries and probe-set maps,
// and the light-probe group's list of enabled groups.
#include "Runtime/Lighting/LightProbes.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{

// The non-tetrahedralized map, stored as a map but kept as a sorted array
// in the order read.
struct StoredHashIndexMap
{
    // A reference into the asset's own data, so reading through this wrapper fills that data
    // directly.
    std::vector<std::pair<Hash128, int32_t>>& entries;
};

// m_Data, with the decomposition as its own record.
struct StoredTetrahedralization
{
    LightProbeData& data;
    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data.tetrahedra, "m_Tetrahedra");
        transfer.Transfer(data.hullRays, "m_HullRays");
    }
};

// Gives the flat LightProbeData its stored shape, in which the cells and hull rays sit one level
// deeper than the probe sets and positions.
struct StoredData
{
    LightProbeData& data;
    static const char* GetTypeString() { return "LightProbeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

LightProbesQuery gLightProbesQuery = nullptr;

bool ByHash(const std::pair<Hash128, ProbeSetIndex>& entry, const Hash128& hash) { return entry.first < hash; }
bool ByMapHash(const std::pair<Hash128, int32_t>& entry, const Hash128& hash) { return entry.first < hash; }
}  // namespace

template <>
struct SerializeTraits<Matrix3x4f>
{
    static constexpr bool kIsBasicType = false;
    // Twelve floats of four bytes each.
    static constexpr size_t kMinimumStoredSize = 48;
    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix3x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[3][4] = {
            {"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(data.e[r][c], kNames[r][c]);
    }
};

template <>
struct SerializeTraits<Tetrahedron>
{
    static constexpr bool kIsBasicType = false;
    // Eight 32-bit integers take 32 bytes and the matrix 48.
    static constexpr size_t kMinimumStoredSize = 80;
    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    static void Transfer(Tetrahedron& data, TransferFunction& transfer)
    {
        // The elements are transferred as separately named fields, not as an array, so these
        // strings are part of the stored layout.
        static const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.indices[i], kIndexNames[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.neighbors[i], kNeighborNames[i]);
        transfer.Transfer(data.matrix, "matrix");
    }
};

template <>
struct SerializeTraits<ProbeSetIndex>
{
    static constexpr bool kIsBasicType = false;
    // Sixteen bytes of hash and two 32-bit integers.
    static constexpr size_t kMinimumStoredSize = 24;
    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template <class TransferFunction>
    static void Transfer(ProbeSetIndex& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Hash, "m_Hash");
        transfer.Transfer(data.m_Offset, "m_Offset");
        transfer.Transfer(data.m_Size, "m_Size");
    }
};

template <>
struct SerializeTraits<StoredHashIndexMap> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(StoredHashIndexMap& data, TransferFunction& transfer)
    {
        // Going through the array path keeps the pairs in the order read, without sorting them or
        // dropping duplicates, although the type is named a map.
        transfer.TransferSTLStyleArray(data.entries);
    }
};

template <class TransferFunction>
void StoredData::Transfer(TransferFunction& transfer)
{
    StoredTetrahedralization tetrahedralization{data};
    transfer.Transfer(tetrahedralization, "m_Tetrahedralization");
    transfer.Transfer(data.probeSets, "m_ProbeSets");
    transfer.Transfer(data.positions, "m_Positions");
    StoredHashIndexMap map{data.nonTetrahedralizedProbeSetIndexMap};
    transfer.Transfer(map, "m_NonTetrahedralizedProbeSetIndexMap");
}

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    StoredData data{m_Data};
    transfer.Transfer(data, "m_Data");
    // The coefficients are stored beside m_Data and their number is not checked against the
    // positions. A probe without a baked entry reads as zero.
    transfer.Transfer(m_Coefficients.GetBaked(), "m_BakedCoefficients");
}

IMPLEMENT_OBJECT_TRANSFERS(LightProbes)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(LightProbes);

void LightProbes::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Loaded indices are untrusted until this has run, since m_DataValid decides whether
    // interpolation may walk the cells.
    ValidateData();
}

void LightProbes::SetData(const LightProbeData& data)
{
    m_Data = data;
    // New data may log its own error, even when the data before it was already reported. The
    // sorted hash map is not touched here, so it needs RebuildProbeSetMap before lookups see the
    // new sets.
    m_Reported = false;
    ValidateData();
}

void LightProbes::ValidateData()
{
    // The flag is refreshed on each call, but the error is logged once until m_Reported is
    // cleared, so repeated awakes do not repeat the message.
    m_DataValid = IsLightProbeDataValid(m_Data);
    if (m_DataValid || m_Reported)
        return;
    m_Reported = true;
    LogError(("Light probes '" + std::string(GetName()) +
              "' have tetrahedra that name missing probes, neighbours or hull rays; they are used without them.")
                 .c_str(),
             0, GetInstanceID());
}

int32_t LightProbes::GetTetrahedronCount() const
{
    // Cells that failed the check count as none, which matches the interpolation below refusing to
    // use them.
    return m_DataValid ? static_cast<int32_t>(m_Data.tetrahedra.size()) : 0;
}

bool LightProbes::GetProbeCoefficients(uint32_t index, SphericalHarmonicsL2& out, float scale) const
{
    // Past int32 range reads as past the end, like any index beyond the coefficients.
    const int signedIndex = index > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int>(index);
    m_Coefficients.GetProbeCoefficients(signedIndex, scale, out);
    // True for any index, so the result does not tell a caller whether the probe exists.
    return true;
}

bool LightProbes::GetLightProbe(uint32_t index, SphericalHarmonicsL2& out, float scale) const
{
    GetProbeCoefficients(index, out, scale);
    // The conversion happens here and not in GetProbeCoefficients, whose values stay linear so
    // they can still be weighted and summed.
    if (QueryActiveColorSpace() == kActiveColorSpaceGamma)
        out.ConvertLinearToGamma();
    return true;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedron, SphericalHarmonicsL2& out,
                                            float scale) const
{
    // Gives the same answer as data without cells. The -1 is out of range, so a later query with
    // valid data starts its walk at cell 0.
    if (!m_DataValid)
    {
        out.SetZero();
        tetrahedron = -1;
        return;
    }
    ::GetInterpolatedLightProbe(m_Data, m_Coefficients, position, tetrahedron, out, scale);
}

void LightProbes::SetDynamicCoefficients(const float* entries, uint32_t entryCount)
{
    m_Coefficients.SetDynamicBuffer(entries, entryCount, static_cast<uint32_t>(GetProbeCount()));
}

void LightProbes::RebuildProbeSetMap()
{
    // The map holds copies of the sets, so it has to be rebuilt whenever m_Data.probeSets changes.
    m_ProbeSetMap.clear();
    m_ProbeSetMap.reserve(m_Data.probeSets.size());
    for (const ProbeSetIndex& set : m_Data.probeSets)
        m_ProbeSetMap.emplace_back(set.m_Hash, set);
    // A stable sort keeps sets with equal hashes in their original order, and the lookup returns
    // the first of them. Hashes B, A, B with offsets 0, 8, 20 become A 8, B 0, B 20, and looking
    // up B gives 0.
    std::stable_sort(m_ProbeSetMap.begin(), m_ProbeSetMap.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int32_t LightProbes::FindProbeSetOffset(const Hash128& hash) const
{
    const auto found = std::lower_bound(m_ProbeSetMap.begin(), m_ProbeSetMap.end(), hash, &ByHash);
    // The search stops at the first entry not below the hash, which may be a different hash or the
    // end, hence both tests. A missing set gives -1.
    return found != m_ProbeSetMap.end() && found->first == hash ? found->second.m_Offset : -1;
}

std::pair<int32_t, int32_t> LightProbes::FindNonTetrahedralizedProbeSet(const Hash128& hash) const
{
    const auto& map = m_Data.nonTetrahedralizedProbeSetIndexMap;
    // The binary search works on the order as stored, so it finds entries reliably only when the
    // map was saved ascending by hash.
    const auto found = std::lower_bound(map.begin(), map.end(), hash, &ByMapHash);
    if (found == map.end() || !(found->first == hash))
        return {-1, 0};
    // The stored index comes from a file: one outside the probe sets finds nothing.
    if (found->second < 0 || static_cast<size_t>(found->second) >= m_Data.probeSets.size())
        return {-1, 0};
    // The map's value is a position in probeSets, not a probe offset: an entry holding 2 returns
    // the offset and size of probeSets[2].
    const ProbeSetIndex& set = m_Data.probeSets[static_cast<size_t>(found->second)];
    return {set.m_Offset, set.m_Size};
}

// Null until a query is installed, and again after SetLightProbesQuery is given null, so callers
// must check the result.
LightProbes* GetLightProbes() { return gLightProbesQuery != nullptr ? gLightProbesQuery() : nullptr; }

void SetLightProbesQuery(LightProbesQuery query) { gLightProbesQuery = query; }

LightProbeGroup::LightProbeGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

template <class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(LightProbeGroup)

List<LightProbeGroup>& LightProbeGroup::GetEnabledGroups()
{
    // Created on the first call, so the list exists however early a group is enabled.
    static List<LightProbeGroup> groups;
    return groups;
}

void LightProbeGroup::AddToManager()
{
    List<LightProbeGroup>& groups = GetEnabledGroups();
    // Unlinking comes first because this node may already be the head, and it would then be
    // inserted before itself. The group enabled last ends up at the front, unlike lights, which
    // are appended.
    m_EnabledNode.RemoveFromList();
    m_EnabledNode.InsertBefore(*groups.begin());
}

void LightProbeGroup::RemoveFromManager() { m_EnabledNode.RemoveFromList(); }
