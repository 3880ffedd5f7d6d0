// The trail renderer's recording, expiry, bounds and draw.
#include "Runtime/Renderers/TrailRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LineStripDrawing.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// The list links the m_UpdateNode held inside each trail, so a trail has to unlink itself before
// it goes away. It is built on first use.
List<TrailRenderer>& ActiveTrails()
{
    static List<TrailRenderer> trails;
    return trails;
}

// The cast is unchecked; it relies on InitializeClass registering this handler under the trail's
// own class ID.
void HandleTrailTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<TrailRenderer*>(receiver)->TrailTransformChanged();
}

// Compares bits rather than values, so a NaN bound equals itself. With ==, a box holding NaN would
// differ at each draw and be marked dirty each time.
bool SameBits(const MinMaxAABB& a, const MinMaxAABB& b)
{
    const float left[6] = {a.min.x, a.min.y, a.min.z, a.max.x, a.max.y, a.max.z};
    const float right[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    for (int i = 0; i < 6; ++i)
        if (std::bit_cast<uint32_t>(left[i]) != std::bit_cast<uint32_t>(right[i]))
            return false;
    return true;
}

MinMaxAABB Widened(const MinMaxAABB& box, float margin)
{
    const Vector3f m(margin, margin, margin);
    return MinMaxAABB{box.min - m, box.max + m};
}
}  // namespace

template <class TransferFunction> void TrailRenderer::Colors::Transfer(TransferFunction& transfer)
{
    // Order counts as well as the names: a transfer that ignores names, such as
    // BinaryWriteTransfer, stores just the sequence.
    static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(entries[static_cast<size_t>(i)], kNames[i]);
}

TrailRenderer::TrailRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode)
{
    // The table pointer leads into this object's own m_Colors, so parameters copied elsewhere
    // would still read this trail's colours.
    m_Parameters.colorTable = m_Colors.entries.data();
}

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kMetaScriptVisible);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kMetaScriptVisible);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kMetaScriptVisible);
    transfer.Transfer(m_Colors, "m_Colors", kMetaScriptVisible);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    // Loading with autodestruct off forgets that a trail was shown. If autodestruct is switched on
    // later, the trail must again reach two points before its running out destroys the object.
    if constexpr (TransferFunction::kIsReading)
        if (!m_Autodestruct)
            m_Shown = false;
}

IMPLEMENT_OBJECT_TRANSFERS(TrailRenderer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TrailRenderer);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TrailRenderer::Colors);

void TrailRenderer::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTrailTransformChanged,
                                              kMessageIntParameter);
}

void TrailRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Handles both directions: an active object joins the update list, while an inactive one, or a
    // trail without an object, leaves it.
    QueueUpdate(GetGameObjectPtr() != nullptr && GetGameObject().IsActive());
}

void TrailRenderer::Reset()
{
    Super::Reset();
    const ColorRGBA32 white(255, 255, 255, 255);
    // The tail entry is white with zero alpha, so a default trail fades out towards its oldest
    // point.
    m_Colors.entries = {white, white, white, white, ColorRGBA32(255, 255, 255, 0)};
    m_Time = 5.0f;
    // Lets the first update record a point even if the object has not moved.
    m_Moved = true;
    m_MinVertexDistance = 0.1f;
    m_Points.clear();
}

void TrailRenderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    QueueUpdate(false);
}

// Unlinks before the base class tears down, so UpdateTrails cannot reach a half-destroyed trail.
void TrailRenderer::CleanupBeforeDestroy()
{
    QueueUpdate(false);
    Super::CleanupBeforeDestroy();
}

// Can be called repeatedly with the same value: a node already in the list is not added again and
// keeps its place.
void TrailRenderer::QueueUpdate(bool queue)
{
    if (!queue)
        m_UpdateNode.RemoveFromList();
    else if (!m_UpdateNode.IsInList())
        ActiveTrails().push_back(m_UpdateNode);
}

void TrailRenderer::TrailTransformChanged()
{
    OnTransformChanged();
    m_Moved = true;
}

// With NaN or positive infinity the expiry test in UpdateTrail would never be true, and the points
// would pile up without end; 0 avoids that.
float TrailRenderer::Lifetime()
{
    if (std::isfinite(m_Time))
        return m_Time;
    if (!m_ReportedLifetime)
    {
        m_ReportedLifetime = true;
        LogError("A trail's lifetime is not a finite number: its points expire at once", 0, GetInstanceID());
    }
    return 0.0f;
}

