// A stand-in for the 3D physics module that records the collision-mesh
// calls it receives and answers cooks from a queue of results.
#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Tests/Support/PhysicsStandIn.h"

// Logs each call in order and hands out mesh pointers that stand for cooked shapes without being
// any. Cooks and creations from baked data draw from the same queue of results, then from a ring
// of placeholder addresses. A release is only logged, so a test matches it to its creation by
// comparing pointers.
class RecordingPhysics final : public PhysicsStandIn
{
public:
    enum class CallKind
    {
        kCook,
        kReleaseTriangle,
        kReleaseConvex,
        kCreateFromBaked,
    };

    struct Call
    {
        CallKind kind;
        Mesh* mesh;
        bool convex;
        bool identityMatrix;
        int scaleFlags;
        PhysicsKitMesh* kitMesh;
    };

    // The next cooks answer these, in order; afterwards each answers a new address.
    std::deque<PhysicsKitMesh*> cookResults;
    std::vector<Call> calls;
    // The bytes of each creation from baked data.
    std::vector<std::vector<uint8_t>> bakedBytes;

    PhysicsKitMesh* CreateKitMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags) override
    {
        PhysicsKitMesh* result = NextCookResult();
        Matrix4x4f identity;
        identity.SetIdentity();
        // An exact comparison of all 16 elements, so a matrix off by rounding alone is not
        // recorded as identity.
        const bool isIdentity = std::equal(scaleMatrix.m_Data, scaleMatrix.m_Data + 16, identity.m_Data);
        calls.push_back({CallKind::kCook, &mesh, convex, isIdentity, scaleFlags, result});
        return result;
    }

    void ReleaseTriangleMesh(PhysicsKitMesh* mesh) override
    {
        calls.push_back({CallKind::kReleaseTriangle, nullptr, false, false, 0, mesh});
    }

    void ReleaseConvexMesh(PhysicsKitMesh* mesh) override
    {
        calls.push_back({CallKind::kReleaseConvex, nullptr, true, false, 0, mesh});
    }
    PhysicsKitMesh* CreateKitMeshFromBytes(bool convex, const void* data, size_t size) override
    {
        PhysicsKitMesh* result = NextCookResult();
        calls.push_back({CallKind::kCreateFromBaked, nullptr, convex, false, 0, result});
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, so they can be read after the caller's buffer is gone. Entry n
        // belongs to the nth kCreateFromBaked call, not to calls[n].
        bakedBytes.emplace_back(bytes, bytes + size);
        return result;
    }

    size_t CountCalls(CallKind kind) const
    {
        size_t count = 0;
        for (const Call& call : calls)
            count += call.kind == kind ? 1 : 0;
        return count;
    }

private:
    PhysicsKitMesh* NextCookResult()
    {
        if (!cookResults.empty())
        {
            // A queued null is returned as it is, which lets a test play a failed cook.
            PhysicsKitMesh* result = cookResults.front();
            cookResults.pop_front();
            return result;
        }
        // The pointer only serves as an identity and must not be dereferenced. Addresses repeat
        // after kShapeCount results from here; queued results do not advance the ring.
        return reinterpret_cast<PhysicsKitMesh*>(&m_Shapes[m_NextShape++ % kShapeCount]);
    }

    static constexpr int kShapeCount = 16;
    char m_Shapes[kShapeCount] = {};
    int m_NextShape = 0;
};
