// The line renderer's stored form, bounds and draw.
#include "Runtime/Renderers/LineRenderer.h"

#include <algorithm>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LineStripDrawing.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/Transfer.h"

// Stores a line's points and style, keeps its bounds current and hands it over for drawing. Points
// stay in the space they were stored in: UpdateTransformInfo derives both the local and the world
// box from them, and Render converts them to world space in scratch memory at each draw. Loading
// and resetting decide whether the renderer can be drawn at all, which takes two points. The
// widths and colours are transferred as one nested value.
template <class TransferFunction> void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(startWidth, "startWidth", kMetaScriptVisible);
    transfer.Transfer(endWidth, "endWidth", kMetaScriptVisible);
    transfer.Transfer(m_StartColor, "m_StartColor", kMetaScriptVisible);
    transfer.Transfer(m_EndColor, "m_EndColor", kMetaScriptVisible);
}

LineRenderer::LineRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererLine, label, mode)
{
    // A new object has no points yet; AwakeFromLoad or Reset turns drawing on.
    SetRenderable(false);
}

template <class TransferFunction> void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kMetaScriptVisible);
    transfer.Transfer(m_Parameters, "m_Parameters", kMetaScriptVisible);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

IMPLEMENT_OBJECT_TRANSFERS(LineRenderer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(LineRenderer);
// The body of this template is in this source file, so other files that transfer LineParameters
// link against this instantiation.
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(LineParameters);

void LineRenderer::InitializeClass() { RegisterFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace"); }

void LineRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    SetRenderable(m_Positions.size() >= 2);
    if ((awakeMode & 1) == 0)
        SetDirty();
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_UseWorldSpace = true;
    // Two points one unit apart meet the two-point minimum, which is why the renderer can be made
    // renderable without a check.
    m_Positions.assign({Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetRenderable(true);
}

void LineRenderer::UpdateTransformInfo()
{
    Transform* transform = GetRenderingTransform();
    // Must come before the bounds, because the local-space branch below transforms its box by
    // m_WorldMatrix.
    if (m_TransformDirty && transform != nullptr)
        m_TransformType = transform->CalculateLocalToWorldMatrixCached(m_WorldMatrix);
    if (!m_BoundsDirty)
        return;
    MinMaxAABB box = EmptyMinMaxAABB();
    for (const Vector3f& point : m_Positions)
        GrowMinMaxAABB(box, point);
    const AABB bounds = CenterExtentsOf(box);
    if (m_UseWorldSpace)
    {
        m_WorldAABB = bounds;
        // World points need the inverse matrix to give a local box; without a transform the two
        // boxes are the same.
        m_LocalAABB = transform != nullptr ? TransformAABB(bounds, transform->GetWorldToLocalMatrix()) : bounds;
    }
    else
    {
        m_LocalAABB = bounds;
        m_WorldAABB = TransformAABB(bounds, m_WorldMatrix);
    }
}

void LineRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    // Limits the size before the cast, so a huge array cannot turn into a negative count.
    const int count = static_cast<int>(std::min<size_t>(m_Positions.size(), static_cast<size_t>(INT32_MAX)));
    LineScratchPoints scratch(count, GetInstanceID());
    Vector3f* points = scratch.Get();
    // Null covers counts that are too small as well as too large, which keeps the range
    // DrawLineStrip asserts.
    if (points == nullptr)
        return;
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    // DrawLineStrip applies only the camera's matrix, so local points have to be in world space
    // before the call.
    for (int i = 0; i < count; ++i)
        points[i] = m_UseWorldSpace || transform == nullptr
                        ? m_Positions[static_cast<size_t>(i)]
                        : transform->TransformPoint(m_Positions[static_cast<size_t>(i)]);
    // The draw has to grow some box, but this renderer's bounds come from UpdateTransformInfo, so
    // the result is dropped.
    MinMaxAABB unused = EmptyMinMaxAABB();
    DrawLineStrip(m_Parameters, points, count, *this, channels, unused);
}