void TrailRenderer::UpdateTrail(float now)
{
    const float lifetime = Lifetime();
    // Points are newest first, so the oldest is at the back and the loop can stop at the first one
    // still alive. With a lifetime of 5, a point recorded at 10 survives at 15 and goes just
    // after.
    while (!m_Points.empty() && now > m_Points.back().time + lifetime)
        m_Points.pop_back();
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (m_Moved && transform != nullptr)
    {
        const Vector3f position = transform->GetPosition();
        const float minDistance = m_MinVertexDistance;
        // Distance is measured from the last recorded point, not the last update, so slow movement
        // adds up until it passes the threshold. After expiry has emptied the list, the current
        // position is recorded whatever the distance; that also guarantees the front() calls below
        // a point.
        if (m_Points.empty() || SqrMagnitude(position - m_Points.front().position) > minDistance * minDistance)
            m_Points.push_front(RecordedPoint{position, now});
        const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
        const MinMaxAABB newest = Widened(MinMaxAABB{m_Points.front().position, m_Points.front().position}, half);
        // Bounds only grow here, by half the larger width around the newest point; Render replaces
        // them with the box actually drawn, which lets them shrink.
        GrowMinMaxAABB(m_StoredBounds, newest.min);
        GrowMinMaxAABB(m_StoredBounds, newest.max);
        SetDirty();
    }
    // One point makes no strip. Needing m_Shown keeps a trail that has just started, with one
    // point or none, from destroying its object.
    if (m_Points.size() > 1)
        m_Shown = true;
    else if (m_Autodestruct && m_Shown && IsWorldPlaying())
    {
        // Already due, so the next delayed-call pass runs it.
        if (const auto destroy = GetCameraServices().destroyObjectDelayed)
            destroy(GetGameObjectPtr(), -100.0f);
    }
    m_Moved = false;
}

void TrailRenderer::UpdateTrails()
{
    const float now = static_cast<float>(ReadDelayedCallClocks().activeTime);
    for (ListNode<TrailRenderer>* node = ActiveTrails().begin(); node != ActiveTrails().end();)
    {
        TrailRenderer* trail = node->GetOwner();
        // The next node is fetched before the update, so a trail that unlinks itself during its
        // update does not break the walk.
        node = node->GetNext();
        trail->UpdateTrail(now);
    }
}

// Recorded points are world positions, so the stored bounds are already the world box. The local
// box is derived from it by undoing position and rotation but not scale.
void TrailRenderer::UpdateTransformInfo()
{
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr)
    {
        m_TransformType = transform->CalculateLocalToWorldMatrixCached(m_WorldMatrix);
        m_WorldAABB = CenterExtentsOf(m_StoredBounds);
        m_LocalAABB =
            InverseTransformAABBByPositionRotation(m_WorldAABB, transform->GetPosition(), transform->GetRotation());
        return;
    }
    m_WorldAABB = m_LocalAABB = CenterExtentsOf(m_StoredBounds);
}

void TrailRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    const int count = static_cast<int>(std::min<size_t>(m_Points.size(), static_cast<size_t>(INT32_MAX)));
    LineScratchPoints scratch(count, GetInstanceID());
    Vector3f* points = scratch.Get();
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (points == nullptr || transform == nullptr)
        return;
    // Copied newest first, so the strip runs from head to tail. The live position below replaces
    // the newest recorded point instead of adding one, which keeps the count valid.
    for (int i = 0; i < count; ++i)
        points[i] = m_Points[static_cast<size_t>(i)].position;
    // The head of the drawn trail always sits on the object.
    points[0] = transform->GetPosition();
    m_Parameters.colorTable = m_Colors.entries.data();
    MinMaxAABB drawn = EmptyMinMaxAABB();
    if (!DrawLineStrip(m_Parameters, points, count, *this, channels, drawn))
        return;
    const MinMaxAABB bounds = Widened(drawn, std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f);
    // An unchanged box is not stored again, so a trail at rest is not marked dirty by every draw.
    if (!SameBits(bounds, m_StoredBounds))
    {
        m_StoredBounds = bounds;
        SetDirty();
    }
}
