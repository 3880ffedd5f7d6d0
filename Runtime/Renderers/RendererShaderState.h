// The per-object state the render loops set between draws: LOD fade, light
// probe spherical harmonics, lightmap scale-offsets, the world matrix, and
// the quality filter for passes; and whether a renderer is probe-lit.
#pragma once

#include <cstdint>

#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"

class BaseRenderer;
class BatchRenderer;
class GfxDevice;
class LightmapSettings;
class Material;
struct ShaderPassContext;
struct VisibleNode;

// Nine coefficients per colour channel, red, green, blue.
constexpr int kSHCoefficientCount = 27;
// Light-probe usage: blended at the anchor, one probe by index.
constexpr int32_t kLightProbeUsageBlend = 1;
constexpr int32_t kLightProbeUsageSingleProbe = 2;
// Quality options a pass can require.
constexpr uint32_t kQualityOptionSoftVegetation = 1u << 0;

// A built-in vector by name: its device index and property name are found
// on first use.
class BuiltinVectorName
{
public:
    explicit BuiltinVectorName(const char* name) : m_Name(name) {}
    // Sets the device's built-in value, and the context's property when given.
    void Set(ShaderPassContext* context, const Vector4f& value);

private:
    const char* m_Name;
    int m_DeviceIndex = -1;
    int m_PropertyIndex = -1;
};

// Whether either stored index names a lightmap.
bool RendererHasLightmap(const BaseRenderer& renderer);

// The device gets |fade|; a positive fade crossfades, a negative one blends by percentage.
void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade);

// Flushes the batch (when given), then sets the seven SH vectors as
// properties of the context and as the device's built-in values.
void SetSHConstants(BatchRenderer* batch, ShaderPassContext& context, const float coefficients[kSHCoefficientCount]);

class SHConstantsSetter
{
public:
    // Applies the zero set at once.
    SHConstantsSetter(BatchRenderer* batch, ShaderPassContext& context);
    void Apply(const float coefficients[kSHCoefficientCount]);

private:
    BatchRenderer* m_Batch;
    ShaderPassContext& m_Context;
    float m_Current[kSHCoefficientCount] = {};
    float m_Zero[kSHCoefficientCount] = {};
};

// "moxel_LightmapST" and "moxel_DynamicLightmapST": the defaults go up
// again only when they are not current, so objects without lightmaps keep
// batching; a lightmapped object flushes and uploads its own.
class LightmapScaleOffsetSetter
{
public:
    explicit LightmapScaleOffsetSetter(BatchRenderer* batch);
    void Apply(const BaseRenderer& renderer, bool forced);
    bool AreDefaultsCurrent() const { return m_DefaultsCurrent; }

private:
    void Upload(const Vector4f& lightmap, const Vector4f& dynamic);

    BatchRenderer* m_Batch;
    bool m_DefaultsCurrent = false;
};

// A renderer's lightmap keywords in the context ("DIRLIGHTMAP_OFF",
// "DIRLIGHTMAP_COMBINED" or "DIRLIGHTMAP_SEPARATE"; "LIGHTMAP_ON" or
// "LIGHTMAP_OFF"; "DYNAMICLIGHTMAP_ON" or "DYNAMICLIGHTMAP_OFF") and its
// lightmaps as the device's built-in textures "moxel_Lightmap",
// "moxel_LightmapInd", "moxel_DynamicLightmap" and, by the settings'
// directional mode, "moxel_DynamicDirectionality" and "moxel_DynamicNormal".
// The indices are the stored 16-bit values; one past the settings' tables
// binds the default handles (0). Without settings nothing is lightmapped,
// and the keywords say so rather than keep what an earlier draw set.
void SetupLightmapKeywordsAndTextures(const LightmapSettings* settings, ShaderPassContext& context,
                                      uint16_t staticIndex, uint16_t dynamicIndex);
// "moxel_Lightmap_HDR" and "moxel_DynamicLightmap_HDR" on the device, and in
// the context when given.
void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPassContext* context);

// The renderer's probe lighting: usage 2 reads the probe at its probe index,
// usage 1 interpolates at its anchor (or the bounds' centre), keeping the
// tetrahedron found for the next search. False for other usages and
// without settings or probes.
bool GetRendererLightProbeSH(BaseRenderer& renderer, const AABB& bounds, SphericalHarmonicsL2& out);
// The node's probe lighting when `useProbes` and the lookup succeeds, else the defaults.
void GetNodeLightProbeSH(const VisibleNode& node, const float defaults[kSHCoefficientCount], bool useProbes,
                         SphericalHarmonicsL2& out);

// The reflection probes lighting the renderer: with a probe usage above 0
// the probe manager's blend for its anchor (or bounds), else the defaults.
void GetRendererReflectionProbes(const BaseRenderer& renderer, const AABB& bounds,
                                 const ReflectionProbeBlendData& defaults, ReflectionProbeBlendData& out);

// "moxel_SpecCube0"/"moxel_SpecCube1" with their "_HDR", "_BoxMin",
// "_BoxMax" and "_ProbePosition" vectors; flushes a pending batch and
// applies at once, and on every Apply.
class ReflectionProbesSetter
{
public:
    ReflectionProbesSetter(BatchRenderer* batch, ShaderPassContext& context, const ReflectionProbeBlendData& data);
    void Apply(const ReflectionProbeBlendData& data);

private:
    BatchRenderer* m_Batch;
    ShaderPassContext& m_Context;
};

// The vertex-lit loop's fixed-function lightmap scale-offset.
void SetRendererLightmapScaleOffset(const BaseRenderer& renderer, GfxDevice& device, bool forced);
void SetDeviceWorldMatrixAndType(const VisibleNode& node, int transformType);

// The current quality level's options as a mask; none without quality settings.
uint32_t GetQualityRequiredOptions();
// The options the pass of the material's active sub-shader requires are all on.
bool IsPassAllowedByQuality(int passIndex, const Material& material);
