// MeshFilter: the component holding the mesh reference of its game object.
// It pushes the mesh into the game object's mesh renderer (and tells the
// mesh watcher, which libraries above this one set) whenever the pairing may
// have changed: on load, when the mesh is set, and when a component is added
// later.
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class MeshFilter : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Moxel::Component, 33, false)
public:
    // Told the game object and the mesh at every push, so that a component
    // of a higher library follows the filter's mesh; null tells nothing.
    using MeshWatcher = void (*)(Moxel::GameObject& gameObject, int32_t meshInstanceID);
    static void SetMeshWatcher(MeshWatcher watcher);

    MeshFilter(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;

    // The reference as stored.
    int32_t GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    // Stores the reference and pushes it into the game object's
    // MeshRenderer (exactly that class) and the mesh watcher.
    void SetSharedMesh(int32_t instanceID);
    // The filter's own copy of its mesh (the mesh itself when the filter
    // already owns it; a new empty mesh when there is none), which becomes
    // the filter's mesh.
    Mesh* GetInstantiatedMesh();
    // Pushes the reference where it differs; nothing without a game object.
    void AssignMeshToRenderer();

    // The "OnDidAddComponent" handler.
    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
};
