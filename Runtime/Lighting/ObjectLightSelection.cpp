// Building one object's light block from its ranked light entries, and the
// brightest-light queries over the light manager's list.
#include "Runtime/Lighting/ObjectLightSelection.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"

namespace
{
// Importance gaps this wide never cross-fade: the important-light bonus.
constexpr float kNoCrossFadeGap = 1000.0f;
// Packs each object's lights into a shared byte buffer as a header followed by light pointers.
// SelectObjectLights reserves the header, walks the entries in rank order, appends pixel lights at
// once, holds vertex lights back and folds the rest into SH; it then works out the cross-fades and
// fills the header last. Callers get offsets because growth can move the buffer. The pointers
// refer into the visible light set, which must stay in place while blocks are read.
constexpr int kMaxVertexLights = 4;

// Masking keeps the shift within 32 bits: layer 33 gives the bit of layer 1.
uint32_t LayerBit(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

// Copies the pointer's bytes, not the light. The resize may reallocate, so a block reference taken
// earlier is invalid afterwards.
void AppendReference(ObjectLightBuffer& buffer, const VisibleLight* light)
{
    const size_t at = buffer.size();
    buffer.resize(at + sizeof(light));
    std::memcpy(buffer.data() + at, &light, sizeof(light));
}

ObjectLightBlock& BlockAt(ObjectLightBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<ObjectLightBlock*>(buffer.data() + offset);
}

// Measures where an entry's importance lies between its neighbours': 5, 3, 1 gives 2 / 4.001,
// about 0.5. A near tie with the next entry tends to 0. The first and last entries and index -1
// lack a neighbour; they return false and leave the fade untouched, so callers preset it to 1.
bool CrossFade(const ObjectLightEntry* entries, int count, int index, float* fade)
{
    if (index <= 0 || index >= count - 1)
        return false;
    const float gap = entries[index - 1].importance - entries[index + 1].importance;
    // The negated comparison also turns away a NaN gap.
    if (!(gap < kNoCrossFadeGap))
        return false;
    *fade = std::clamp((entries[index].importance - entries[index + 1].importance) / (gap + 0.001f), 0.0f, 1.0f);
    return true;
}
}  // namespace

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool hasLightProbeTetrahedra, bool hasLightProbes)
{
    if (renderer.GetLightmapIndexInt() < kFirstNonLightmapIndex ||
        renderer.GetRealtimeLightmapIndexInt() < kFirstNonLightmapIndex)
        return false;
    const int32_t usage = renderer.GetLightProbeUsage();
    return (usage == 1 && hasLightProbeTetrahedra) || (usage == 2 && hasLightProbes);
}

void AddLightToObjectSH(const VisibleNode& node, const VisibleLight& visible, SphericalHarmonicsL2& sh, float weight)
{
    const Light& light = *visible.light;
    const ColorRGBAf& color = light.GetFinalColor();
    if (visible.type == kLightDirectional)
    {
        sh.AddDirectionalLight(-light.GetWorldForward(), color.r * weight, color.g * weight, color.b * weight);
        return;
    }
    const Vector3f toLight = light.GetWorldPosition() - node.transformInfo.worldAABB.center;
    const float distance = Magnitude(toLight);
    // A light at the object's centre has no direction; the zero vector avoids dividing by almost
    // nothing.
    const Vector3f direction = distance > 1e-5f ? toLight / distance : Vector3f(0.0f, 0.0f, 0.0f);
    const float squaredDistance = distance * distance;
    const float squaredExtents = SqrMagnitude(node.transformInfo.localAABB.extents);
    // The distance is not taken as shorter than the object's extents, so a light near the centre
    // of a large object does not flood it: squares of 1 and 9 attenuate as 9.
    float attenuation = LightAttenuationAt(light, std::max(squaredDistance, squaredExtents));
    const float squaredRange = light.GetRange() * light.GetRange();
    // An object larger than the light's range gets a reduced share: squares of 4 for range and 16
    // for extents leave a quarter.
    if (squaredExtents > squaredRange)
        attenuation *= squaredRange / squaredExtents;
    const float scale = attenuation * weight;
    sh.AddDirectionalLight(direction, color.r * scale, color.g * scale, color.b * scale);
}

