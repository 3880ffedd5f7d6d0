// Fuzz target: a polygon collider's decomposition of raw point lists. The
// input's bytes are floats (NaN, huge and crossing points included) that
// the selector splits into one to four paths; the outline is set on a
// collider in a live 2D world, which places and decomposes it. Whatever
// the points, every piece is a valid convex polygon of at most the
// library's vertex count with finite vertices, and a point query over the
// outline's area runs.
#include <cmath>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DObjectModel.h"

namespace
{
constexpr int kMostPaths = 4;

Moxel::GameObject* MakePolygonDecomposeActiveGameObject()
{
    auto* gameObject = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject->Reset();
    gameObject->AwakeFromLoad(4);
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
    gameObject->Activate();
    return gameObject;
}

void CheckPiece(const b2Fixture& fixture)
{
    const auto& piece = static_cast<const b2PolygonShape&>(*fixture.GetShape());
    FuzzCheck(piece.m_count >= 3 && piece.m_count <= b2_maxPolygonVertices);
    for (int32 i = 0; i < piece.m_count; ++i)
    {
        FuzzCheck(std::isfinite(piece.m_vertices[i].x) && std::isfinite(piece.m_vertices[i].y));
        const b2Vec2 edge = piece.m_vertices[(i + 1) % piece.m_count] - piece.m_vertices[i];
        const b2Vec2 next = piece.m_vertices[(i + 2) % piece.m_count] - piece.m_vertices[(i + 1) % piece.m_count];
        FuzzCheck(b2Cross(edge, next) >= 0.0f);
    }
}
}  // namespace

void FuzzSetUp() { StartObjectModelWith2DPhysics(); }

void FuzzOneInput(const FuzzInput& input)
{
    const size_t pointCount = input.size / sizeof(Vector2f);
    const int pathCount = 1 + input.selector % kMostPaths;
    Polygon2D outline;
    outline.SetPathCount(pathCount);
    const size_t perPath = pointCount / static_cast<size_t>(pathCount);
    std::vector<Vector2f> points(pointCount);
    for (size_t i = 0; i < pointCount; ++i)
        points[i] = FuzzRead<Vector2f>(input.bytes + i * sizeof(Vector2f));
    for (int path = 0; path < pathCount; ++path)
        outline.SetPath(path, points.data() + static_cast<size_t>(path) * perPath, static_cast<int>(perPath));

    Moxel::GameObject* holder = MakePolygonDecomposeActiveGameObject();
    auto& polygon =
        *static_cast<PolygonCollider2D*>(AddComponentToGameObject(*holder, PolygonCollider2D::kClassID, nullptr));
    polygon.SetPolygon(outline);
    for (int i = 0; i < polygon.GetFixtureCount(); ++i)
        CheckPiece(*polygon.GetFixture(i));
    if (pointCount > 0)
    {
        DynamicArray<Collider2D*> found(kMemTempAllocId);
        PhysicsQuery2D::OverlapPointAll(points[0], 0xFFFFFFFFu, found, -INFINITY, INFINITY);
    }
    DestroyObjectWithChecks(holder, false);
}
