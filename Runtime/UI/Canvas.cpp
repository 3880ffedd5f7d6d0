// Canvas: its stored settings, its place in the tree of canvases, the
// element list rebuilt from the hierarchy with its absolute depths, the
// batches built from the list, and the rect transform of screen-space roots.
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
// Transfer records this version with the data. A change to the stored fields has to keep data of
// earlier versions readable.
constexpr int kCanvasClassVersion = 2;
// The floor CheckConsistency applies to the scale factor, which UpdateRectTransform divides by.
constexpr float kMinimumConsistentScaleFactor = 0.001f;
// Awake modes that read the stored sorting layer.
constexpr int kAwakeModesCachingSortingLayer = 0x1 | 0x4 | 0x8;

// The message carries no data: receivers read the new state from the canvas. A canvas without a
// transform sends nothing.
void SendBelow(Canvas& canvas, const MessageDescriptor& message)
{
    if (Transform* transform = canvas.GetGameObject().QueryTransform())
    {
        MessageData empty;
        transform->SendMessageToHierarchy(message, empty);
    }
}

// NaN compares false and comes back as NaN, so the clamp alone does not guarantee a usable number;
// SetScaleFactor tests for it afterwards.
float ClampedScale(float value) { return value < Canvas::kMinimumScale ? Canvas::kMinimumScale : value; }

Transform* TransformOf(const Canvas& canvas) { return canvas.GetGameObject().QueryTransform(); }

// Null both for a canvas without a transform and for one with a plain Transform, so callers need a
// single test.
RectTransform* RectTransformOf(const Canvas& canvas) { return dynamic_cast<RectTransform*>(TransformOf(canvas)); }

// Every canvas renderer of the transform's game object and below, depth
// first, inactive objects included.
void CollectRenderers(Transform& transform, std::vector<CanvasRenderer*>& out)
{
    // The object's own renderers come before those of its children. RebuildElementList attaches
    // them in this order, so it also sets the order of the elements and their depths.
    if (Moxel::GameObject* gameObject = transform.GetGameObjectPtr())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (auto* renderer = DynamicObjectCast<CanvasRenderer>(gameObject->GetComponentPtrAtIndex(i)))
                out.push_back(renderer);
        }
    }
    // The walk does not stop at nested canvases; RebuildElementList sorts out which renderers
    // belong to one of those.
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRenderers(*transform.GetChild(i), out);
}

// An exact comparison, not an angular one. A quaternion and its negation are the same rotation but
// count as different here, which costs one extra write and nothing else.
bool SameRotation(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

// The order of the fields is the order in which they are stored. The scale factor and the
// reference pixels per unit are not among them, so they are not saved with the canvas by this
// function.
template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kCanvasClassVersion);
    TRANSFER(m_RenderMode);
    TRANSFER_WITH_FLAGS(m_Camera, kMetaScriptVisible);
    TRANSFER(m_PlaneDistance);
    TRANSFER(m_PixelPerfect);
    TRANSFER(m_ReceivesEvents);
    TRANSFER(m_OverrideSorting);
    TRANSFER(m_OverridePixelPerfect);
    // The flags above may end off an alignment boundary; the padding puts the sorting layer ID
    // back on one.
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_SortingLayerID, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_SortingOrder, kMetaHidden);
}

IMPLEMENT_OBJECT_TRANSFERS(Canvas)

Canvas::Canvas(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Bounds(EmptyCanvasBounds())
{}

// RemoveFromManager releases the same things, so both calls must cope with a canvas that has
// already given them up.
Canvas::~Canvas()
{
    DestroyBatchMeshes();
    ReleaseElementList(m_ElementList);
}

void Canvas::InitializeClass()
{
    // The static cast in the handler relies on the registration under this class ID. The integer
    // in the message is the mask of what changed.
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnTransformChanged,
        +[](Object* receiver, int, MessageData& data) {
            static_cast<Canvas*>(receiver)->HandleTransformChanged(data.GetInt());
        },
        kOnTransformChanged.parameterType);
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnCanvasHierarchyChanged,
        +[](Object* receiver, int, MessageData&) {
            auto* canvas = static_cast<Canvas*>(receiver);
            // A canvas outside the manager has no place in the tree to correct. AddToManager sends
            // this message again once it joins.
            if (canvas->IsAddedToManager())
                canvas->Reparent();
        },
        kOnCanvasHierarchyChanged.parameterType);
    CreateCanvasManager();
}

