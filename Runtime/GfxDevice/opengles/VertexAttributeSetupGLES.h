// The engine's fixed vertex-attribute scheme as draws use it: which GL
// location each program input component reads, and the attribute arrays of
// one draw set up from a layout, its streams and the channel assignment.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDevice;
class GLDispatchGLES;

// Program input components: 0 position, 1 colour, 2 normal, 3 the
// unspecified texture coordinate, 4 to 11 texture coordinates 0 to 7, 12 to
// 27 generic attributes 0 to 15.
enum VertexComponent : int
{
    kVertexCompVertex = 0,
    kVertexCompColor = 1,
    kVertexCompNormal = 2,
    kVertexCompTexCoord = 3,
    kVertexCompTexCoord0 = 4,
    kVertexCompAttrib0 = 12,
    kVertexCompCount = 28,
};

// The GL location of a component; -1 for the unspecified texture coordinate.
int GetVertexComponentLocation(int component);

// Binds the attribute arrays for a draw. A channel whose stream index equals
// `streamCount` is missing: with a non-zero `defaultVertexCount` it reads
// the device's constant-colour stream of that many vertices instead.
void SetupVertexAttributes(GfxDevice& device, GLDispatchGLES& dispatch, const VertexChannelMap& channels,
                           const VertexChannelsLayout& layout, const VertexStreamSource* streams, int streamCount,
                           int defaultVertexCount);
