// MeshCollisionShapes: the physics shapes cooked from a mesh, shared by every
// mesh collider that uses the mesh unscaled. Each shape is cooked on first
// request (or on the loading thread when the mesh's usage flags ask for it)
// and released with the mesh. Once the mesh's geometry changes after a shape
// was cooked, the record stays marked changed and colliders cook their own.
// Without a physics module nothing is cooked and nothing released.
#pragma once

class Mesh;
struct PhysicsKitMesh;

class MeshCollisionShapes
{
public:
    void Init();

    // The kept shape, cooked now when there is none; a failed cook (null)
    // is tried again on the next request.
    PhysicsKitMesh* GetTriangleShape(Mesh& mesh);
    PhysicsKitMesh* GetConvexShape(Mesh& mesh);

    // Loading thread: cooks the missing shapes the mesh's usage flags ask for.
    void PrepareOnLoadingThread(Mesh& mesh);

    // Takes the shapes made from the baked bytes stored with the mesh,
    // releasing the kept ones they replace; a null one keeps its kind as it is.
    void AdoptBakedShapes(PhysicsKitMesh* convex, PhysicsKitMesh* triangle);

    // Sets changed when either shape exists.
    void MarkChanged();
    bool IsChanged() const { return m_Changed; }

    void Release();

private:
    PhysicsKitMesh* m_ConvexShape = nullptr;
    PhysicsKitMesh* m_TriangleShape = nullptr;
    bool m_Changed = false;
};
