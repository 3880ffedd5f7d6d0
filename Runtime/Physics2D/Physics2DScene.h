// Physics2DScene: the Box2D world in which the 2D colliders live, and the ray
// query against it, used on the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Physics2D/RaycastHit2D.h"

struct Ray;
class b2Body;
class b2World;
class Collider2D;

// A 2D ray query as scripts give it: the direction need not be normalised,
// the distance and depth limits may be infinite and the limits reversed.
struct RaycastQuery2D
{
    Vector2f origin;
    Vector2f direction;
    float distance;
    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};

class Physics2DScene
{
public:
    // How far an infinite query reaches, in units.
    static constexpr float kInfiniteRayDistance = 100000.0f;

    Physics2DScene();
    ~Physics2DScene();
    Physics2DScene(const Physics2DScene&) = delete;
    Physics2DScene& operator=(const Physics2DScene&) = delete;

    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    b2World& GetWorld() { return *m_World; }

    // Whether queries report the colliders that contain their start first
    // (a 2D physics settings flag).
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    void SetQueriesStartInColliders(bool start) { m_QueriesStartInColliders = start; }

    // Every hit, sorted by fraction, at most maxHits of them (0: no limit).
    // With an infinite distance the fractions read as distances along the
    // unit direction.
    void Raycast(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits, size_t maxHits = 0);
    // A 3D ray (a camera's) against the 2D world: its x-y projection is cast
    // and the z it covers over the distance is the depth range. The closest
    // hit only.
    bool GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit);

    void SyncColliders();

private:
    void CollectStartingInColliders(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits);
    void CastSegment(const RaycastQuery2D& query, const Vector2f& end, std::vector<RaycastHit2D>& hits);

    std::unique_ptr<b2World> m_World;
    std::vector<Collider2D*> m_Colliders;
    bool m_QueriesStartInColliders = true;
};

// The scene of the running game; made on first use.
Physics2DScene& GetPhysics2DScene();
// Null once the scene is gone at exit, so late destructors leave it alone.
Physics2DScene* GetPhysics2DScenePtr();