size_t SelectObjectLights(ObjectLightBuffer& buffer, const ObjectLightEntry* allEntries, int allEntryCount,
                          const VisibleLightSet& lights, const VisibleNode& node, bool litByOffScreenLights,
                          const ForwardLightSettings& settings)
{
    MOXEL_ASSERT(node.renderer != nullptr && allEntryCount >= 0);
    const bool lightmapped = (settings.flags & kForwardLightLightmapped) != 0;
    const bool vertexLit = (settings.flags & kForwardLightVertexLit) != 0;
    const uint32_t layerBit = LayerBit(node.renderer->GetLayer());
    const bool probeLit =
        RendererUsesLightProbes(*node.renderer, settings.hasLightProbeTetrahedra, settings.hasLightProbes);
    const VisibleLight* visible = lights.lights.data();

    std::vector<ObjectLightEntry> onScreenEntries;
    const ObjectLightEntry* entries = allEntries;
    int count = allEntryCount;
    if (!vertexLit && litByOffScreenLights)
    {
        for (int j = 0; j < allEntryCount; ++j)
        {
            if (!visible[allEntries[j].lightIndex].offScreen)
                onScreenEntries.push_back(allEntries[j]);
        }
        // Filtering keeps the ranking, so the cross-fades below compare neighbours among the
        // on-screen lights alone. The pointer refers to a local vector that lives until the
        // return.
        entries = onScreenEntries.data();
        count = static_cast<int>(onScreenEntries.size());
    }

    const size_t offset = buffer.size();
    buffer.resize(offset + sizeof(ObjectLightBlock));
    {
        ObjectLightBlock& block = BlockAt(buffer, offset);
        block.mainLight = nullptr;
        block.pixelLightCount = 0;
        block.vertexLightCount = 0;
        block.lastPixelLightFade = 1.0f;
        block.lastVertexLightFade = 1.0f;
    }

    if (vertexLit)
    {
        // In this mode every light, directional ones included, goes into the vertex list, and the
        // limit of four used further down does not apply.
        const int n = std::min({GetDeviceCaps().maxLights, kMaxSupportedVertexLights, count});
        BlockAt(buffer, offset).sh.SetZero();
        BlockAt(buffer, offset).vertexLightCount = n;
        for (int j = 0; j < n; ++j)
            AppendReference(buffer, &visible[entries[j].lightIndex]);
        return offset;
    }

    const VisibleLight* mainLight = nullptr;
    if (lights.hasMainLight && !lights.lights.empty())
    {
        const VisibleLight& candidate = visible[0];
        if ((candidate.cullingMask & layerBit) != 0 && !candidate.hasCookie && (!probeLit || candidate.bakeState != 1))
            mainLight = &candidate;
    }
    // Probe lighting replaces the ambient term. It is added after the loop, so a failed lookup
    // leaves just the lights folded in here.
    SphericalHarmonicsL2 sh = settings.ambientSH;
    if (probeLit)
        sh.SetZero();

    // One more than the vertex lights a block holds: the cross-faded pixel
    // light can push the fourth out into the block's own spare slot.
    const VisibleLight* vertexLights[kMaxVertexLights + 1] = {};
    int vertexEntries[kMaxVertexLights + 1] = {};
    int vertexCount = 0;
    int pixelCount = 0;
    // Entry index of the automatic light that takes the last pixel slot. It stays -1 when an
    // important light takes that slot, and then nothing fades.
    int lastAutomaticPixel = -1;
    for (int j = 0; j < count; ++j)
    {
        const VisibleLight& light = visible[entries[j].lightIndex];
        const int32_t mode = light.renderMode;
        const bool realtimeOnLightmapped = lightmapped && light.bakeState == 0;
        if (mainLight != nullptr && entries[j].lightIndex == 0 && !realtimeOnLightmapped)
            continue;
        if (mainLight == nullptr && light.type == kLightDirectional && mode != kLightRenderModeNotImportant &&
            !light.hasCookie && !realtimeOnLightmapped)
        {
            mainLight = &light;
            continue;
        }
        // Important lights ignore the pixel limit but count towards it. At a limit of 2, two
        // important lights ranked first push an automatic third out, while an important third is
        // still a pixel light.
        const bool pixel = (settings.flags & kForwardLightNoAdditive) == 0 &&
                           (mode == kLightRenderModeImportant ||
                            (mode != kLightRenderModeNotImportant && pixelCount < settings.pixelLightCount));
        if (pixel)
        {
            AppendReference(buffer, &light);
            ++pixelCount;
            if (mode != kLightRenderModeImportant && pixelCount == settings.pixelLightCount)
                lastAutomaticPixel = j;
        }
        else if (!lightmapped)
        {
            // Directional lights never take a vertex slot, and local lights beyond the fourth join
            // them in the SH. A lightmapped object drops its non-pixel lights.
            if (light.type == kLightDirectional || vertexCount >= kMaxVertexLights)
                AddLightToObjectSH(node, light, sh, 1.0f);
            else
            {
                vertexEntries[vertexCount] = j;
                vertexLights[vertexCount++] = &light;
            }
        }
    }

    // CrossFade runs before the lightmap test, so a lightmapped object still gets its pixel fade;
    // only handing the remainder to SH or a vertex slot is skipped.
    float lastPixelFade = 1.0f;
    bool spareSlotUsed = false;
    if (CrossFade(entries, count, lastAutomaticPixel, &lastPixelFade) && !lightmapped)
    {
        const VisibleLight& faded = visible[entries[lastAutomaticPixel].lightIndex];
        if (faded.type == kLightDirectional)
            AddLightToObjectSH(node, faded, sh, 1.0f - lastPixelFade);
        else
        {
            // The ranges overlap while shifting up by one, hence the backward copy. With four
            // vertex lights held, the fourth moves to the spare slot and the count stays 4.
            std::copy_backward(vertexLights, vertexLights + vertexCount, vertexLights + vertexCount + 1);
            std::copy_backward(vertexEntries, vertexEntries + vertexCount, vertexEntries + vertexCount + 1);
            vertexLights[0] = &faded;
            vertexEntries[0] = lastAutomaticPixel;
            spareSlotUsed = vertexCount == kMaxVertexLights;
            vertexCount = std::min(vertexCount + 1, kMaxVertexLights);
        }
    }
    float lastVertexFade = 1.0f;
    if (vertexCount > 0)
        CrossFade(entries, count, vertexEntries[vertexCount - 1], &lastVertexFade);

    // Pixel references went out during the loop, so these land behind them, as the block's layout
    // requires. A light in the spare slot is appended too but not counted.
    for (int i = 0; i < vertexCount + (spareSlotUsed ? 1 : 0); ++i)
        AppendReference(buffer, vertexLights[i]);
    SphericalHarmonicsL2 probe;
    if (probeLit && settings.probeLighting != nullptr && settings.probeLighting(node, probe))
        sh.AddWeighted(probe, 1.0f);
    // Looked up only now, since every append above could have moved the buffer.
    ObjectLightBlock& block = BlockAt(buffer, offset);
    block.sh = sh;
    block.mainLight = mainLight;
    block.pixelLightCount = pixelCount;
    block.vertexLightCount = vertexCount;
    block.lastPixelLightFade = lastPixelFade;
    block.lastVertexLightFade = lastVertexFade;
    return offset;
}