void Canvas::CleanupClass() { DestroyCanvasManager(); }

// The search starts at the given transform itself, not at its parent. A canvas that is not added
// to the manager is passed over, so the one above it is found instead.
Canvas* Canvas::FindActiveCanvasAbove(Transform* transform)
{
    for (; transform != nullptr; transform = transform->GetParent())
    {
        Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Canvas* canvas = gameObject->QueryComponent<Canvas>();
        if (canvas != nullptr && canvas->IsAddedToManager())
            return canvas;
    }
    return nullptr;
}

// Follows parents even through canvases that override sorting: those have their own place in the
// root list but still take camera and scale from the topmost canvas.
Canvas* Canvas::GetRootCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return canvas;
}

Camera* Canvas::GetCamera()
{
    // The root holds an instance ID, not a pointer, and it is resolved on each call. The result
    // can be null, so callers test it or first check that GetRenderMode answers camera mode.
    return DynamicObjectCast<Camera>(Object::IDToPointer(GetRootCanvas()->m_Camera.GetInstanceID()));
}

// Writes this canvas's own reference, while GetCamera reads the root's; on a nested canvas the
// value takes effect only when it becomes a root.
void Canvas::SetCamera(Camera* camera) { m_Camera.SetInstanceID(camera != nullptr ? camera->GetInstanceID() : 0); }

void Canvas::SetPlaneDistance(float distance)
{
    // An infinite or NaN distance is dropped and the old one kept, as the distance is multiplied
    // into the canvas's position and size.
    if (std::isfinite(distance))
        m_PlaneDistance = distance;
}

int Canvas::GetRenderMode() const
{
    // The cast only makes GetRootCanvas callable from here; nothing is modified.
    Canvas* root = const_cast<Canvas*>(this)->GetRootCanvas();
    // Camera mode without a camera counts as overlay. UpdateRectTransform and PlaceInFrontOfCamera
    // depend on this: when the answer is camera mode, GetCamera was not null.
    if (root->m_RenderMode == kScreenSpaceCamera && root->GetCamera() == nullptr)
        return kScreenSpaceOverlay;
    return root->m_RenderMode;
}

float Canvas::GetScaleFactor() { return GetRootCanvas()->m_ScaleFactor; }

void Canvas::SetScaleFactor(float value)
{
    // Works on the root whichever canvas is asked, since the whole tree shares one factor.
    Canvas* root = GetRootCanvas();
    value = ClampedScale(value);
    if (std::isnan(value) || value == root->m_ScaleFactor)
        return;
    root->m_ScaleFactor = value;
    // The rect is resized before the message goes out, so that receivers already measure the new
    // size.
    root->UpdateRectTransform(true);
    SendBelow(*root, kOnRectTransformDimensionsChange);
}

float Canvas::GetReferencePixelsPerUnit() { return GetRootCanvas()->m_ReferencePixelsPerUnit; }

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas* root = GetRootCanvas();
    value = ClampedScale(value);
    if (value == root->m_ReferencePixelsPerUnit)
        return;
    // No rect update is needed, since the canvas size does not depend on this value.
    root->m_ReferencePixelsPerUnit = value;
    SendBelow(*root, kOnRectTransformDimensionsChange);
}

