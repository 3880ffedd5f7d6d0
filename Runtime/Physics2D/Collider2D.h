// Collider2D: the base of the 2D colliders. It chooses the body its fixtures
// go on (its own rigid body's, the nearest ancestor's, else the world's
// ground body), bakes its transform relative to that body into the shape
// classes' vertices, makes the fixtures with its material and trigger flag,
// and keeps them in step with transform, layer and enable changes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Rigidbody2D;

class Collider2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Collider2D, Behaviour, 53, true)
public:
    // Friction and restitution without a material anywhere.
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultRestitution = 0.0f;
    // The skin radius of polygons and chains when no settings are loaded.
    static constexpr float kDefaultShapeRadius = 0.01f;

    // The body the fixtures go on and the collider-to-body matrix: a point p
    // of the collider (offset included) lands at the x and y of matrix · p.
    struct BodyMatrix
    {
        b2Body* body;
        Matrix4x4f matrix;
    };

    Collider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Collider2D() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;
    // Leaves the world on the main thread, since the destructor may run on
    // the deletion thread.
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector2f& GetOffset() const { return m_Offset; }
    // A non-finite offset is refused with a logged error.
    void SetOffset(const Vector2f& offset);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    // Hands the collider's contacts to the effector on its game object, or
    // takes them back; the filter looks at its contacts again.
    void SetUsedByEffector(bool used);
    // The library's filter runs again for the fixtures' contacts and pairs.
    void Refilter();
    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(PPtr<PhysicsMaterial2D> material);

    // Destroys the fixtures (their contacts kept suspended when keepContacts)
    // and, on an active game object with the collider enabled, builds them
    // again; the excluded rigid body is passed over when choosing the body.
    void RecreateShapes(bool keepContacts, const Rigidbody2D* excluded);
    void DestroyShapes(bool keepContacts);
    // The world goes away with the fixtures in it.
    void ForgetFixtures();
    // The library destroyed the fixture with its body.
    void ForgetFixture(const b2Fixture& fixture);
    BodyMatrix ComputeBodyMatrix(const Rigidbody2D* excluded) const;

    // The rigid body whose body holds the fixtures; null on the ground body
    // or without fixtures.
    Rigidbody2D* GetRigidbody() const;
    Rigidbody2D* GetAttachedRigidbody() const { return GetRigidbody(); }
    b2Body* GetBody() const;
    int GetFixtureCount() const { return static_cast<int>(m_Fixtures.size()); }
    b2Fixture* GetFixture(int index) const { return m_Fixtures[static_cast<size_t>(index)]; }
    const Matrix4x4f& GetBodyMatrix() const { return m_BodyMatrix; }

    // Whether the library's polygon construction accepts the points.
    static bool IsValidConvexPolygon(const Vector2f* points, int count);
    bool OverlapPoint(const Vector2f& point) const;
    bool ContainsPoint(const Vector2f& point) const { return OverlapPoint(point); }
    // The transform's z, the depth that depth-filtered queries compare.
    float GetDepth() const;
    // Enabled, on an active game object, with fixtures.
    bool TakesPartInQueries() const;

    void TransformChanged(int mask);
    void LayerChanged();

protected:
    // Builds the shapes of the collider and hands them to AddFixtures.
    virtual void CreateShapes(const Rigidbody2D* excluded) = 0;
    // One fixture per shape (in order) on the body, with the collider's
    // material, trigger flag and the world's restitution threshold.
    void AddFixtures(const BodyMatrix& placement, const b2Shape* const* shapes, int shapeCount);
    // The stored offset without a rebuild, for the older layouts' reads.
    void SetOffsetValue(const Vector2f& offset) { m_Offset = offset; }
    // A collider point in the body's frame.
    static Vector2f ToBody(const Matrix4x4f& matrix, const Vector2f& point)
    {
        const Vector3f placed = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        return Vector2f(placed.x, placed.y);
    }
    // The radius polygons and chains keep around their vertices.
    static float GetShapeRadius();
    bool IsActiveInHierarchy() const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    bool m_UsedByEffector = false;
    Vector2f m_Offset{0.0f, 0.0f};
    std::vector<b2Fixture*> m_Fixtures;
    Matrix4x4f m_BodyMatrix = Matrix4x4f().SetIdentity();
    Vector3f m_BodyScale{1.0f, 1.0f, 1.0f};
};
