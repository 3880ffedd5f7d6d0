// LODGroup: gathers the renderers of one object into up to eight levels of
// detail, each with its renderers and the relative screen height down to
// which it is used. The group selects nothing itself: it registers its
// world position, world size and levels with the global LODGroupManager and
// claims its renderers, writing into each one's scene node which manager
// entry it follows and in which levels it is listed. Culling then shows a
// renderer only when its levels meet the camera's selected mask.
//
// Registration states: not registered (index -1); registered while
// disabled (index 0: the renderers are claimed with LOD mask 0, so they show
// at every level); registered (index > 0, a manager entry exists). Changes
// to the fields take effect at the next SyncLODGroupManager or AwakeFromLoad.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

struct LODRenderer
{
    DECLARE_SERIALIZE(LODRenderer)
    PPtr<Renderer> renderer;
};

using LODRendererList = std::vector<LODRenderer, stl_allocator<LODRenderer, kMemRendererId>>;

struct LOD
{
    DECLARE_SERIALIZE(LOD)
    // The lower end of the level's range of relative screen height.
    float screenRelativeHeight = 0.0f;
    // The share (0 to 1) of the level's height range, at its lower end,
    // across which it cross-fades into the next level.
    float fadeTransitionWidth = 0.0f;
    LODRendererList renderers;
};

// A level as stored up to class version 1, with a fade mode of its own.
struct LODStruct50
{
    DECLARE_SERIALIZE(LODStruct50)
    float screenRelativeHeight = 0.0f;
    int32_t fadeMode = 0;
    float fadeTransitionWidth = 0.0f;
    LODRendererList renderers;
};

template <class TransferFunction> void LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer", kMetaHidden);
}

template <class TransferFunction> void LOD::Transfer(TransferFunction& transfer)
{
    TRANSFER(screenRelativeHeight);
    TRANSFER(fadeTransitionWidth);
    TRANSFER(renderers);
}

template <class TransferFunction> void LODStruct50::Transfer(TransferFunction& transfer)
{
    TRANSFER(screenRelativeHeight);
    TRANSFER(fadeMode);
    TRANSFER(fadeTransitionWidth);
    TRANSFER(renderers);
}

class LODGroup : public Moxel::Component, public LODGroupEntryOwner
{
    DECLARE_OBJECT_CLASS(LODGroup, Moxel::Component, 205, false)
public:
    using LODList = std::vector<LOD, stl_allocator<LOD, kMemRendererId>>;

    enum FadeMode : int32_t
    {
        kFadeNone = 0,
        kFadeCrossFade = 1,
        kFadeWithinLevel = 2,
    };

    LODGroup(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LODGroup() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    // Cuts the level list to the eight a manager entry holds.
    void CheckConsistency() override;
    void Reset() override;
    // Appends three levels: 0.6, 0.3 and 0.1.
    void SmartReset() override;
    void Deactivate(int operation) override;
    // A group destroyed while registered lets go of its renderers and its entry.
    void CleanupBeforeDestroy() override;

    static void InitializeClass();
    static void CleanupClass() {}

    // No range check: callers index within GetLODCount.
    const LOD& GetLOD(int index) const { return m_LODs[static_cast<size_t>(index)]; }
    int GetLODCount() const { return static_cast<int>(m_LODs.size()); }
    LODList& GetLODs() { return m_LODs; }

    void AddToLODGroupManager();
    void RemoveFromLODGroupManager();
    // Rebuilds the registration from the current fields, when registered.
    void SyncLODGroupManager();

    // LODGroupEntryOwner.
    void SetLODGroupIndex(int index) override;
    void DescribeLODLevels(LODGroupDescription& out) const override;

    void RemoveFromCachedRenderers(Renderer* renderer);
    // The group's index, and bit i for every level i that lists the
    // renderer; a disabled group gives mask 0, which every level shows.
    void GetLODGroupIndexAndMask(const Renderer* renderer, int& outIndex, uint32_t& outMask) const;

    // The largest absolute component of the transform's lossy world scale.
    float GetWorldSpaceScale() const;
    // The box, in the group's local space, around every renderer of every
    // level; the infinities stay when no renderer's bounds are known.
    void CalculateLocalBounds(Vector3f& outMinimum, Vector3f& outMaximum) const;
    void OnTransformChanged(int changeMask);

    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    const DynamicArray<Renderer*>& GetCachedRenderers() const { return m_CachedRenderers; }

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    int32_t GetFadeMode() const { return m_FadeMode; }
    void SetFadeMode(int32_t mode) { m_FadeMode = mode; }
    bool GetAnimateCrossFading() const { return m_AnimateCrossFading; }
    void SetAnimateCrossFading(bool animate) { m_AnimateCrossFading = animate; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

private:
    void ConvertVersion1LODs(const std::vector<LODStruct50>& stored);
    void RegisterCachedRenderers();
    void ClearCachedRenderers();
    Vector3f GetWorldReferencePoint() const;
    // The levels a manager entry takes: at most eight.
    int GetRegisteredLODCount() const;

    Vector3f m_LocalReferencePoint{0, 0, 0};
    float m_Size = 1.0f;
    int32_t m_FadeMode = kFadeNone;
    bool m_AnimateCrossFading = false;
    LODList m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    DynamicArray<Renderer*> m_CachedRenderers{kMemRendererId};
};
