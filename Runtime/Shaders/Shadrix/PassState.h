// The render state of a pass: blend, depth, cull and offset, stencil, colour
// mask, alpha test, fog, fixed-function lighting and material, each a
// literal or a material property, plus the pass's six program slots. Device
// state objects are made once per state key (a hash of the property values
// the state reads) and kept; applying a pass picks the program variants for
// the keywords in force and sets programs, values and state on the device.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Memory/DynamicArray.h"

class Shader;
struct VertexChannelMap;

namespace Shadrix
{
class Pass;
class Program;
class PropertySheet;
class SubProgram;

// A render-state value: a literal, or the float property named (-1: the
// literal). A vector: four of them, or a whole vector property.
using FloatValue = FloatOrProperty;
using VectorValue = ColorOrProperty;

enum BlendValue : int
{
    kBlendSrc = 0,
    kBlendDst,
    kBlendSrcAlpha,
    kBlendDstAlpha,
    kBlendOp,
    kBlendOpAlpha,
    kBlendColorMask,
    kBlendAlphaTest,
    kBlendAlphaToMask,
    kBlendValueCount
};
enum DepthValue : int
{
    kDepthWrite = 0,
    kDepthTest,
    kDepthValueCount
};
enum RasterValue : int
{
    kRasterCull = 0,
    kRasterOffsetUnits,
    kRasterOffsetFactor,
    kRasterValueCount
};
// Masks, then groups of four (compare, pass, fail, depth-fail) for both
// faces, the front and the back.
enum StencilValue : int
{
    kStencilReadMask = 0,
    kStencilWriteMask,
    kStencilBoth,
    kStencilFront = kStencilBoth + 4,
    kStencilBack = kStencilFront + 4,
    kStencilValueCount = kStencilBack + 4
};
constexpr int kStencilGroupSize = 4;

struct StateCacheEntry
{
    int32_t key = 0;
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
    // What the blend object was made from, for the support test.
    GfxBlendStateDesc blendDesc;
};

// The six variants a selection chose, by stage (slot 0 unused).
struct SelectedSubPrograms
{
    SubProgram* stages[kShaderStageCount] = {};
};

class PassState
{
public:
    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // The vertex channels of the vertex variant; null without one.
    const VertexChannelMap* Apply(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context,
                                  const Shader* shader, const Pass* pass);
    // False when the selection failed: then the error shader's variants
    // (or none) stand in and the shader is queued for repair.
    bool SelectSubPrograms(const Shader* shader, const Pass* pass, const ShaderPassContext& context,
                           SelectedSubPrograms& selected);
    int ComputeStateKey(const DynamicArray<int32_t>& names, const PropertySheet* sheet,
                        const ShaderPassContext& context) const;
    void CreateStateObjects(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context);
    // The entry with the key, else the first; null before any exists.
    const StateCacheEntry* FindStateEntry(int stateKey) const;
    void CollectStateProperties(const PropertySheet& defaults, DynamicArray<int32_t>& shaderStateProperties);
    bool UsesShadowKeywords() const;
    bool IsSupported() const;

    DynamicArray<StateCacheEntry> stateCache{kMemShaderId};
    FloatValue alphaRef;
    FloatValue shininess;
    VectorValue color;
    VectorValue diffuse;
    VectorValue ambient;
    VectorValue specular;
    VectorValue emission;
    FloatValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    FloatValue fogStart;
    FloatValue fogEnd;
    FloatValue fogDensity;
    VectorValue fogColor;
    int32_t fogMode = -1;
    int32_t colorMaterial = 0;
    Program* programs[kShaderStageCount] = {};
    DynamicArray<ShaderKeywordSet> stripKeywords{kMemShaderId};
    bool unsupported = false;
    DynamicArray<int32_t> stateProperties{kMemShaderId};
    bool dependsOnProperties = false;
    FloatValue blend[kBlendValueCount];
    FloatValue depth[kDepthValueCount];
    FloatValue raster[kRasterValueCount];
    FloatValue stencil[kStencilValueCount];
};

// Stores a usable program in the slot with a reference of its own and
// collects its failed keyword sets; an unusable one marks the state
// unsupported.
void AttachProgram(PassState& state, int stage, Program* program);
// Strips the collected keyword sets from every program; a program left
// without variants marks the state unsupported.
void SyncProgramVariants(PassState& state);

// The descriptors CreateStateObjects makes its objects from, resolved and
// clamped; separate so the clamps can be checked without a device.
struct PassStateDescriptors
{
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
};
PassStateDescriptors BuildStateDescriptors(const PassState& state, const PropertySheet* sheet,
                                           const ShaderPassContext& context);

float ResolveFloatValue(const FloatValue& value, const PropertySheet* sheet, const ShaderPassContext& context);
Vector4f ResolveVectorValue(const VectorValue& value, const PropertySheet* sheet, const ShaderPassContext& context);
// NaN gives 0; the value is clamped in floating point, then converted.
int ClampToInt(float value, int low, int high);
}  // namespace Shadrix
