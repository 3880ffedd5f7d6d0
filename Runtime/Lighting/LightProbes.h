// LightProbes: a scene's baked light-probe asset: the probe positions, their
// SH coefficients, the tetrahedral decomposition the lighting at a point is
// found in, and the probe sets the realtime GI runtime places its per-probe
// results by. The data comes from files, so it is checked once after
// loading: an asset that breaks the decomposition's invariants is reported
// once by name and answers as one without tetrahedra.
//
// LightProbeGroup: the scene component marking a group of probes; enabled
// groups are kept in one global list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Lighting/LightProbeInterpolation.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Support/Hash128.h"

class LightProbes : public NamedObject
{
    DECLARE_OBJECT_CLASS(LightProbes, NamedObject, 258, false)
public:
    LightProbes(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetProbeCount() const { return static_cast<int32_t>(m_Data.positions.size()); }
    // Zero for an asset whose data failed the check after loading.
    int32_t GetTetrahedronCount() const;
    const LightProbeData& GetData() const { return m_Data; }
    // Replaces the data and checks it again; for code that builds probes.
    void SetData(const LightProbeData& data);
    std::vector<SphericalHarmonicsL2>& GetBakedCoefficients() { return m_Coefficients.GetBaked(); }
    const std::vector<SphericalHarmonicsL2>& GetBakedCoefficients() const { return m_Coefficients.GetBaked(); }

    // Baked coefficients (zero past their end) plus the realtime terms times
    // `scale`; no colour-space conversion. Always true.
    bool GetProbeCoefficients(uint32_t index, SphericalHarmonicsL2& out, float scale) const;
    // The same, converted to gamma when rendering in gamma space.
    bool GetLightProbe(uint32_t index, SphericalHarmonicsL2& out, float scale) const;
    // The lighting at a point; `tetrahedron` is the caller's cached search start.
    void GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedron, SphericalHarmonicsL2& out,
                                   float scale) const;

    // The realtime GI runtime's output, 12 floats per probe; attached only
    // when it holds one entry per probe, else the previous one stays. Null detaches.
    void SetDynamicCoefficients(const float* entries, uint32_t entryCount);
    const float* GetDynamicCoefficients() const { return m_Coefficients.GetDynamicBuffer(); }

    const std::vector<ProbeSetIndex>& GetProbeSets() const { return m_Data.probeSets; }
    void RebuildProbeSetMap();
    // -1 for a hash not in the rebuilt map.
    int32_t FindProbeSetOffset(const Hash128& hash) const;
    // (offset, size) of the set the non-tetrahedralized map names; (-1, 0) when absent.
    std::pair<int32_t, int32_t> FindNonTetrahedralizedProbeSet(const Hash128& hash) const;

    void AwakeFromLoad(int awakeMode) override;

private:
    // Checks the data; reports the asset once when it fails.
    void ValidateData();

    LightProbeData m_Data;
    std::vector<std::pair<Hash128, ProbeSetIndex>> m_ProbeSetMap;
    LightProbeCoefficients m_Coefficients;
    bool m_DataValid = true;
    bool m_Reported = false;
};

// The active lightmap settings' probes; null without settings or probes.
LightProbes* GetLightProbes();
// Installed by the lightmap settings, which hold the scene's probe reference.
using LightProbesQuery = LightProbes* (*)();
void SetLightProbesQuery(LightProbesQuery query);

class LightProbeGroup : public Behaviour
{
    DECLARE_OBJECT_CLASS(LightProbeGroup, Behaviour, 220, false)
public:
    LightProbeGroup(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The enabled groups, most recently enabled first.
    static List<LightProbeGroup>& GetEnabledGroups();

    void AddToManager() override;
    void RemoveFromManager() override;

private:
    ListNode<LightProbeGroup> m_EnabledNode{this};
};
