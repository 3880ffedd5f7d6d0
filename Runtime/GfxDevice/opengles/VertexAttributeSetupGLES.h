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

// Binds the attribute arrays for a draw. A channel whose stream index equals
// `streamCount` is missing: with a non-zero `defaultVertexCount` it reads
// the device's constant-colour stream of that many vertices instead.
void SetupVertexAttributes(GfxDevice& device, GLDispatchGLES& dispatch, const VertexChannelMap& channels,
                           const VertexChannelsLayout& layout, const VertexStreamSource* streams, int streamCount,
                           int defaultVertexCount);
