// A sprite's outline: its texture rectangle cut out of the texture's 32-bit
// pixels, traced, and mapped to world units around its pivot.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/OutlineExport.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Geometry/SpriteOutlineTracer.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Turns a sprite's rectangle of texture pixels into polygon paths and, on request, a triangle
// mesh, bounds and a UV transform. GenerateSpriteOutline resolves the texture, gets whole-pixel
// bounds from CalculateSpritePixelRect, copies that crop out of the full level 0 and hands it to
// the tracer. The tracer works in crop pixels, and one shared conversion takes its results to
// units, so paths, mesh and bounds line up. The early returns all come before the first output is
// written, leaving the caller's objects as they were.
constexpr size_t kPixelBufferAlignment = 16;
constexpr int kMaximumOutlineDilation = 32;
constexpr float kOutlineOffset = 1.0f;

// A labelled pixel buffer that may fail to allocate.
class OutlinePixelBuffer
{
public:
    // Running out of memory leaves Get() null instead of stopping the program, so test it before
    // use.
    explicit OutlinePixelBuffer(size_t pixelCount)
        : m_Pixels(static_cast<ColorRGBA32*>(LabelAlloc(pixelCount * sizeof(ColorRGBA32), kPixelBufferAlignment,
                                                        kMemDefault, kAllocateOptionReturnNullIfOutOfMemory)))
    {}
    ~OutlinePixelBuffer() { LabelFree(m_Pixels, kMemDefault); }
    // Copying is off because two owners would free the same pixels twice.
    OutlinePixelBuffer(const OutlinePixelBuffer&) = delete;
    OutlinePixelBuffer& operator=(const OutlinePixelBuffer&) = delete;

    ColorRGBA32* Get() const { return m_Pixels; }

private:
    ColorRGBA32* m_Pixels;
};

void ReportUnreadablePixels()
{
    LogError("Sprite outline generation failed - could not read texture pixel data. Did you forget to make the "
             "texture readable?");
}
}  // namespace

// Detail runs opposite to the tracer's amount: 0.25 gives 0.75, and 1 or more gives 0. A negative
// detail skips the clamp and reaches the tracer unchanged.
float GetSpriteOutlineAmount(float detail) { return detail >= 0.0f ? 1.0f - std::clamp(detail, 0.0f, 1.0f) : detail; }

// Examples: 0 gives 1, 5 stays 5, 100 gives 32, and -1 reads as 4294967295 and so also gives 32.
int GetSpriteOutlineDilation(int extrude)
{
    // Compared unsigned, so a negative extrude counts as a huge one.
    const uint32_t asked = static_cast<uint32_t>(extrude);
    return asked == 0 ? 1 : static_cast<int>(std::min<uint32_t>(asked, kMaximumOutlineDilation));
}

// Returns true on failure, not on success. The caller must have ruled out non-finite and huge
// rectangles, since converting those to int is undefined.
bool CalculateSpritePixelRect(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1,
                              int& y1)
{
    x0 = static_cast<int>(std::floor(rect.x));
    y0 = static_cast<int>(std::floor(rect.y));
    x1 = static_cast<int>(std::ceil(rect.x + rect.width));
    y1 = static_cast<int>(std::ceil(rect.y + rect.height));
    // One pixel of overshoot is tolerated and then clamped away: on a 64-wide texture, x 0.5 with
    // width 64 ends at 65, passes, and becomes 64. The test has to precede the clamp, which would
    // hide a larger overshoot.
    const bool failed = x0 < 0 || y0 < 0 || x1 > textureWidth + 1 || y1 > textureHeight + 1;
    x1 = std::min(x1, textureWidth);
    y1 = std::min(y1, textureHeight);
    return failed;
}

