// The 2D box's polygon and stored values.
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/box2d.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

// Keeps a size and, with the base class's offset, turns it into a four-cornered polygon on the
// body that the base class picks. Values come from loading, SetSize or the renderer's bounds.
// SetSize asks the base for a rebuild, which destroys the old fixtures and calls CreateShapes,
// while loading and SmartReset only store. Version 1 data held the offset here as m_Center, so
// Transfer reads it and writes it to the base without a rebuild.
template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER_WITH_FLAGS(m_Size, kMetaCompoundMathType);
    if (transfer.IsVersionOlderThan(2))
    {
        Vector2f offset = GetOffset();
        transfer.Transfer(offset, "m_Center", kMetaCompoundMathType);
        SetOffsetValue(offset);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(BoxCollider2D)

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
}

// A non-finite component resets both to 1; otherwise each is raised on its own, so (-2, 3) becomes
// (0.0001, 3).
void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!Physics2DLimits::IsFinite(m_Size.x, m_Size.y))
    {
        m_Size = Vector2f(1.0f, 1.0f);
        return;
    }
    m_Size.x = m_Size.x > kSmallestSize ? m_Size.x : kSmallestSize;
    m_Size.y = m_Size.y > kSmallestSize ? m_Size.y : kSmallestSize;
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (!Physics2DLimits::IsFinite(size.x, size.y))
    {
        LogError("BoxCollider2D: the size must be finite", 0, GetInstanceID());
        return;
    }
    m_Size = size;
    RecreateShapes(true, nullptr);
}

void BoxCollider2D::CreateShapes(const Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy())
        return;
    const BodyMatrix placement = ComputeBodyMatrix(excluded);
    const Vector2f& o = GetOffset();
    const Vector2f h = m_Size * 0.5f;
    // The offset is applied before the matrix, so it is scaled and turned with the collider. Size
    // (2, 1) with offset (1, 0) spans x 0 to 2 and y -0.5 to 0.5 before placement.
    const Vector2f corners[4] = {ToBody(placement.matrix, Vector2f(o.x - h.x, o.y - h.y)),
                                 ToBody(placement.matrix, Vector2f(o.x + h.x, o.y - h.y)),
                                 ToBody(placement.matrix, Vector2f(o.x + h.x, o.y + h.y)),
                                 ToBody(placement.matrix, Vector2f(o.x - h.x, o.y + h.y))};
    // Degenerate or non-finite corners make no fixture.
    if (!IsValidConvexPolygon(corners, 4))
        return;
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape box;
    box.Set(points, 4);
    // Replaces the skin radius that the library's polygon constructor sets.
    box.m_radius = GetShapeRadius();
    const b2Shape* shapes[] = {&box};
    // The library clones a shape when it makes a fixture, so the local polygon may go out of scope
    // afterwards.
    AddFixtures(placement, shapes, 1);
}

void BoxCollider2D::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (!CalculateRendererLocalBounds(GetGameObject(), bounds))
        return;
    // Extents are half sizes: (0.5, 1) gives a size of (1, 2).
    m_Size = Vector2f(2.0f * bounds.extents.x, 2.0f * bounds.extents.y);
    SetOffsetValue(Vector2f(bounds.center.x, bounds.center.y));
}
