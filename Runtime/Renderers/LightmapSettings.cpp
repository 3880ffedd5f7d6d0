// The lightmap settings' stored form with its conversions of older data,
// the lightmap texture tables, the probe queries, the decode values and the
// merge of an additively loaded scene's lightmaps.
#include "Runtime/Renderers/LightmapSettings.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Indices from here on are not lightmap positions.
constexpr int kLastLightmapPosition = 0xFFFD;
// The scene load hook merges lightmaps in these two load modes and returns at once in any other.
constexpr int kLoadModeAdditive = 1;
constexpr int kLoadModeAdditiveSecondary = 5;
// The loaded game objects' and components' list of the awake queue.
constexpr int kLoadedComponentsKind = 5;
// Approximately 1 / 2.2, the exponent returned for dynamic lightmaps in gamma color space;
// otherwise the exponent is 1.
constexpr float kGammaDynamicLightmapDecode = 0.45454547f;
constexpr float kDynamicLightmapScale = 5.0f;
// clang-format off
constexpr const char* kAppendLimitMessage = "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.";
// clang-format on

const LightmapTextures kDefaultLightmapTextures{};
// Kept at file scope because the getters return references: the fallback for an index out of range
// must outlive the call.
const DynamicLightmapTextures kDefaultDynamicLightmapTextures{};
const GISettings kDefaultGISettings{};

Texture2D* ResolveTexture(const PPtr<Texture2D>& texture)
{
    return DynamicObjectCast<Texture2D>(InstanceIDToObject(texture.GetInstanceID()));
}

// A reference that resolves to no texture yields the builtin black one, so table entries never
// need a null check.
int32_t TextureHandle(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = ResolveTexture(reference);
    return texture != nullptr ? texture->GetTextureID() : GetBuiltinBlackTextureID();
}

// Guards the list of settings objects, which the constructor, the destructor and FindOtherThan all
// reach.
Mutex g_AllSettingsLock;

// Every settings object alive, oldest first; under the lock.
List<LightmapSettings>& AllSettings()
{
    static List<LightmapSettings> settings;
    return settings;
}

// Registered as a callback by InitializeClass. It looks up the active settings at each call, so it
// follows the manager slot when a scene load rebinds it.
LightProbes* QueryActiveLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

// Moves the loaded renderers' indices past the lightmaps already held: with a shift of 3, index 0
// becomes 3. Values above 0xFFFD are markers and not positions, so they must stay unchanged. The
// list also holds objects that are not renderers, which are skipped.
void ShiftLightmapIndices(const AwakeQueue& loadedObjects, int shift)
{
    for (size_t i = 0; i < loadedObjects.GetKindCount(kLoadedComponentsKind); ++i)
    {
        auto* renderer =
            DynamicObjectCast<Renderer>(InstanceIDToObject(loadedObjects.GetInstanceIDAt(kLoadedComponentsKind, i)));
        if (renderer == nullptr)
            continue;
        for (int which = 0; which < 2; ++which)
        {
            const int stored = which == 0 ? renderer->GetLightmapIndexInt() : renderer->GetRealtimeLightmapIndexInt();
            if (stored <= kLastLightmapPosition)
                renderer->SetLightmapIndexInt(stored + shift, which);
        }
    }
}
}  // namespace

template <> struct SerializeTraits<LightmapData>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 24;
    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> static void Transfer(LightmapData& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Lightmap, "m_Lightmap");
        transfer.Transfer(data.m_IndirectLightmap, "m_IndirectLightmap");
    }
};

