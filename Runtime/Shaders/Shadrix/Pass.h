// A pass of a subshader: its render state and programs, light mode, tags,
// fixed-function texture stages and vertex channels. Passes are shared by
// the subshaders that hold them (fallback copies included) through a plain
// reference count. A grab pass copies the current target into a texture
// that later passes read.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/Shaders/Shadrix/PassState.h"

class Shader;
struct DeviceTextureCombiners;

namespace Shadrix
{
class PropertySheet;

enum LightMode : int
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount
};
// "ALWAYS" ... "META".
const char* GetLightModeName(int lightMode);
// The rendering path bit a light mode serves; -1 for none.
int GetLightModeRenderPath(int lightMode);

enum PassKind : int
{
    kPassNormal = 0,
    kPassUnsupported = 1,
    kPassGrab = 2,
};

// Targets of a pass's vertex channel binding.
enum ChannelTarget : int
{
    kTargetPosition = 0,
    kTargetColor = 1,
    kTargetNormal = 2,
    kTargetTexCoordGeneric = 3,
    kTargetTexCoord0 = 4,
};

constexpr int kMaxTextureStages = 4;

using TagMap = std::map<int32_t, int32_t>;

class Pass
{
public:
    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++refCount; }
    // Destroys the pass when the last holder lets go.
    void Release();

    // Makes the pass current; the channels to draw with, or null (a grab
    // pass, or nothing to draw).
    static const VertexChannelMap* Apply(Pass& pass, int stateKey, const PropertySheet* sheet,
                                         const ShaderPassContext& context, const Shader* shader, int passIndex);
    static bool IsSupported(Pass& pass, const ShaderPassContext& context);
    static void ReadLightMode(Pass& pass);
    static void BuildFixedFunctionChannels(Pass& pass, const PropertySheet& defaults);
    static void UpdateChannels(Pass& pass, const PropertySheet& defaults);
    static int ComputeProgramValuesHash(Pass& pass, const ShaderKeywordSet& keywords, const PropertySheet* sheet,
                                        const ShaderPassContext& context, const Shader* shader);

    PassState state;
    int32_t lightMode = kLightModeAlways;
    VertexChannelMap channels;
    std::string name;
    int32_t kind;
    int32_t textureStageCount = 0;
    TextureStage* textureStages = nullptr;
    DeviceTextureCombiners* textureCombiners = nullptr;
    int32_t refCount = 1;
    bool softVegetation = false;
    TagMap tags;
    int32_t grabTextureName = -1;
    PropertyNameSet usedProperties;

    // Only Release destroys: the holders' count owns the pass.
    ~Pass();
};
}  // namespace Shadrix