void GenerateSpriteOutline(const PPtr<Texture2D>& textureReference, const Rectf& rect, const Vector2f& pivotOffset,
                           int alphaThreshold, int holeFlags, int extrude, int mode, SpriteOutlinePaths& paths,
                           float pixelsToUnits, float detail, SpriteOutlineMesh* mesh, Rectf* bounds,
                           Vector4f* uvTransform)
{
    const auto* texture = DynamicObjectCast<Texture2D>(Object::IDToPointer(textureReference.GetInstanceID()));
    if (texture == nullptr)
        return;
    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    // Rectangles that are not finite would turn into undefined pixel bounds.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
        std::fabs(rect.x) + std::fabs(rect.width) > Texture2D::kMaxTextureSide * 2.0f ||
        std::fabs(rect.y) + std::fabs(rect.height) > Texture2D::kMaxTextureSide * 2.0f)
        return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (CalculateSpritePixelRect(textureWidth, textureHeight, rect, x0, y0, x1, y1))
        return;
    // An empty or inverted crop has no pixels to trace.
    const int width = x1 - x0;
    const int height = y1 - y0;
    if (width <= 0 || height <= 0 || textureWidth <= 0 || textureHeight <= 0)
        return;

    OutlinePixelBuffer crop(static_cast<size_t>(width) * static_cast<size_t>(height));
    {
        // The full image lives only in this block, so its memory is released before tracing
        // starts.
        const size_t fullCount = static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight);
        OutlinePixelBuffer full(fullCount);
        if (crop.Get() == nullptr || full.Get() == nullptr ||
            !texture->GetPixels32(0, full.Get(), static_cast<int>(fullCount)))
        {
            ReportUnreadablePixels();
            return;
        }
        for (int row = 0; row < height; ++row)
        {
            // Rows are copied singly because the crop is packed tightly while the source steps by
            // the texture's width. With width 64, x0 8 and y0 4, the first row starts at pixel 4 *
            // 64 + 8 = 264.
            std::memcpy(crop.Get() + static_cast<size_t>(row) * width,
                        full.Get() + static_cast<size_t>(y0 + row) * textureWidth + x0,
                        static_cast<size_t>(width) * sizeof(ColorRGBA32));
        }
    }

    SpriteOutlineTracer tracer;
    tracer.Trace(reinterpret_cast<const uint8_t*>(crop.Get()), width, height, alphaThreshold, holeFlags,
                 GetSpriteOutlineDilation(extrude), mode, GetSpriteOutlineAmount(detail), kOutlineOffset);

    // The pivot in crop pixels, measured from the crop's corner. For a whole-pixel rectangle at x
    // 10, width 20 and no offset it is 10, so at 100 pixels per unit crop pixel 20 lands at 0.1.
    const float pivotX = width * 0.5f + pivotOffset.x - (rect.x - x0);
    const float pivotY = height * 0.5f + pivotOffset.y - (rect.y - y0);
    const auto toUnits = [&](const Vector2f& point) {
        return Vector2f((point.x - pivotX) / pixelsToUnits, (point.y - pivotY) / pixelsToUnits);
    };
    paths.resize(static_cast<size_t>(tracer.GetPathCount()));
    for (int i = 0; i < tracer.GetPathCount(); ++i)
    {
        const OutlinePath path = tracer.GetPath(i);
        SpriteOutlinePath& out = paths[i];
        // Resizing keeps the points of paths that were already there, so each is emptied before it
        // is filled.
        out.clear();
        for (const OutlineVertex& point : path.GetPoints())
            out.push_back(toUnits(point.position));
    }
    if (mesh != nullptr)
    {
        // Triangulated in pixels from the same traced paths; only the vertices are converted
        // afterwards, as indices do not depend on scale.
        TriangulateOutlinePaths(tracer.GetPaths(), mesh->vertices, mesh->indices);
        for (Vector2f& vertex : mesh->vertices)
            vertex = toUnits(vertex);
    }
    Rectf pixelBounds;
    if (bounds != nullptr && GetOutlinePathsBounds(tracer.GetPaths(), pixelBounds))
    {
        // The corner is shifted by the pivot, while the size is only scaled. Without any bounds
        // from the tracer's paths, the caller's rectangle keeps its value.
        const Vector2f corner = toUnits(Vector2f(pixelBounds.x, pixelBounds.y));
        *bounds = Rectf{corner.x, corner.y, pixelBounds.width / pixelsToUnits, pixelBounds.height / pixelsToUnits};
    }
    // The inverse of toUnits plus the crop's origin, as scale and offset for x and then y. In the
    // example above, 0.1 * 100 + 10 + 10 gives texture pixel 30.
    if (uvTransform != nullptr)
        *uvTransform = Vector4f(pixelsToUnits, pivotX + x0, pixelsToUnits, pivotY + y0);
}

void Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, int alphaThreshold, int holeFlags,
                                   float detail)
{
    static_assert(std::is_same_v<SpriteOutlinePaths, std::vector<Path>>, "the outline fills the paths in place");
    // Cleared first, so a sprite that yields no outline leaves an empty polygon and not the
    // previous shape.
    m_Paths.clear();
    // An extrude of 0 traces the outline one pixel out, as colliders fit it.
    sprite.GenerateOutline(alphaThreshold, holeFlags, m_Paths, 0, detail);
    if (offset != Vector2f(0.0f, 0.0f))
        Translate(offset);
}
