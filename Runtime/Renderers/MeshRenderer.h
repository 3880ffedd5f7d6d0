// MeshRenderer: the renderer of a mesh filter's mesh, holding the references
// the unused-asset walk follows (the materials, the light-probe anchor and
// the additional vertex streams).
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, 23, false)
public:
    MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetProbeAnchorInstanceID() const { return m_ProbeAnchor.GetInstanceID(); }
    void SetProbeAnchor(int32_t instanceID) { m_ProbeAnchor.SetInstanceID(instanceID); }
    int32_t GetAdditionalVertexStreamsInstanceID() const { return m_AdditionalVertexStreams.GetInstanceID(); }
    void SetAdditionalVertexStreams(int32_t instanceID) { m_AdditionalVertexStreams.SetInstanceID(instanceID); }

private:
    PPtr<Transform> m_ProbeAnchor;
    PPtr<Mesh> m_AdditionalVertexStreams;
};
