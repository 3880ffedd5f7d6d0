// MoxelEngine.CanvasRenderer: hands a UI graphic's vertices, colour,
// material and mask flag to the engine. An element of more than 65535
// vertices is not sent: the UI meshes index with 16 bits.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color.h"
#include "Managed/Engine/Component.h"
#include "Managed/Engine/UIVertex.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
class Material;
class Texture;

class CanvasRenderer : public Component
{
public:
    static constexpr int32_t kMaxVertices = 65535;

    void SetColor(Color color);
    Color GetColor() const;
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);

    // More than kMaxVertices: a warning, the caller's list emptied, and the
    // element gets no vertices.
    void SetVertices(ostrac::List<UIVertex>* vertices);
    // The first `size` vertices, at most the array's length. More than
    // kMaxVertices: a warning and none; a negative size is refused (logged)
    // and the element keeps what it had.
    void SetVertices(const ostrac::Array<UIVertex>& vertices, int32_t size);
    void Clear();
    // The element's depth in its canvas; -1 outside one.
    int32_t absoluteDepth() const;
};
}  // namespace MoxelEngine
