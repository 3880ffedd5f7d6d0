// Collider2D: the base of the 2D colliders, each a static body with one
// fixture in the 2D physics scene's Box2D world that follows the game
// object's transform (x and y, the rotation about z), the transform's z being
// its depth for depth-filtered queries.
#pragma once

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class b2Body;
class b2Shape;
class Rigidbody2D;

class Collider2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Collider2D, Behaviour, 53, true)
public:
    Collider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Collider2D() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    // Leaves the 2D scene and its world on the main thread, since the
    // destructor may run on the deletion thread.
    void CleanupBeforeDestroy() override;
    // Queries see a collider while it is enabled on an active game object;
    // the scene checks that itself, so joining a manager has nothing to do.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset);
    // The rigid body on this game object or the nearest ancestor; null when none.
    Rigidbody2D* GetAttachedRigidbody() const;
    // The transform's z, the depth that depth-filtered queries compare.
    float GetDepth() const { return m_Depth; }
    // Enabled, on an active game object, with a fixture.
    bool TakesPartInQueries() const;
    bool ContainsPoint(const Vector2f& point) const;

    void SetShapeOutOfDate() { m_OutOfDate = true; }
    // Renews the body's pose and fixture when marked.
    void SyncWithTransform();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // Adds the fixture's shape, in the body's frame, to the body: scale is
    // the transform's lossy x and y scale. Shapes too small for the world
    // add nothing.
    virtual void CreateShape(b2Body& body, const Vector2f& offset, const Vector2f& scale) const = 0;

private:
    void DestroyBody();

    Vector2f m_Offset{0.0f, 0.0f};
    b2Body* m_Body = nullptr;
    float m_Depth = 0.0f;
    bool m_OutOfDate = true;
};
