/*
 * Blends and blurs cube maps by drawing one quad per face and mip level. The work is split in two:
 * the planning functions turn sizes, face mask and level range into an ordered list of steps
 * without touching the device, and RunSteps carries the list out, changing filter modes and
 * drawing quads. Convolution alternates between two textures, so each blurred level reads from the
 * one it is not writing. The materials are made on first use and remembered across calls by
 * instance ID until the cleanup function destroys them.
 */
#include "Runtime/Graphics/CubemapConvolution.h"

#include <cmath>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr int kCubeFaceCount = 6;
constexpr int kLastCubeFace = 5;
constexpr int kHighestRemapExponent = 8;

// Per face (+X, -X, +Y, -Y, +Z, -Z), the directions at the quad corners T0 to T3.
constexpr float kFaceCorners[kCubeFaceCount][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

struct PropertyIDs
{
    int mainTex = GetPropertyNameIndex("_MainTex");
    int texel = GetPropertyNameIndex("_Texel");
    int level = GetPropertyNameIndex("_Level");
    int scale = GetPropertyNameIndex("_Scale");
    int radius = GetPropertyNameIndex("_Radius");
    int texA = GetPropertyNameIndex("_TexA");
    int texB = GetPropertyNameIndex("_TexB");
    int value = GetPropertyNameIndex("_value");
};

const PropertyIDs& Properties()
{
    // Built on the first call instead of during static initialisation, so the name lookups do not
    // depend on the order in which globals are constructed.
    static const PropertyIDs s_IDs;
    return s_IDs;
}

// Kept by instance ID: the materials go with the object model.
int32_t s_CubeBlendMaterial = 0;
int32_t s_CubeCopyMaterial = 0;
int32_t s_CubeBlurMaterial = 0;

Material* FindMaterial(int32_t id) { return DynamicObjectCast<Material>(Object::IDToPointer(id)); }

Material* MakeMaterial(const char* shaderName)
{
    Shader* shader = FindShaderThroughScriptMapper(shaderName);
    return shader != nullptr ? Material::CreateMaterial(shader, Material::kProcessWideHideFlags) : nullptr;
}

Material* BlendMaterial()
{
    // A remembered ID that no longer finds its material falls through and a new one is made.
    if (Material* material = FindMaterial(s_CubeBlendMaterial))
        return material;
    Material* material = MakeMaterial("Hidden/CubeBlend");
    // Storing 0 after a failure makes the next call try again.
    s_CubeBlendMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Both or neither.
bool CopyAndBlurMaterials(Material*& copy, Material*& blur)
{
    copy = FindMaterial(s_CubeCopyMaterial);
    blur = FindMaterial(s_CubeBlurMaterial);
    if (copy != nullptr && blur != nullptr)
        return true;
    // Both shaders are looked up before either material is made, so one missing shader does not
    // leave a lone material behind.
    if (FindShaderThroughScriptMapper("Hidden/CubeCopy") == nullptr ||
        FindShaderThroughScriptMapper("Hidden/CubeBlur") == nullptr)
        return false;
    copy = MakeMaterial("Hidden/CubeCopy");
    blur = MakeMaterial("Hidden/CubeBlur");
    s_CubeCopyMaterial = copy != nullptr ? copy->GetInstanceID() : 0;
    s_CubeBlurMaterial = blur != nullptr ? blur->GetInstanceID() : 0;
    return copy != nullptr && blur != nullptr;
}

// Does not stop at 1: width 8 gives 8, 4, 2, 1 and then 0. The loops over levels use that 0 as
// their end.
int LevelSize(int width, int level) { return width >> level; }

// log2 of a power-of-two width: the index of its 1 x 1 level.
int LastLevel(int width)
{
    // Width 8 gives 3. Widths 1 and 0 both give 0.
    int level = 0;
    while (LevelSize(width, level + 1) > 0)
        ++level;
    return level;
}

class PlanWriter
{
public:
    PlanWriter(int faceMask, bool stepDepth) : m_FaceMask(faceMask), m_StepDepth(stepDepth) {}

    void Faces(CubeFaceDraw draw)
    {
        for (int face = 0; face < kCubeFaceCount; ++face)
        {
            // Bit n of the mask selects face n, so 0x20 draws face 5 alone.
            if ((m_FaceMask & (1 << face)) == 0)
                continue;
            draw.face = face;
            draw.depth = m_Depth;
            CubeOperationStep step;
            step.draw = draw;
            m_Steps.push_back(step);
            // The depth carries on from one Faces call to the next, which gives every quad of a
            // convolution its own depth. Masked faces use up no step.
            if (m_StepDepth)
                m_Depth -= kCubeQuadDepthStep;
        }
    }
    void Filter(CubeOperationTexture texture, int mode)
    {
        // Filter changes are steps in the same list as the draws, so one affects just the draws
        // that follow it.
        CubeOperationStep step;
        step.isDraw = false;
        step.filterTexture = texture;
        step.filterMode = mode;
        m_Steps.push_back(step);
    }
    // Moves the list out, so call it last.
    std::vector<CubeOperationStep> Take() { return std::move(m_Steps); }

private:
    int m_FaceMask;
    bool m_StepDepth;
    float m_Depth = kCubeQuadFirstDepth;
    std::vector<CubeOperationStep> m_Steps;
};

CubeFaceDraw Copy(CubeOperationTexture source, CubeOperationTexture target, int targetLevel, float sourceLevel)
{
    CubeFaceDraw draw;
    draw.material = kCubeCopyMaterial;
    draw.source = source;
    draw.target = target;
    draw.targetLevel = targetLevel;
    draw.sourceLevel = sourceLevel;
    return draw;
}

// The plan's enumerators index these arrays directly, so callers must order the entries by the
// values of those enumerators.
void RunSteps(const std::vector<CubeOperationStep>& steps, CubeFaceDrawState& state, Material* const materials[3],
              Texture* const sources[3], RenderTexture* const targets[3])
{
    const PropertyIDs& ids = Properties();
    for (const CubeOperationStep& step : steps)
    {
        if (!step.isDraw)
        {
            // This changes the texture object itself, and the last mode a plan sets remains after
            // the operation.
            sources[step.filterTexture]->SetFilterMode(step.filterMode);
            continue;
        }
        const CubeFaceDraw& draw = step.draw;
        state.Select(*materials[draw.material]);
        if (draw.material == kCubeBlurMaterial)
        {
            state.properties.SetFloat(ids.texel, draw.texel);
            state.properties.SetFloat(ids.scale, 1.0f);
            state.properties.SetFloat(ids.radius, kCubeBlurRadius);
        }
        // DrawCubeFaceQuad empties the property block after each quad, so every value has to be
        // set again for every draw.
        state.properties.SetFloat(ids.level, draw.sourceLevel);
        // The blend material gets its two textures from CubemapBlend and needs no main texture.
        if (draw.material != kCubeBlendMaterial)
            state.properties.SetTexture(ids.mainTex, kTextureDimensionCube, sources[draw.source]->GetInstanceID());
        DrawCubeFaceQuad(*state.device, state, *targets[draw.target], draw.targetLevel, draw.face, draw.depth);
    }
}
}  // namespace

void CleanupCubemapOperationMaterials()
{
    for (int32_t* slot : {&s_CubeBlendMaterial, &s_CubeCopyMaterial, &s_CubeBlurMaterial})
    {
        // Clearing each ID as well lets the next operation build its material afresh.
        if (Object* material = Object::IDToPointer(*slot))
            DestroySingleObject(material);
        *slot = 0;
    }
}

float CubemapRemapLevelOfDetail(int width, int level)
{
    const int last = LastLevel(width);
    // Levels under two texels wide take the fixed value. Testing last as well keeps the division
    // below from dividing by zero.
    if (LevelSize(width, level) < 2 || last == 0)
        return kCubeLastLevelOfDetail;
    const double t = static_cast<double>(level) / last;
    // Width 16 has last level 4. Level 1 gives t = 0.25 and d = 0.125 * 32 = 4, so k = 2 and the
    // result is 1. Level 2 gives d of about 11.31, so k = 3 and the result is 2 + 3.31 / 8, about
    // 2.41.
    const auto d = static_cast<float>(std::pow(t, 1.5) * 2.0 * width);
    int k = kHighestRemapExponent;
    while (k > 0 && std::ldexp(1.0f, k) > d)
        --k;
    // k is the largest exponent up to the limit whose power does not exceed d, and the rest is
    // interpolated linearly between powers. Past the limit the line simply continues: d = 768
    // keeps k = 8 and gives 7 + 512 / 256 = 9.
    const float power = std::ldexp(1.0f, k);
    return static_cast<float>(k - 1) + (d - power) / power;
}

std::vector<CubeOperationStep> PlanCubemapBlend(int targetWidth, bool targetHasMipMaps)
{
    PlanWriter plan(0x3F, false);
    // Without mip maps only level 0 is drawn. With them, width 4 gives levels 0 to 2 and six faces
    // each, 18 draws.
    for (int level = 0; LevelSize(targetWidth, level) > 0 && (level == 0 || targetHasMipMaps); ++level)
    {
        CubeFaceDraw draw;
        draw.material = kCubeBlendMaterial;
        draw.target = kCubeTextureTarget;
        draw.targetLevel = level;
        draw.sourceLevel = static_cast<float>(level);
        plan.Faces(draw);
    }
    return plan.Take();
}

std::vector<CubeOperationStep> PlanCubemapConvolve(int width, bool sameTextures, int faceMask, int firstLevel,
                                                   int lastLevel, bool finish)
{
    PlanWriter plan(faceMask, true);
    // Point filtering makes the blur read texels of the chosen level without mixing in
    // neighbouring texels or levels.
    plan.Filter(kCubeTextureA, kTextureFilterPoint);
    plan.Filter(kCubeTextureB, kTextureFilterPoint);
    // There is no smaller level to blur into, so the plan holds just the two filter changes.
    if (width < 2)
        return plan.Take();
    const auto inRange = [&](int level) {
        return level >= firstLevel && level <= lastLevel;
    };
    for (int level = 1; LevelSize(width, level) > 0; ++level)
    {
        // The range lets the work be spread over several calls. Level n reads level n - 1, so
        // lower levels must be finished first.
        if (!inRange(level))
            continue;
        CubeFaceDraw draw;
        draw.material = kCubeBlurMaterial;
        // Odd levels go from A to B and even ones from B to A. Level 1 reads A's level 0, and
        // level 2 then reads the level 1 just written to B.
        const bool odd = (level & 1) != 0;
        draw.source = odd ? kCubeTextureA : kCubeTextureB;
        draw.target = odd ? kCubeTextureB : kCubeTextureA;
        draw.targetLevel = level;
        draw.sourceLevel = static_cast<float>(level - 1);
        // The texel size is that of the level being written: width 8 at level 1 gives 1/4.
        draw.texel = 1.0f / static_cast<float>(LevelSize(width, level));
        plan.Faces(draw);
    }
    const int last = LastLevel(width);
    const bool withFace5 = (faceMask & (1 << kLastCubeFace)) != 0;
    if (finish && last <= lastLevel)
    {
        // Collects the whole chain in B. Odd levels from firstLevel on were blurred into B above;
        // the others are taken from A. With width 16 and firstLevel 3, levels 0, 1, 2 and 4 are
        // copied and 3 is kept.
        for (int level = 0; LevelSize(width, level) > 0; ++level)
            if (level < firstLevel || (level & 1) == 0)
                plan.Faces(Copy(kCubeTextureA, kCubeTextureB, level, static_cast<float>(level)));
        // The remapped levels are fractional, so the copies back into A need blending between B's
        // mip levels. Level 0 of A is not rewritten.
        plan.Filter(kCubeTextureB, kTextureFilterTrilinear);
        for (int level = 1; level <= last; ++level)
            plan.Faces(Copy(kCubeTextureB, kCubeTextureA, level, CubemapRemapLevelOfDetail(width, level)));
        // Tied to the last face, so when faces are spread over calls, A keeps point filtering
        // until the call that includes face 5.
        if (withFace5)
            plan.Filter(kCubeTextureA, kTextureFilterTrilinear);
    }
    else if (!sameTextures)
    {
        int copiedLast = -1;
        // The odd levels exist only in B at this stage. Copying them back gives A every blurred
        // level in the range, which a later call can build on.
        for (int level = 1; LevelSize(width, level) > 0; level += 2)
        {
            if (!inRange(level))
                continue;
            plan.Faces(Copy(kCubeTextureB, kCubeTextureA, level, static_cast<float>(level)));
            copiedLast = level;
        }
        if (copiedLast == last && withFace5)
            plan.Filter(kCubeTextureA, kTextureFilterTrilinear);
    }
    return plan.Take();
}

void CubeFaceDrawState::Select(Material& selected)
{
    // Consecutive draws with one material share a single SetPass, so values changed on the
    // material in between are not picked up.
    if (material == &selected)
        return;
    material = &selected;
    channels = selected.SetPass(0, GetDefaultPassContext(), 0);
}

void DrawCubeFaceQuad(GfxDevice& device, CubeFaceDrawState& state, RenderTexture& target, int mipLevel, int face,
                      float depth)
{
    RenderTexture::SetActive(&target, mipLevel, face);
    const DeviceCaps& caps = GetDeviceCaps();
    // Some devices need a full clear after a target switch. The colour does not matter once the
    // quad is drawn, since it covers the whole face.
    if (caps.needsFullClearOnTargetSwitch || caps.needsFullClearOfDiscardedTarget)
    {
        constexpr float kFullClearColor[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        device.Clear(kGfxClearColor, kFullClearColor, 1.0f, 0);
    }
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    ApplyPropertyBlock(state.properties, device);
    // Emptied before the channel test, so values do not leak into the next quad even when this one
    // is skipped.
    state.properties.Clear();
    if (state.channels == nullptr)
        return;
    const float(&corners)[4][3] = kFaceCorners[face];
    // Screen corners (0, 0), (0, 1), (1, 1), (1, 0) take T0, T3, T2, T1.
    constexpr float kScreen[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    constexpr int kCornerOf[4] = {0, 3, 2, 1};
    device.ImmediateBegin(kPrimitiveQuads, state.channels);
    for (int i = 0; i < 4; ++i)
    {
        const float* direction = corners[kCornerOf[i]];
        // The directions are not unit length, which a cube lookup does not need. The coordinate
        // must be set before its vertex is emitted.
        device.ImmediateTexCoordAll(direction[0], direction[1], direction[2]);
        device.ImmediateVertex(kScreen[i][0], kScreen[i][1], depth);
    }
    device.ImmediateEnd();
}

bool CubemapBlend(Texture* a, Texture* b, RenderTexture& target, float value)
{
    Material* blend = BlendMaterial();
    if (blend == nullptr)
        return false;
    const PropertyIDs& ids = Properties();
    // These go on the material before RunSteps selects it, because SetPass is what passes the
    // material's values to the device.
    blend->SetTexture(ids.texA, a);
    blend->SetTexture(ids.texB, b);
    // Clamps to 0 to 1: 1.5 becomes 1, and NaN becomes 0 because fmax returns its other argument.
    blend->SetFloat(ids.value, std::fmin(std::fmax(value, 0.0f), 1.0f));
    CubeFaceDrawState state;
    state.device = &GetGfxDevice();
    Material* const materials[3] = {blend, blend, blend};
    Texture* const sources[3] = {a, b, &target};
    RenderTexture* const targets[3] = {&target, &target, &target};
    RunSteps(PlanCubemapBlend(target.GetWidth(), target.HasMipMap()), state, materials, sources, targets);
    // Leaves no render texture active; the target bound before the call is not restored.
    RenderTexture::SetActive(nullptr);
    return true;
}

void CubemapConvolve(RenderTexture& a, RenderTexture& b, int faceMask, int firstLevel, int lastLevel, bool finish)
{
    if (!a.HasMipMap())
        return;
    Material* copy = nullptr;
    Material* blur = nullptr;
    if (!CopyAndBlurMaterials(copy, blur))
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatrixScope matrices;
    // A frame is opened only when none is running, and only a frame opened here is closed. The
    // early returns above come before BeginFrame, so the pair stays matched.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    CubeFaceDrawState state;
    state.device = &device;
    Material* const materials[3] = {copy, copy, blur};
    Texture* const sources[3] = {&a, &b, &a};
    RenderTexture* const targets[3] = {&a, &b, &a};
    // Only a's width shapes the plan, so b must have the same size and mip levels.
    RunSteps(PlanCubemapConvolve(a.GetWidth(), &a == &b, faceMask, firstLevel, lastLevel, finish), state, materials,
             sources, targets);
    RenderTexture::SetActive(nullptr);
    if (beganFrame)
        device.EndFrame();
}