size_t SelectVertexLitLights(ObjectLightBuffer& buffer, const ObjectLightEntry* entries, int entryCount,
                             const VisibleLightSet& lights)
{
    const int32_t n = std::min({GetDeviceCaps().maxLights, kMaxSupportedVertexLights, entryCount});
    const size_t offset = buffer.size();
    // The count takes 4 of these 8 bytes, keeping the pointers behind it aligned; resize zeroes
    // the rest.
    buffer.resize(offset + sizeof(int64_t));
    std::memcpy(buffer.data() + offset, &n, sizeof(n));
    for (int j = 0; j < n; ++j)
        AppendReference(buffer, &lights.lights[static_cast<size_t>(entries[j].lightIndex)]);
    return offset;
}

// Starting at -1 lets a black light with value 0 still be chosen. A white shadowed light of
// intensity 1 scores 16 and beats an unshadowed one of intensity 10.
int FindBrightestLightIndex(Light* const* lights, int count)
{
    float best = -1.0f;
    int index = -1;
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *lights[i];
        if (light.GetRenderMode() == kLightRenderModeNotImportant)
            continue;
        const ColorRGBAf& color = light.GetColor();
        float value = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
        if (light.GetShadows().m_Type != 0)
            value *= 16.0f;
        if (value > best)
        {
            best = value;
            index = i;
        }
    }
    return index;
}

Light* FindBrightestDirectionalLight()
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return nullptr;
    std::vector<Light*> directional;
    for (auto* node = manager->GetAllLights().begin(); node != manager->GetAllLights().end(); node = node->GetNext())
    {
        if (node->GetOwner()->GetType() == kLightDirectional)
            directional.push_back(node->GetOwner());
    }
    // The index refers to the filtered array, not to the manager's list.
    const int index = FindBrightestLightIndex(directional.data(), static_cast<int>(directional.size()));
    return index >= 0 ? directional[static_cast<size_t>(index)] : nullptr;
}
