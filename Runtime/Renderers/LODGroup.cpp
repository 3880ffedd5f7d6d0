// The LOD group's stored layout, its registration with the global LOD group
// manager, the claiming of its renderers and its reaction to transform changes.
#include "Runtime/Renderers/LODGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/RendererLocalBounds.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

using Moxel::GameObject;

namespace
{
constexpr int kBillboardRendererClassID = 227;
// The dividing line between groups that own a manager entry (above 0) and those that don't: 0 is
// disabled, -1 is unregistered. One comparison with it excludes both.
constexpr int kDisabledLODGroupIndex = 0;
constexpr int kUnregisteredLODGroup = -1;

// Recovers the receiver's type and passes on the change mask from the message's integer value. The
// cast is unchecked and relies on InitializeClass registering this handler under the LODGroup
// class ID.
void HandleLODGroupTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged(static_cast<int>(data.value));
}

// Looks the object up by instance ID on each call. A reference that no longer resolves, or
// resolves to another type, gives null, and the callers skip it.
Renderer* ResolveRenderer(const LODRenderer& reference)
{
    return DynamicObjectCast<Renderer>(InstanceIDToObject(reference.renderer.GetInstanceID()));
}

RendererSceneNode* SceneNodeOf(Renderer& renderer)
{
    return renderer.IsInScene() ? &GetRendererScene().GetNode(renderer.GetSceneHandle()) : nullptr;
}
}  // namespace

LODGroup::LODGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

LODGroup::~LODGroup() = default;

template <class TransferFunction> void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint", kMetaCompoundMathType);
    TRANSFER(m_Size);
    TRANSFER(m_FadeMode);
    TRANSFER(m_AnimateCrossFading);
    transfer.Align();
    // The test on the stored version is compiled into the converting read alone; the other
    // transfers handle just the current level layout.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Version 1 levels carry a fade mode between height and width, so they need a struct
            // of their own. m_FadeMode has already been transferred here, which lets the
            // conversion override it.
            std::vector<LODStruct50> stored;
            transfer.Transfer(stored, "m_LODs");
            ConvertVersion1LODs(stored);
        }
        else
            TRANSFER(m_LODs);
    }
    else
        TRANSFER(m_LODs);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(LODGroup)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(LODGroup);

// Copies the levels without their fade modes and takes the group's single mode from the first
// level: stored 1 becomes 2 and stored 2 becomes 1. With any other value, or no levels, m_FadeMode
// keeps what the transfer gave it.
void LODGroup::ConvertVersion1LODs(const std::vector<LODStruct50>& stored)
{
    m_LODs.clear();
    for (const LODStruct50& old : stored)
    {
        LOD& level = m_LODs.emplace_back();
        level.screenRelativeHeight = old.screenRelativeHeight;
        level.fadeTransitionWidth = old.fadeTransitionWidth;
        level.renderers = old.renderers;
    }
    if (stored.empty())
        return;
    // The old per-level modes were numbered the other way round.
    if (stored[0].fadeMode == kFadeCrossFade)
        m_FadeMode = kFadeWithinLevel;
    else if (stored[0].fadeMode == kFadeWithinLevel)
        m_FadeMode = kFadeCrossFade;
}

void LODGroup::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleLODGroupTransformChanged,
                                       kMessageIntParameter);
}

// Drops an earlier registration first, so a repeated awake doesn't claim the renderers on top of
// an old claim. If the object is missing or inactive the index stays -1, and the sync at the end
// returns at once.
void LODGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    RemoveFromLODGroupManager();
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        AddToLODGroupManager();
    SyncLODGroupManager();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > static_cast<size_t>(kMaxLODLevels))
        m_LODs.resize(static_cast<size_t>(kMaxLODLevels));
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_LODs.clear();
}

// Appends without clearing, so these heights become levels 0 to 2 only if the list is empty at
// this point. They must descend, as each one is the lower end of its level's range.
void LODGroup::SmartReset()
{
    Super::SmartReset();
    for (float height : {0.6f, 0.3f, 0.1f})
        m_LODs.emplace_back().screenRelativeHeight = height;
}

void LODGroup::Deactivate(int operation)
{
    RemoveFromLODGroupManager();
    Super::Deactivate(operation);
}