template <> struct SerializeTraits<GISettings>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 20;
    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction> static void Transfer(GISettings& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.m_BounceScale, "m_BounceScale");
        transfer.Transfer(data.m_IndirectOutputScale, "m_IndirectOutputScale");
        transfer.Transfer(data.m_AlbedoBoost, "m_AlbedoBoost");
        transfer.Transfer(data.m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
        transfer.Transfer(data.m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
        transfer.Transfer(data.m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
        transfer.Transfer(data.m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        {
            if (transfer.IsStoredVersionAtMost(1))
            {
                // Older data stored whether the environment was dynamic.
                bool dynamicEnvironment = true;
                transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
                // Replaces the mode read above. Only a stored false gives 1; a stored true, or
                // data without the field, gives 0.
                data.m_EnvironmentLightingMode = transfer.DidReadLastField() && !dynamicEnvironment ? 1u : 0u;
            }
        }
        transfer.Align();
    }
};

template <> struct SerializeTraits<EnlightenRendererInformation>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 48;
    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template <class TransferFunction>
    static void Transfer(EnlightenRendererInformation& data, TransferFunction& transfer)
    {
        // The struct keeps a bare instance ID while the stored form is an object reference, so the
        // value passes through a temporary PPtr in both directions. When writing, the ID assigned
        // back is the one it started from.
        PPtr<Object> renderer(data.renderer);
        transfer.Transfer(renderer, "renderer");
        data.renderer = renderer.GetInstanceID();
        transfer.Transfer(data.dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem", kMetaCompoundMathType);
        transfer.Transfer(data.systemId, "systemId");
        transfer.Transfer(data.instanceHash, "instanceHash");
    }
};

template <> struct SerializeTraits<EnlightenSystemInformation>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 52;
    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template <class TransferFunction> static void Transfer(EnlightenSystemInformation& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.rendererIndex, "rendererIndex");
        transfer.Transfer(data.rendererSize, "rendererSize");
        transfer.Transfer(data.atlasIndex, "atlasIndex");
        transfer.Transfer(data.atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(data.atlasOffsetY, "atlasOffsetY");
        transfer.Transfer(data.inputSystemHash, "inputSystemHash");
        transfer.Transfer(data.radiositySystemHash, "radiositySystemHash");
    }
};

template <> struct SerializeTraits<EnlightenSystemAtlasInformation>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 24;
    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template <class TransferFunction>
    static void Transfer(EnlightenSystemAtlasInformation& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.atlasSize, "atlasSize");
        transfer.Transfer(data.atlasHash, "atlasHash");
        transfer.Transfer(data.firstSystemId, "firstSystemId");
    }
};

template <> struct SerializeTraits<EnlightenTerrainChunksInformation>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 12;
    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template <class TransferFunction>
    static void Transfer(EnlightenTerrainChunksInformation& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.firstSystemId, "firstSystemId");
        transfer.Transfer(data.numChunksInX, "numChunksInX");
        transfer.Transfer(data.numChunksInY, "numChunksInY");
    }
};

template <> struct SerializeTraits<EnlightenSceneMapping>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 16;
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    template <class TransferFunction> static void Transfer(EnlightenSceneMapping& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Renderers, "m_Renderers");
        transfer.Transfer(data.m_Systems, "m_Systems");
        transfer.Transfer(data.m_SystemAtlases, "m_SystemAtlases");
        transfer.Transfer(data.m_TerrainChunks, "m_TerrainChunks");
    }
};

// The order of these calls is the stored layout. The corrections for old data come last, since
// they must overwrite values that the transfers above have just set.
template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    TRANSFER(m_EnlightenSceneMapping);
    TRANSFER(m_LightProbes);
    TRANSFER(m_Lightmaps);
    TRANSFER(m_LightmapsMode);
    transfer.Align();
    TRANSFER(m_GISettings);
    TRANSFER(m_RuntimeCPUUsage);
    // The lookup is derived from the mapping and not stored itself, so each read has to rebuild it
    // once the mapping is in place.
    if constexpr (TransferFunction::kIsReading)
        m_EnlightenSceneMapping.BuildRendererLookup();
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // The version tests overlap: version 1 data gets this mode and the two switches below,
        // versions 2 and 3 get the mode alone, and version 4 keeps what it stored.
        if (transfer.IsStoredVersionAtMost(3))
            m_LightmapsMode = kLightmapsModeCombinedDirectional;
        if (transfer.IsStoredVersionAtMost(1))
        {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
    }
}

IMPLEMENT_OBJECT_TRANSFERS(LightmapSettings)

LightmapSettings::LightmapSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    // The list links a node that is a member of the object, so nothing is allocated and the object
    // must unlink itself before it goes. Adding at the back keeps the oldest first.
    Mutex::AutoLock lock(g_AllSettingsLock);
    AllSettings().push_back(m_AllSettingsNode);
}

LightmapSettings::~LightmapSettings()
{
    Mutex::AutoLock lock(g_AllSettingsLock);
    // Runs before the members are destroyed, so a walk under the lock can't meet a node whose
    // owner is already gone.
    m_AllSettingsNode.RemoveFromList();
}

