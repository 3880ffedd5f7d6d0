// The outline's paths and their stored form.
#include "Runtime/Geometry/Polygon2D.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
const Vector2f kDefaultSquare[] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f),
                                   Vector2f(1.0f, -1.0f)};
}  // namespace

Polygon2D::Polygon2D() { SetPath(0, kDefaultSquare, 4); }

void Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    // Only index 0 of an empty outline grows it; the constructor relies on this, since m_Paths is
    // still empty when it stores the default square.
    if (index == 0 && m_Paths.empty())
        SetPathCount(1);
    // Null points pass only with a count of 0, which empties the path.
    if (index < 0 || index >= GetPathCount() || count < 0 || (points == nullptr && count != 0))
    {
        LogError("Failed setting path. Index is out of bounds.");
        return;
    }
    Path& path = m_Paths[static_cast<size_t>(index)];
    // A container must not be assigned from its own elements, so a path handed its own full range
    // is left alone.
    if (points != path.data() || static_cast<size_t>(count) != path.size())
        path.assign(points, points + count);
}

void Polygon2D::SetPathCount(int count)
{
    if (count < 0)
    {
        LogError("Polygon2D: a path count cannot be negative");
        return;
    }
    // Shrinking drops paths from the end; growing keeps the existing ones.
    m_Paths.resize(static_cast<size_t>(count));
}

void Polygon2D::Translate(const Vector2f& offset)
{
    for (Path& path : m_Paths)
    {
        for (Vector2f& point : path)
            point = point + offset;
    }
}
