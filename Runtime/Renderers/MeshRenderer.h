// MeshRenderer: the renderer of a mesh filter's mesh, holding beside the
// renderer's references the one the unused-asset walk also follows: the
// additional vertex streams.
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, 23, false)
public:
    MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetAdditionalVertexStreamsInstanceID() const { return m_AdditionalVertexStreams.GetInstanceID(); }
    void SetAdditionalVertexStreams(int32_t instanceID) { m_AdditionalVertexStreams.SetInstanceID(instanceID); }

private:
    PPtr<Mesh> m_AdditionalVertexStreams;
};
