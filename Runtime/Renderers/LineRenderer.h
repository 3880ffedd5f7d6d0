// LineRenderer: draws a polyline through its points as a ribbon facing the
// camera, rebuilt into the device's dynamic vertex buffer at every draw.
// The points are world positions or positions in the object's own space.
#pragma once

#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Renderers/LineBuilder.h"
#include "Runtime/Renderers/Renderer.h"

class LineRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(LineRenderer, Renderer, 120, false)
public:
    using Positions = std::vector<Vector3f, stl_allocator<Vector3f, kMemRendererId>>;

    LineRenderer(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    const Positions& GetPositions() const { return m_Positions; }
    const LineParameters& GetParameters() const { return m_Parameters; }

    // Registers the old name of the space flag.
    static void InitializeClass();

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    Positions m_Positions;
};