bool Canvas::GetPixelPerfect() const
{
    // The nearest canvas that overrides decides, or the root if none does. With root on, middle
    // overriding to off and leaf not overriding, the leaf answers off.
    const Canvas* canvas = this;
    while (!canvas->m_OverridePixelPerfect && canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect;
}

int Canvas::GetRenderOrder() const
{
    // The index among the manager's root canvases; without a manager the answer is 0.
    const CanvasManager* manager = GetCanvasManagerPtr();
    return manager != nullptr ? manager->GetRootIndex(*this) : 0;
}

float Canvas::GetAlpha() const
{
    // The recursion ends at the root, which starts from full alpha. A nested canvas passes its
    // parent's transform and finished alpha instead, so fading groups above the parent reach it
    // through that number.
    Transform* transform = TransformOf(*this);
    if (m_ParentCanvas == nullptr)
        return ComputeGroupAlpha(transform, nullptr, 1.0f);
    return ComputeGroupAlpha(transform, TransformOf(*m_ParentCanvas), m_ParentCanvas->GetAlpha());
}

// A canvas sits in one of two lists: the manager's roots, or its parent's children. One that
// overrides sorting goes to the roots but keeps its parent pointer, so having a parent does not
// imply being in the child list.
void Canvas::JoinPlace()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        // AddToManager may already have entered this canvas, and it must not be listed twice.
        if (manager != nullptr && !manager->IsRootCanvas(*this))
            manager->AddRootCanvas(*this);
        return;
    }
    m_ParentCanvas->m_ChildCanvases.push_back(this);
    // The parent has to collect again, because renderers under this canvas are now represented
    // there by a placeholder.
    m_ParentCanvas->m_ElementList.hierarchyDirty = true;
}

void Canvas::LeavePlace()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    // Removal is tried from both lists without asking which one holds the canvas; the erase below
    // does nothing if it is not there.
    if (manager != nullptr)
        manager->RemoveRootCanvas(*this);
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& siblings = m_ParentCanvas->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The parent pointer itself stays set; replacing or clearing it is left to the caller,
        // after this function has used it.
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
}

void Canvas::Reparent()
{
    Canvas* parent = nullptr;
    // Begins at the parent transform, as starting at its own would find this canvas itself. The
    // canvas must have a transform.
    for (Transform* transform = TransformOf(*this)->GetParent(); transform != nullptr;)
    {
        Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        Canvas* found = gameObject != nullptr ? gameObject->QueryComponent<Canvas>() : nullptr;
        if (found != nullptr && found->IsAddedToManager())
        {
            parent = found;
            break;
        }
        transform = transform->GetParent();
    }
    // A root that stays a root also leaves here, with its place untouched. That is why
    // AddToManager enters the canvas among the roots itself instead of relying on JoinPlace.
    if (parent == m_ParentCanvas)
        return;
    // The old ancestors lose this canvas's bounds and have to be marked while the parent pointer
    // still leads to them; the second call marks the new ones.
    if (m_ParentCanvas != nullptr)
        MarkBoundsDirtyUp();
    LeavePlace();
    m_ParentCanvas = parent;
    MarkBoundsDirtyUp();
    JoinPlace();
}

void Canvas::MarkBoundsDirtyUp()
{
    // Goes all the way to the root, because GetBounds merges the boxes of children and any
    // ancestor may have cached this one.
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        canvas->m_BoundsDirty = true;
}

void Canvas::UpdateElementListMatrix()
{
    // The matrix leads into the root canvas's space, not this canvas's own, so elements of nested
    // canvases share one space with the root's.
    Transform* root = TransformOf(*GetRootCanvas());
    m_ElementList.matrix = root->GetWorldToLocalMatrix();
}

void Canvas::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_ElementList.MarkAllDirty();
    // Awake mode 0 matches none of the bits and keeps the value resolved earlier; mode 4, for
    // example, resolves it again.
    if ((awakeMode & kAwakeModesCachingSortingLayer) != 0)
    {
        const TagManager* tags = GetTagManager();
        // The sort compares this narrow value, not the layer's ID. Without a tag manager it is 0.
        m_CachedSortingLayerValue = static_cast<int16_t>(
            tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)) : 0);
    }
    // Only mode 0 on a canvas already in use gets here; settings such as the render mode may have
    // changed, so the rect is redone before the message is sent.
    if (IsAddedToManager() && awakeMode == 0)
    {
        UpdateRectTransform(true);
        SendBelow(*this, kOnRectTransformDimensionsChange);
    }
}

