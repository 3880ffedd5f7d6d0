// The vertex writers of dynamic batching: meshes transformed into the batch
// layout (position, normal, the other attributes copied, tangent) and sprite
// vertices expanded into the sprite layout with a constant colour. Each
// takes the vector kernels for the layouts they cover and the portable
// forms for the rest.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"

// The normal matrix is the inverse transpose of the 3x3 part instead of the
// part itself (the portable path only).
constexpr uint32_t kTransformVerticesInverseTranspose = 0x10;

// Writes `count` vertices of `source` (`sourceStride` apart, the position
// first): position by `matrix`; the normal at `normalOffset` (or -1) by the
// normal matrix; `extraSize` bytes from `extraSource` (`extraStride` apart;
// none with extraSize 0) copied whole; the tangent at `tangentOffset` (or
// -1), xyz by the 3x3 part and w kept; packed in that order into `output`.
void TransformVertices(uint8_t* output, const Matrix4x4f& matrix, int count, const uint8_t* source, int normalOffset,
                       int tangentOffset, int sourceStride, const uint8_t* extraSource, int extraSize, int extraStride,
                       uint32_t flags);
// The same through plain per-vertex code, for every layout.
void TransformVerticesPortable(uint8_t* output, const Matrix4x4f& matrix, int count, const uint8_t* source,
                               int normalOffset, int tangentOffset, int sourceStride, const uint8_t* extraSource,
                               int extraSize, int extraStride, uint32_t flags);

// The bytes per vertex WriteSpriteVertices writes.
int SpriteVertexStride(bool withNormal, bool withTangent);
// Expands `sourceBytes` bytes of 20-byte sprite vertices (position, UV) into
// position by `matrix`, [normal: the matrix's negated z axis,] `color`, UV[,
// tangent: the matrix's x axis with w -1]. A tangent is written whenever it
// is asked for, with or without the normal.
void WriteSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes, const uint8_t* source,
                         uint32_t color, bool withNormal, bool withTangent);