// Does nothing more if Deactivate has already unregistered the group. Otherwise the renderers
// would keep an owner pointer to a destroyed object.
void LODGroup::CleanupBeforeDestroy()
{
    RemoveFromLODGroupManager();
    Super::CleanupBeforeDestroy();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// Multiplied by m_Size, this is the world size handed to the manager. Absolute values keep
// mirrored objects positive: a scale of (-3, 1, 2) gives 3.
float LODGroup::GetWorldSpaceScale() const
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

// GetLODs lets callers grow the list past the limit between consistency checks, so the loops that
// shift bits or fill a description are bounded by this count instead of the list's size.
int LODGroup::GetRegisteredLODCount() const { return std::min(GetLODCount(), kMaxLODLevels); }

// Settles the index before claiming renderers, because claiming copies it into their scene nodes.
// Expects an unregistered group: an entry already held is not released here. An enabled group
// without a manager claims nothing.
void LODGroup::AddToLODGroupManager()
{
    LODGroupManager* manager = GetLODGroupManager();
    if (!m_Enabled)
        m_LODGroupIndex = kDisabledLODGroupIndex;
    else if (manager == nullptr)
        return;
    else if (manager->GetEntryCount() >= kMaxLODGroupEntries)
    {
        LogError(FormatString("LODGroup '%s' cannot be registered: more than %zu LOD groups.", GetName(),
                              kMaxLODGroupEntries - 1)
                     .c_str(),
                 0, GetInstanceID());
        // Leaving before the renderers are claimed keeps their nodes from following an entry that
        // was never made.
        m_LODGroupIndex = kUnregisteredLODGroup;
        return;
    }
    else
        m_LODGroupIndex = manager->AddLODGroup(this, GetWorldReferencePoint(), GetWorldSpaceScale() * m_Size);
    RegisterCachedRenderers();
}

// The first mention of a free renderer claims and caches it; further mentions in this group only
// add level bits. A renderer listed in levels 0 and 2 ends with mask 1 | 4 = 5. One owned by
// another group stays there and is reported.
void LODGroup::RegisterCachedRenderers()
{
    // A disabled group claims its renderers but leaves them outside selection.
    const bool selects = m_LODGroupIndex > kDisabledLODGroupIndex;
    for (int level = 0; level < GetRegisteredLODCount(); ++level)
    {
        const uint32_t bit = 1u << level;
        for (const LODRenderer& reference : m_LODs[static_cast<size_t>(level)].renderers)
        {
            Renderer* renderer = ResolveRenderer(reference);
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                if (RendererSceneNode* node = SceneNodeOf(*renderer))
                {
                    node->lodGroupManager = 0;
                    node->lodGroupIndex = static_cast<uint16_t>(m_LODGroupIndex);
                    node->lodMask = selects ? bit : 0;
                }
                // Cached even when it has no scene node, so that its owner pointer is taken back
                // later.
                m_CachedRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                LogWarning(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                        renderer->GetName(), GetName(), owner->GetName())
                               .c_str(),
                           0, renderer->GetInstanceID());
            }
            else if (RendererSceneNode* node = SceneNodeOf(*renderer); node != nullptr && selects)
                node->lodMask |= bit;
        }
    }
}

// Works from the cache and not from m_LODs, since the levels may have been edited after the claim
// and no longer list every renderer that points here.
void LODGroup::ClearCachedRenderers()
{
    for (Renderer* renderer : m_CachedRenderers)
    {
        renderer->SetLODGroup(nullptr);
        if (RendererSceneNode* node = SceneNodeOf(*renderer))
        {
            node->lodGroupManager = 0;
            node->lodGroupIndex = 0;
            node->lodMask = 0;
        }
    }
    m_CachedRenderers.clear();
}

// The renderers are released before the entry, so no claimed node is left naming a removed one. A
// disabled group has renderers to release but no entry. The index ends at -1, which makes a second
// call a no-op.
void LODGroup::RemoveFromLODGroupManager()
{
    if (m_LODGroupIndex == kUnregisteredLODGroup)
        return;
    ClearCachedRenderers();
    LODGroupManager* manager = GetLODGroupManager();
    if (m_LODGroupIndex != kDisabledLODGroupIndex && manager != nullptr)
        manager->RemoveLODGroup(m_LODGroupIndex);
    m_LODGroupIndex = kUnregisteredLODGroup;
}

void LODGroup::SyncLODGroupManager()
{
    if (m_LODGroupIndex == kUnregisteredLODGroup)
        return;
    RemoveFromLODGroupManager();
    AddToLODGroupManager();
}

// Each claimed node holds its own copy of the index, so all of them must be rewritten with it.
// Their masks stay as they are, because the levels haven't changed.
void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_CachedRenderers)
    {
        if (RendererSceneNode* node = SceneNodeOf(*renderer))
        {
            node->lodGroupManager = 0;
            node->lodGroupIndex = static_cast<uint16_t>(index);
        }
    }
}