void Canvas::AddToManager()
{
    // Every canvas enters as a root first. If an active canvas is found above it, Reparent moves
    // it to its proper place.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->AddRootCanvas(*this);
    // Nested canvases below look for their parent again, as this canvas may now stand between them
    // and their former one.
    SendBelow(*this, kOnCanvasHierarchyChanged);
    UpdateElementListMatrix();
    m_ElementList.MarkAllDirty();
    // Read after the message, which can change the parent.
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementList.MarkAllDirty();
}

void Canvas::RemoveFromManager()
{
    // Must run while the parent pointer is still set, since it takes this canvas out of the
    // parent's child list and marks that parent's element list.
    LeavePlace();
    SendBelow(*this, kOnCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    DestroyBatchMeshes();
    ReleaseElementList(m_ElementList);
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored 0, for example, becomes 0.001.
    if (m_ScaleFactor < kMinimumConsistentScaleFactor)
        m_ScaleFactor = kMinimumConsistentScaleFactor;
    CanvasManager* manager = GetCanvasManagerPtr();
    // The override flag can change without a move in the hierarchy. The list the canvas is really
    // in is compared with the flag, and the canvas changes lists only when they disagree.
    if (m_ParentCanvas != nullptr && manager != nullptr)
    {
        std::vector<Canvas*>& siblings = m_ParentCanvas->m_ChildCanvases;
        const bool inChildList = std::find(siblings.begin(), siblings.end(), this) != siblings.end();
        if (inChildList && m_OverrideSorting)
        {
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
            manager->AddRootCanvas(*this);
        }
        else if (!inChildList && !m_OverrideSorting && IsAddedToManager())
        {
            // Back to the parent's children. A canvas outside the manager is excluded, as it must
            // not appear in either list.
            siblings.push_back(this);
            manager->RemoveRootCanvas(*this);
        }
    }
    if (manager != nullptr && GetRenderMode() == kScreenSpaceOverlay)
        manager->SortRootCanvases();
    // UpdateRectTransform leaves without doing anything when there is no RectTransform, so a
    // missing one is added here.
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->QueryComponent<RectTransform>() == nullptr)
        AddComponentToGameObject(*gameObject, RectTransform::kClassID, nullptr);
}

void Canvas::HandleTransformChanged(int mask)
{
    if (!IsAddedToManager())
        return;
    // First, since a new parent can mean a new root. The element list matrix and both parent tests
    // below must see the tree as it is now.
    if ((mask & kParentChanged) != 0)
        Reparent();
    // Sibling order is drawing order, so the parent has to collect its renderers afresh.
    if ((mask & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    // A move leaves the parent's elements and their order intact, so only its batches are marked
    // below, not its hierarchy.
    UpdateElementListMatrix();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementList.batchesDirty = true;
}

void Canvas::DestroyBatchMeshes()
{
    // Empties the meshes but keeps the map's entries.
    for (auto& [index, batchMesh] : m_BatchMeshes)
        ClearBatchMesh(batchMesh);
}

void Canvas::SortChildCanvases()
{
    // The order is sorting layer, then sorting order, then place in the hierarchy. Overlay
    // canvases skip the layer. A child with placeholder 0 and order 5 therefore comes after one
    // with placeholder 1 and order 2.
    std::stable_sort(m_ChildCanvases.begin(), m_ChildCanvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->GetRenderMode() != kScreenSpaceOverlay && a->m_CachedSortingLayerValue != b->m_CachedSortingLayerValue)
            return a->m_CachedSortingLayerValue < b->m_CachedSortingLayerValue;
        if (a->m_SortingOrder != b->m_SortingOrder)
            return a->m_SortingOrder < b->m_SortingOrder;
        // Children without a placeholder go last. Two such children compare as equal, and the
        // stable sort keeps their order.
        return a->m_PlaceholderIndex != kNoPlaceholder &&
               (b->m_PlaceholderIndex == kNoPlaceholder || a->m_PlaceholderIndex < b->m_PlaceholderIndex);
    });
}

