// IPhysics: what the rest of the engine asks of the 3D physics module, which
// installs itself with SetIPhysics: the collision-mesh operations that meshes
// use and the collision messages' conversion.
#pragma once

#include <cstddef>
#include <cstdint>

class Mesh;
struct Matrix4x4f;

// A cooked triangle or convex mesh of the physics kit, opaque to the engine.
struct PhysicsKitMesh;
// The module's record of one collision, as the collision messages carry it.
struct Collision;

namespace ostrac
{
class Object;
template <class T>
class Ref;
}  // namespace ostrac

class IPhysics
{
public:
    // Cooks the mesh (a convex hull when convex is set) and creates the kit's
    // mesh from it; null when cooking fails.
    virtual PhysicsKitMesh* CreateKitMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags) = 0;
    virtual void ReleaseTriangleMesh(PhysicsKitMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(PhysicsKitMesh* mesh) = 0;
    // Kinds of baked collision data.
    static constexpr int kBakedTriangleMesh = 0;
    static constexpr int kBakedConvexMesh = 1;
    // The kit's mesh made from cooked bytes stored with a mesh; null when
    // the bytes do not make one. The caller keeps the handle.
    virtual PhysicsKitMesh* CreateKitMeshFromBakedData(int kind, const uint8_t* bytes, size_t byteCount) = 0;
    // The scripts' Collision object for the record; null when it cannot be made.
    virtual ostrac::Ref<ostrac::Object> ConvertContactToMono(Collision* collision) = 0;

protected:
    ~IPhysics() = default;
};
