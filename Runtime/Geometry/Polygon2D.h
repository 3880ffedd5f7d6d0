// Polygon2D: an outline of one or more closed paths of points (outer
// outlines and holes), as 2D polygon colliders store it. A new one holds
// the square (-1, -1), (-1, 1), (1, 1), (1, -1).
#pragma once

#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector2.h"

class Sprite;

class Polygon2D
{
public:
    using Path = DynamicArray<Vector2f>;

    Polygon2D();

    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[static_cast<size_t>(index)]; }
    // Replaces path index with a copy of the points (the path's own points
    // leave it as it is); index 0 of an empty outline first makes one path.
    // Any other index out of range is logged and changes nothing.
    void SetPath(int index, const Vector2f* points, int count);
    // New paths are empty; a negative count is logged and changes nothing.
    void SetPathCount(int count);
    // Adds the offset to every point of every path.
    void Translate(const Vector2f& offset);
    // The sprite's outline, traced with the three outline parameters of
    // Sprite::GenerateOutline, in place of every path, moved by the offset;
    // no paths when the sprite has no outline. Defined beside the outline
    // generator in Runtime/Textures, which builds on this library.
    void GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, int alphaThreshold, int holeFlags,
                            float detail);

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    std::vector<Path> m_Paths;
};