// Adds a record that stands for a whole nested canvas. It gets no slot, and AssignAbsoluteDepths
// recognises the child's position by that gap.
void Canvas::AppendPlaceholder(Canvas& child, float index)
{
    child.m_PlaceholderIndex = index;
    CanvasElementRecord& record = m_ElementList.records.emplace_back();
    record.nestedCanvas = 1;
    Transform* transform = TransformOf(child);
    // Takes the child's local space to world and then into the space of this list.
    record.matrix = m_ElementList.matrix * transform->GetLocalToWorldMatrix();
    if (RectTransform* rect = RectTransformOf(child))
    {
        const Rectf r = rect->GetRect();
        // A rect may have a negative size: x = 10 with width -4 has to give 6 to 10, not a box
        // with its ends swapped.
        record.localBounds.min = Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f);
        record.localBounds.max = Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f);
        const MinMaxAABB box = TransformAABBSlow(record.localBounds, record.matrix);
        // The flat rectangle around the transformed box; a rotated child is thus covered by a
        // larger one. Without a RectTransform the record keeps its defaults.
        record.canvasRect = Rectf{box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
    }
}

void Canvas::RebuildElementList()
{
    if (!m_ElementList.hierarchyDirty)
        return;
    std::vector<CanvasRenderer*> renderers;
    CollectRenderers(*TransformOf(*this), renderers);
    // The old list goes before anything is attached, and the placeholder marks are reset so that
    // each child can be given one again.
    ClearElementList(m_ElementList);
    for (Canvas* child : m_ChildCanvases)
        child->m_PlaceholderIndex = kNoPlaceholder;
    float placeholders = 0.0f;

    std::vector<CanvasRenderer*> masks;
    // A mask is attached a second time after its content, in its pop slot, so that the list
    // records where the mask ends.
    const auto popTopMask = [&] {
        masks.back()->AttachToCanvasList(*this, CanvasRenderer::kAttachPopSlot);
        masks.pop_back();
    };
    for (CanvasRenderer* renderer : renderers)
    {
        Transform* transform = renderer->GetGameObject().QueryTransform();
        // As the renderers come depth first, the first one outside the top mask's subtree shows
        // that the mask is finished. For mask A with child B, followed by sibling C, the list
        // becomes A, B, pop A, C.
        while (!masks.empty() && !IsChildOf(*transform, *masks.back()->GetGameObject().QueryTransform()))
            popTopMask();
        if (renderer->IsMask())
            masks.push_back(renderer);
        // A renderer belonging to a nested canvas answers with that canvas; null or this canvas
        // needs no placeholder.
        Canvas* own = renderer->AttachToCanvasList(*this, 0);
        if (own == nullptr || own == this)
            continue;
        // Climbs to the direct child of this canvas. If B is in this canvas and C is in B, a
        // renderer of C leads to B.
        Canvas* child = own;
        while (child != nullptr && child->m_ParentCanvas != this)
            child = child->m_ParentCanvas;
        // Only the first renderer found for a child adds a placeholder. A child that overrides
        // sorting is in the root list, so the search fails and it gets none.
        if (child != nullptr && child->m_PlaceholderIndex == kNoPlaceholder &&
            std::find(m_ChildCanvases.begin(), m_ChildCanvases.end(), child) != m_ChildCanvases.end())
        {
            AppendPlaceholder(*child, placeholders);
            placeholders += 1.0f;
        }
    }
    while (!masks.empty())
        popTopMask();

    // The sort uses the placeholder indices just given, and the depth walk visits children in
    // sorted order, so these steps cannot be swapped.
    SortChildCanvases();
    AssignAbsoluteDepths();
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = false;
}

