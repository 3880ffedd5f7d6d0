// The stored fields of a line and a trail renderer under the names a file
// gives them, without the renderer base's: read into a renderer through the
// converting read, as a scene load does, or written as a layout whose type
// tree differs from the class's.
#pragma once

#include <vector>

#include "Runtime/Renderers/LineBuilder.h"
#include "Runtime/Renderers/TrailRenderer.h"

struct StoredLine
{
    std::vector<Vector3f> positions;
    bool worldSpace = true;
    // "m_WorldSpace" for the older layout.
    const char* spaceName = "m_UseWorldSpace";
    LineParameters parameters = {};
    static const char* GetTypeString() { return "LineRenderer"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(positions, "m_Positions");
        transfer.Transfer(parameters, "m_Parameters");
        transfer.Transfer(worldSpace, spaceName);
    }
};

struct StoredTrail
{
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    TrailRenderer::Colors colors{{ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                  ColorRGBA32(0, 0, 255, 255), ColorRGBA32(0, 0, 0, 0),
                                  ColorRGBA32(255, 255, 255, 255)}};
    float minVertexDistance = 0.1f;
    bool autodestruct = false;
    static const char* GetTypeString() { return "TrailRenderer"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "m_Time");
        transfer.Transfer(startWidth, "m_StartWidth");
        transfer.Transfer(endWidth, "m_EndWidth");
        transfer.Transfer(colors, "m_Colors");
        transfer.Transfer(minVertexDistance, "m_MinVertexDistance");
        transfer.Transfer(autodestruct, "m_Autodestruct");
    }
};