void LODGroup::DescribeLODLevels(LODGroupDescription& out) const
{
    out = LODGroupDescription{};
    out.fadeMode = m_FadeMode;
    out.animateCrossFading = m_AnimateCrossFading;
    out.levelCount = GetRegisteredLODCount();
    for (int i = 0; i < out.levelCount; ++i)
    {
        out.screenRelativeHeights[i] = m_LODs[static_cast<size_t>(i)].screenRelativeHeight;
        out.fadeTransitionWidths[i] = m_LODs[static_cast<size_t>(i)].fadeTransitionWidth;
    }
    if (out.levelCount > 0)
    {
        const LODRendererList& last = m_LODs[static_cast<size_t>(out.levelCount - 1)].renderers;
        // Zero or several renderers in the last level give null here, and so billboardLast is
        // false; a lone renderer must also be of the billboard class or derived from it.
        const Object* only =
            last.size() == 1 ? InstanceIDToObject(last[0].renderer.GetInstanceID()) : static_cast<Object*>(nullptr);
        out.billboardLast = only != nullptr && only->IsDerivedFrom(kBillboardRendererClassID);
    }
}

// Overwrites the found element with the last one and shortens the array, so the cache keeps no
// particular order. The renderer's owner pointer and node are left untouched.
void LODGroup::RemoveFromCachedRenderers(Renderer* renderer)
{
    auto found = std::find(m_CachedRenderers.begin(), m_CachedRenderers.end(), renderer);
    if (found == m_CachedRenderers.end())
        return;
    *found = m_CachedRenderers.back();
    m_CachedRenderers.pop_back();
}

// Derives the mask from the level list by comparing instance IDs, without resolving any object.
// Levels 1 and 2 give 2 | 4 = 6; an unregistered group reports index -1 and mask 0.
void LODGroup::GetLODGroupIndexAndMask(const Renderer* renderer, int& outIndex, uint32_t& outMask) const
{
    outIndex = m_LODGroupIndex;
    outMask = 0;
    if (m_LODGroupIndex <= kDisabledLODGroupIndex)
        return;
    const int32_t instanceID = renderer != nullptr ? renderer->GetInstanceID() : 0;
    for (int level = 0; level < GetRegisteredLODCount(); ++level)
    {
        for (const LODRenderer& reference : m_LODs[static_cast<size_t>(level)].renderers)
        {
            if (reference.renderer.GetInstanceID() == instanceID)
                outMask |= 1u << level;
        }
    }
}

void LODGroup::CalculateLocalBounds(Vector3f& outMinimum, Vector3f& outMaximum) const
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An inverted box: the first renderer's corners replace these values through min and max with
    // no special case.
    outMinimum = Vector3f(kInfinity, kInfinity, kInfinity);
    outMaximum = Vector3f(-kInfinity, -kInfinity, -kInfinity);
    Transform* own = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (own == nullptr)
        return;
    const Matrix4x4f worldToLocal = own->GetWorldToLocalMatrix();
    for (const LOD& level : m_LODs)
    {
        for (const LODRenderer& reference : level.renderers)
        {
            Renderer* renderer = ResolveRenderer(reference);
            AABB local;
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr ||
                !CalculateRendererLocalBounds(renderer->GetGameObject(), local))
                continue;
            Transform* rendering = renderer->GetRenderingTransform();
            if (rendering == nullptr)
                continue;
            // The right-hand matrix applies first: renderer space to world, then world to the
            // group's space.
            Matrix4x4f rendererToGroup = worldToLocal;
            rendererToGroup *= rendering->GetLocalToWorldMatrix();
            const AABB box = TransformAABB(local, rendererToGroup);
            const Vector3f low = box.center - box.extents;
            const Vector3f high = box.center + box.extents;
            outMinimum =
                Vector3f(std::min(outMinimum.x, low.x), std::min(outMinimum.y, low.y), std::min(outMinimum.z, low.z));
            outMaximum = Vector3f(std::max(outMaximum.x, high.x), std::max(outMaximum.y, high.y),
                                  std::max(outMaximum.z, high.z));
        }
    }
}

// A new scale changes the world size, so the entry's parameters are updated; any other change
// sends just the point. Rotation counts too, as it swings a reference point that lies off the
// origin.
void LODGroup::OnTransformChanged(int changeMask)
{
    LODGroupManager* manager = GetLODGroupManager();
    if (m_LODGroupIndex <= kDisabledLODGroupIndex || manager == nullptr)
        return;
    const Vector3f point = GetWorldReferencePoint();
    if ((changeMask & kScaleChanged) != 0)
        manager->UpdateLODGroupParameters(m_LODGroupIndex, this, point, GetWorldSpaceScale() * m_Size);
    else
        manager->UpdateLODGroupPosition(m_LODGroupIndex, point);
}
