/*
 * Condenses the device state that shapes a fixed-function program into a key. Building starts from
 * a fixed byte pattern and overwrites only what the current lights, texture stages, fog and alpha
 * test use. Unused slots therefore keep the same fill, and states that differ only in unused
 * lights or stages give the same key.
 */
#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLStateCacheGLES.h"

namespace
{
constexpr uint8_t kNoAlphaTest = 0;
constexpr uint8_t kAlphaTestUnset = 255;

uint8_t LightingFlags(const DeviceStateGLES& state, FFProgramKeyGLES& key)
{
    if (!state.lightingOn)
    {
        // The light types keep their fill here, so stale lights cannot split keys while lighting
        // is off.
        key.lightCount = 0;
        return 0;
    }
    const int lights = std::clamp(static_cast<int>(state.lightCount), 0, kFFKeyLights);
    key.lightCount = static_cast<uint8_t>(lights);
    bool allDirectional = true;
    for (int i = 0; i < lights; ++i)
    {
        const uint32_t shift = static_cast<uint32_t>(i * kFFLightTypeBits);
        // The fill left these four bits set, so they are cleared before the type is ORed in.
        key.lightTypes &= ~(0xFu << shift);
        key.lightTypes |= (static_cast<uint32_t>(state.lightTypes[i]) & 0xFu) << shift;
        // Stays true with no lights at all, so lighting with a count of 0 also sets the
        // all-directional flag.
        allDirectional = allDirectional && state.lightTypes[i] == kFFLightTypeDirectional;
    }
    uint8_t flags = kFFKeyLighting;
    if (state.separateSpecular)
        flags |= kFFKeySeparateSpecular;
    if (allDirectional)
        flags |= kFFKeyAllLightsDirectional;
    switch (state.colorMaterialMode)
    {
        case 0: break;
        case kGfxColorMaterialEmission:
            flags |= kFFKeyColorMaterialEmission;
            break;
        case kGfxColorMaterialAmbientAndDiffuse:
            flags |= kFFKeyColorMaterialAmbientDiffuse;
            break;
        default: LogError("Unsupported color material mode"); break;
    }
    return flags;
}

uint8_t AlphaTestByte(const DeviceStateGLES& state)
{
    // Where the QCOM extension provides the alpha test, the program needs none, and every function
    // shares the key value 0.
    if (state.currentBlendState == nullptr || state.dispatch == nullptr ||
        state.dispatch->GetCaps().gles.hasQCOMAlphaTest)
        return kNoAlphaTest;
    const int function = state.currentBlendState->desc.alphaTestFunc;
    if (function == kNoAlphaTest || function == kFFAlphaTestAlways || function == kAlphaTestUnset)
        return kNoAlphaTest;
    return static_cast<uint8_t>(function);
}
}  // namespace

FFProgramKeyGLES::FFProgramKeyGLES()
{
    // Bytes, not fields: the padding is set too, so equal keys are equal bytes.
    std::memset(static_cast<void*>(this), 0xFF, sizeof(*this));
    // Bits are ORed in per stage, so the mask must start empty; cube maps on stages 0 and 2 give
    // 5.
    cubeMask = 0;
}

void BuildFFProgramKey(const DeviceStateGLES& state, int fogMode, FFProgramKeyGLES& key)
{
    // A reused key must lose its old values first, since the steps below write only the slots in
    // use.
    key = FFProgramKeyGLES();
    key.flags = LightingFlags(state, key);
    if (!state.vertexColorBound)
        key.flags |= kFFKeyNoVertexColor;
    const int stages = std::clamp(static_cast<int>(state.stageCount), 0, kFFKeyStages);
    key.texUnitCount = static_cast<uint8_t>(stages);
    for (int i = 0; i < stages; ++i)
    {
        const TextureUnitGLES& unit = state.units[i];
        if (unit.target == kGLTextureTargetCube)
            key.cubeMask |= static_cast<uint8_t>(1u << i);
        key.colorCombiners[i] = static_cast<uint32_t>(unit.stageWord0);
        key.alphaCombiners[i] = static_cast<uint32_t>(unit.stageWord1);
    }
    // A mode of -1 shares key value 0 with mode 0.
    key.fogMode = fogMode == -1 ? 0 : static_cast<uint8_t>(fogMode);
    key.alphaTestFunc = AlphaTestByte(state);
}