// Returns the oldest settings object apart from the given one, or null if there is no other. The
// scene load hook uses it to find the settings that were there before the load.
LightmapSettings* LightmapSettings::FindOtherThan(const LightmapSettings& settings)
{
    Mutex::AutoLock lock(g_AllSettingsLock);
    List<LightmapSettings>& all = AllSettings();
    for (ListNode<LightmapSettings>* node = all.begin(); node != all.end(); node = node->GetNext())
        if (node->GetOwner() != &settings)
            return node->GetOwner();
    return nullptr;
}

void LightmapSettings::InitializeClass()
{
    // Whatever is registered here must be undone in CleanupClass, or the callbacks would stay in
    // place after the class is shut down.
    GetGlobalCallbacks().afterSceneAwake.Register(&LightmapSettingsSceneLoadHook);
    SetLightProbesQuery(&QueryActiveLightProbes);
}

void LightmapSettings::CleanupClass()
{
    GetGlobalCallbacks().afterSceneAwake.Unregister(&LightmapSettingsSceneLoadHook);
    SetLightProbesQuery(nullptr);
}

// Restores the modes and the GI settings to defaults. The lightmap list and the texture tables are
// not touched.
void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = kLightmapsModeCombinedDirectional;
    m_RuntimeCPUUsage = 25;
    m_GIMode = 1;
    m_GISettings = GISettings();
}

void LightmapSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateLightmapTextures();
}

// The texture table mirrors m_Lightmaps entry by entry, so every replacement of the list has to be
// followed by a rebuild.
void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    UpdateLightmapTextures();
}

// Adds at the end, so the positions of the lightmaps already held don't move and the renderers
// using them stay correct.
void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int incoming = static_cast<int>(lightmaps.size());
    const int held = GetLightmapCount();
    int taken = incoming;
    if (incoming + held >= kMaxLightmapCount + 1)
    {
        // Takes what still fits. With two places left and five incoming, taken is 2 and the error
        // reports both numbers; if the list is already at or over the limit, max turns the
        // difference into 0 and nothing is added.
        taken = std::max(kMaxLightmapCount - held, 0);
        LogError(FormatString(kAppendLimitMessage, incoming, kMaxLightmapCount, taken).c_str(), 0, GetInstanceID());
    }
    if (taken < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + taken);
    UpdateLightmapTextures();
}

// Resolves each texture reference once, so that GetLightmapTexture is a plain array read.
// Refilling the whole table also drops handles of lightmaps no longer in the list. References
// returned earlier by the getter may dangle after this.
void LightmapSettings::UpdateLightmapTextures()
{
    m_LightmapTextures.assign(m_Lightmaps.size(), LightmapTextures());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextures[i].lightmap = TextureHandle(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextures[i].indirect = TextureHandle(m_Lightmaps[i].m_IndirectLightmap);
    }
}

// The unsigned index makes one comparison enough: marker values such as 0xFFFE, and negative
// numbers converted by the caller, lie past the table and give the default entry.
const LightmapTextures& LightmapSettings::GetLightmapTexture(uint32_t index) const
{
    return index < m_LightmapTextures.size() ? m_LightmapTextures[index] : kDefaultLightmapTextures;
}

const DynamicLightmapTextures& LightmapSettings::GetDynamicLightmapTexture(uint32_t index) const
{
    return index < m_DynamicLightmapTextures.size() ? m_DynamicLightmapTextures[index]
                                                    : kDefaultDynamicLightmapTextures;
}

// Copies the array, so the caller keeps ownership of its own. A count of 0 with a null pointer is
// allowed and empties the table.
void LightmapSettings::SetDynamicLightmapTextures(const DynamicLightmapTextures* textures, int count)
{
    MOXEL_ASSERT(count >= 0 && (count == 0 || textures != nullptr));
    m_DynamicLightmapTextures.assign(textures, textures + count);
}

// Resolved on each call instead of being cached, so the result is null when the reference is unset
// or no longer leads to a LightProbes object.
LightProbes* LightmapSettings::GetLightProbes() const
{
    return DynamicObjectCast<LightProbes>(InstanceIDToObject(m_LightProbes.GetInstanceID()));
}

bool LightmapSettings::HasLightProbes() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetProbeCount() != 0;
}

// Stricter than having probes: a set can hold probes without any tetrahedra between them.
bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetTetrahedronCount() > 0;
}

// The caller must make sure that light probes exist, for instance through HasLightProbes. The
// scene's indirect output scale is passed along, so the caller should not apply it again. The
// tetrahedron is passed by reference and may be changed by the call.
void LightmapSettings::GetInterpolatedLightProbe(const Vector3f& position, int& tetrahedron,
                                                 SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    MOXEL_ASSERT_MSG(probes != nullptr, "probe lighting asked of a scene without light probes");
    probes->GetInterpolatedLightProbe(position, tetrahedron, out, m_GISettings.m_IndirectOutputScale);
}