void Canvas::AssignAbsoluteDepths()
{
    // Depths are counted from the nearest canvas that sorts on its own. The whole tree below it is
    // renumbered, because a change in one canvas shifts all elements after it.
    Canvas* root = this;
    while (root->m_ParentCanvas != nullptr && !root->m_OverrideSorting)
        root = root->m_ParentCanvas;
    int counter = 0;
    // The lambda receives itself as an argument so that it can recurse; the counter is shared by
    // all canvases visited.
    const auto visit = [&counter](Canvas& canvas, const auto& self) -> void {
        size_t nextChild = 0;
        int position = 0;
        for (ElementSlot* slot : canvas.m_ElementList.slots)
        {
            if (slot != nullptr)
            {
                // A record index ahead of the position means a placeholder lies between. With
                // records element, placeholder, element and a child of three elements, the first
                // gets depth 0, the child's 1 to 3 and the last 4. Which child is visited in the
                // gap follows the sorted list.
                while (slot->recordIndex > position && nextChild < canvas.m_ChildCanvases.size())
                {
                    self(*canvas.m_ChildCanvases[nextChild++], self);
                    ++position;
                }
                slot->absoluteDepth = counter++;
            }
            ++position;
        }
        // Children left over have their placeholder after the last element, or have none.
        for (; nextChild < canvas.m_ChildCanvases.size(); ++nextChild)
            self(*canvas.m_ChildCanvases[nextChild], self);
    };
    visit(*root, visit);
}

bool Canvas::UpdateBatches()
{
    // The list is rebuilt before the renderers are synced, so that the sync works on current
    // records, and both come before the batches are read from them.
    const float alpha = GetAlpha();
    RebuildElementList();
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager != nullptr)
        manager->SyncDirtyRenderers(*this);
    if (m_ElementList.batchesDirty)
    {
        // A fully transparent canvas builds from no records, which leaves it nothing to draw.
        const int count = alpha > 0.0f ? static_cast<int>(m_ElementList.records.size()) : 0;
        const CanvasBatchColors colors{alpha, manager != nullptr && manager->IsLinearColorSpace()};
        BuildCanvasBatches(m_ElementList.records.data(), count, m_BatchMeshes, colors);
        m_ElementList.batchesDirty = false;
        MarkBoundsDirtyUp();
    }
    // Checked even when nothing was rebuilt: the answer is whether the canvas has batches to draw,
    // not whether they changed.
    for (const auto& [index, batchMesh] : m_BatchMeshes)
    {
        if (batchMesh.GetBatchCount() > 0)
            return true;
    }
    return false;
}

MinMaxAABB Canvas::GetBounds()
{
    if (!m_BoundsDirty)
        return m_Bounds;
    m_Bounds = EmptyCanvasBounds();
    for (const auto& [index, batchMesh] : m_BatchMeshes)
    {
        AABB box;
        if (!GetBatchMeshBounds(batchMesh, box))
            continue;
        // A batch box is stored as centre and half size: 5 with 2 gives the corners 3 and 7.
        ExtendCanvasBounds(m_Bounds, box.center - box.extents);
        ExtendCanvasBounds(m_Bounds, box.center + box.extents);
    }
    // Children that override sorting are not in this list and do not add to these bounds.
    for (Canvas* child : m_ChildCanvases)
    {
        const MinMaxAABB childBounds = child->GetBounds();
        // An empty box holds no real corners and must not be merged.
        if (IsEmptyCanvasBounds(childBounds))
            continue;
        ExtendCanvasBounds(m_Bounds, childBounds.min);
        ExtendCanvasBounds(m_Bounds, childBounds.max);
    }
    m_BoundsDirty = false;
    return m_Bounds;
}

