// Drawing with whatever state the device holds: meshes (one sub-mesh, all
// of them with a temporary world matrix, or through the dynamic vertex
// buffer) and procedural geometry with its capability checks. Renderers,
// command buffers, the GUI and scripts draw through these.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"

class Mesh;
struct VertexChannelMap;

// Draws the sub-mesh with the streams of the mesh and of the additional mesh
// for the pass's channels, default buffers for the rest. The index is
// clamped to the mesh's sub-meshes; nothing is drawn without streams, index
// data or sub-meshes.
void DrawMeshRaw(const VertexChannelMap& channels, Mesh& mesh, int subMeshIndex, Mesh* additionalStreams = nullptr);

// On devices without buffers of their own (renderer types 0 and 18) the
// mesh's vertices and indices are copied into a chunk of the dynamic vertex
// buffer, when its layout is exactly the single-stream layout of
// `channelMask`; every other case draws sub-mesh 0 through DrawMeshRaw.
void DrawMeshImmediate(const VertexChannelMap& channels, Mesh& mesh, uint32_t channelMask);

// Draws with `world` as the world matrix (and the current camera's view
// matrix when a camera renders), then puts both matrices back. Sub-mesh -1
// draws every sub-mesh; any other index is clamped as in DrawMeshRaw.
void DrawMeshNow(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& world, int subMeshIndex,
                 int transformType);
// The world matrix from a rotation and position, transform type 0.
void DrawMeshNowAt(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMeshIndex);
// Transform type 1: the matrix carries a uniform scale.
void DrawMeshNowUniform(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& world, int subMeshIndex);

// Draws without vertex buffers and counts the draw in the frame statistics.
// Instancing (two or more instances) needs the device's instancing support;
// indirect draws need instancing and compute shaders and a buffer.
void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID arguments, int argumentsOffset);