bool LightmapSettings::GetLightProbe(uint32_t index, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    MOXEL_ASSERT_MSG(probes != nullptr, "probe lighting asked of a scene without light probes");
    return probes->GetLightProbe(index, out, m_GISettings.m_IndirectOutputScale);
}

// One set of decode values serves all lightmaps, taken from the first one's format, so the list is
// expected to share a format. With no lightmap, or a first one that doesn't resolve, format 0
// without linear conversion is used.
Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    const Texture2D* first = m_Lightmaps.empty() ? nullptr : ResolveTexture(m_Lightmaps.front().m_Lightmap);
    if (first == nullptr)
        return GetTextureDecodeValues(0, false, 1.0f);
    // Both conditions are needed: a linear project can still hold a texture whose stored color
    // space is 0, and that one is decoded as not linear.
    const bool linear = IsActiveColorSpaceLinear() && first->GetStoredColorSpace() != 0;
    return GetTextureDecodeValues(first->GetLightmapFormat(), linear, 1.0f);
}

// Gives (5, 0.4545, 0, 0) in gamma color space and (5, 1, 0, 0) otherwise: x is the scale and y
// the exponent.
Vector4f LightmapSettings::GetDynamicLightmapDecodeValues() const
{
    const float exponent = QueryActiveColorSpace() == kActiveColorSpaceGamma ? kGammaDynamicLightmapDecode : 1.0f;
    return Vector4f(kDynamicLightmapScale, exponent, 0.0f, 0.0f);
}

LightmapSettings* GetLightmapSettings()
{
    return static_cast<LightmapSettings*>(GetManagerFromContext(kLightmapSettingsSlot));
}

// Never fails: before any settings are bound to the slot, callers get the defaults. The reference
// may point into the active settings object, so it should not be held across a scene load.
const GISettings& GetGISettings()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetGISettings() : kDefaultGISettings;
}

// Searches only the managers of the load and returns the first match, or null when the loaded
// scene brought no lightmap settings.
LightmapSettings* FindLoadedLightmapSettings(const AwakeQueue& loadedObjects)
{
    for (size_t i = 0; i < loadedObjects.GetKindCount(AwakeQueue::kManagerKind); ++i)
    {
        Object* object = InstanceIDToObject(loadedObjects.GetInstanceIDAt(AwakeQueue::kManagerKind, i));
        if (auto* settings = DynamicObjectCast<LightmapSettings>(object))
            return settings;
    }
    return nullptr;
}

// Merges an additively loaded scene's lightmaps into the settings already active and then destroys
// the loaded settings, so that one object serves all scenes.
void LightmapSettingsSceneLoadHook(const char* /*scenePath*/, AwakeQueue& loadedObjects, int loadMode)
{
    if (loadMode != kLoadModeAdditive && loadMode != kLoadModeAdditiveSecondary)
        return;
    LightmapSettings* incoming = FindLoadedLightmapSettings(loadedObjects);
    if (incoming == nullptr)
        return;
    LightmapSettings* active = GetLightmapSettings();
    if (active == incoming)
    {
        // The load bound the slot to the incoming settings: give it back to
        // the scene's own before the incoming ones go, so it never names a
        // destroyed object. With no other settings the incoming ones are the
        // scene's and stay.
        active = LightmapSettings::FindOtherThan(*incoming);
        if (active == nullptr)
            return;
        SetManagerPtrInContext(kLightmapSettingsSlot, active);
    }
    if (active != nullptr && incoming->GetLightmapCount() > 0)
    {
        // Read before appending, as it is the position the first incoming lightmap will get. With
        // 3 held and 2 incoming, the new ones land at 3 and 4, and a loaded renderer's index 1
        // becomes 4.
        const int held = active->GetLightmapCount();
        if (held != 0)
            ShiftLightmapIndices(loadedObjects, held);
        // Copies the entries, which is why the incoming settings can be destroyed below. If the
        // limit cuts the list short, renderers already shifted past its end get the default
        // textures from GetLightmapTexture.
        active->AppendLightmaps(incoming->GetLightmaps());
    }
    // A manager is neither a component nor a game object: nothing beyond the object itself goes with it.
    DestroySingleObject(incoming);
}