void Canvas::UpdateRectTransform(bool placeCamera)
{
    RectTransform* rect = RectTransformOf(*this);
    // World-space canvases keep the transform they were given, and nested ones their own rect;
    // only screen-space roots are driven here.
    if (m_RenderMode >= kWorldSpace || m_ParentCanvas != nullptr || rect == nullptr)
        return;
    // With both anchors in the corner, the size delta is the full size and the anchored position
    // an offset from that corner. Values are compared first to avoid needless changes.
    if (rect->GetAnchorMin() != Vector2f(0.0f, 0.0f))
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    if (rect->GetAnchorMax() != Vector2f(0.0f, 0.0f))
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
    if (rect->GetPivot() != Vector2f(0.5f, 0.5f))
        rect->SetPivot(Vector2f(0.5f, 0.5f));

    const int mode = GetRenderMode();
    float width = 0.0f;
    float height = 0.0f;
    float scale = m_ScaleFactor;
    if (mode == kScreenSpaceCamera)
    {
        // Not null: GetRenderMode answers camera mode only when the camera was found.
        Camera& camera = *GetCamera();
        const Rectf pixels = camera.GetCameraRect(true);
        width = pixels.width;
        height = pixels.height;
        float unit = 1.0f;
        if (height != 0.0f && !std::isnan(height))
        {
            // The height the camera sees at the canvas, in world units. Orthographic size 5 gives
            // 10; a field of view of 60 degrees at distance 100 gives 200 * tan(30 degrees), about
            // 115.5. Divided by the pixel height, it is the size of one pixel.
            const float viewHeight =
                camera.GetOrthographic()
                    ? 2.0f * camera.GetOrthographicSize()
                    : 2.0f * m_PlaneDistance * std::tan(camera.GetFov() * 0.5f / 360.0f * 2.0f * kPI);
            unit = viewHeight / height;
        }
        scale = unit * m_ScaleFactor;
    }
    else if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = static_cast<float>(screen->GetWidth());
        height = static_cast<float>(screen->GetHeight());
    }
    // A camera whose view cannot be measured leaves the canvas as it was.
    if (!std::isfinite(scale) || !std::isfinite(width) || !std::isfinite(height))
        return;

    // Size and scale cancel out: 1920 x 1080 at factor 2 gives a canvas of 960 x 540 units scaled
    // by 2, which again covers the screen.
    rect->SetSizeDelta(Vector2f(width / m_ScaleFactor, height / m_ScaleFactor));
    int changes = 0;
    if (rect->GetLocalScale() != Vector3f(scale, scale, scale))
    {
        // Set silently, because the change is reported together with the others in one message
        // below.
        rect->SetLocalScaleWithoutNotification(Vector3f(scale, scale, scale));
        changes |= kScaleChanged;
    }
    if (mode == kScreenSpaceOverlay)
    {
        // The pivot is the centre, so half the screen size puts the canvas exactly over the
        // screen.
        rect->SetAnchoredPosition(Vector2f(0.5f * width, 0.5f * height));
        const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
        if (!SameRotation(rect->GetRotation(), identity))
        {
            rect->SetRotation(identity);
            changes |= kRotationChanged;
        }
    }
    else if (placeCamera)
    {
        changes |= PlaceInFrontOfCamera();
    }
    if (changes != 0)
        rect->SendTransformChanged(static_cast<uint8_t>(changes));
    for (Canvas* child : m_ChildCanvases)
        child->UpdateRectTransform(true);
}

// Only answers what it changed, as a mask; telling the hierarchy is up to the caller.
int Canvas::PlaceInFrontOfCamera()
{
    Camera* camera = GetCamera();
    if (m_ParentCanvas != nullptr || camera == nullptr || GetRenderMode() != kScreenSpaceCamera)
        return 0;
    Transform& transform = *TransformOf(*this);
    Transform& cameraTransform = *camera->GetGameObject().QueryTransform();
    // A camera below the canvas would be carried along by it, and each placement would push both
    // further away.
    if (IsChildOf(cameraTransform, transform))
        return 0;
    if (!std::isfinite(m_PlaneDistance))
        return 0;
    const Quaternionf rotation = cameraTransform.GetRotation();
    // The point at the plane distance along the camera's forward axis: an unrotated camera at (0,
    // 1, -10) with distance 100 gives (0, 1, 90).
    const Vector3f target =
        cameraTransform.GetPosition() + RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f)) * m_PlaneDistance;
    int changes = 0;
    // Unchanged values are neither written nor reported, so a camera at rest causes no transform
    // messages from here.
    if (transform.GetPosition() != target)
    {
        transform.SetPosition(target);
        changes |= kPositionChanged;
    }
    if (!SameRotation(transform.GetRotation(), rotation))
    {
        transform.SetRotation(rotation);
        changes |= kRotationChanged;
    }
    return changes;
}
}  // namespace UI
