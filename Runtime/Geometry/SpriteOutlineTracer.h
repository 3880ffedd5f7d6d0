// SpriteOutlineTracer: traces the alpha outline of a block of 32-bit pixels
// into closed paths around the solid pixels (and, when asked, around the
// holes inside them), each reduced to its corners, offset outwards,
// simplified and snapped to whole pixels. The tracer is made for one trace
// and read afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/OutlineBitmap.h"
#include "Runtime/Geometry/OutlinePath.h"

class SpriteOutlineTracer
{
public:
    // Bit 0 of Trace's flags keeps the holes.
    static constexpr int kKeepHolesFlag = 1;
    // The amount factor of automatic simplification (per square pixel).
    static constexpr float kAutoSimplificationFactor = 0.00040690103f;
    // Contours enclosing less than this many square pixels are dropped.
    static constexpr float kMinimumPathArea = 4.0f;

    // Where the search for the next region starts. The first set bit cannot
    // lie before the region just erased, so resuming there finds what a
    // search from bit 0 finds, without rescanning the mask per region.
    enum class ScanOrder
    {
        kResumeAtErasedRegion,
        kFromFirstBit,
    };

    explicit SpriteOutlineTracer(ScanOrder order = ScanOrder::kResumeAtErasedRegion) : m_ScanOrder(order) {}

    // pixels: width x height pixels of four bytes, row after row, alpha in
    // the fourth byte. amount < 0 chooses the simplification from the area.
    void Trace(const uint8_t* pixels, int width, int height, int alphaThreshold, int flags, int dilation, int mode,
               float amount, float offset);

    const std::vector<OutlinePath>& GetPaths() const { return m_Paths; }
    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    // A copy of path `index` without the points that lie on the line
    // between their neighbours.
    OutlinePath GetPath(int index) const;
    const OutlineBitmap& GetMask() const { return m_Mask; }
    const OutlineBitmap& GetWork() const { return m_Work; }

    // Tracing steps: the corner mask and the work copy that tracing
    // consumes, then the searches over the work mask.
    void BuildMasks(const uint8_t* pixels, int width, int height, int alphaThreshold, int dilation);
    bool FindNextPath(OutlineVertices& points, int32_t& sign, float& area);
    bool NextContourPoint(const Vector2f& previous, const Vector2f& current, Vector2f& next) const;
    void EraseTracedRegion(const OutlineVertices& points);
    float ComputeAutoSimplification(float factor, float totalSignedArea) const;

private:
    // The direction of the contour's step from corner (x, y): the first set
    // neighbour searched round from `back`, the direction the walk came
    // from; -1 when none is set.
    int NextContourDirection(int x, int y, int back) const;
    // FindNextPath's search, the contour left in m_Contour.
    bool TraceNextContour(int32_t& sign, float& area);
    // Simplifies the path and snaps its points to whole pixels.
    static void SimplifyAndSnap(OutlinePath& path, int mode, float amount);

    ScanOrder m_ScanOrder;
    size_t m_ScanStart = 0;
    std::vector<OutlinePath> m_Paths;
    OutlineCorners m_Contour;
    OutlineReductionScratch m_ReductionScratch;
    OutlineBitmap m_Mask{0, 0};
    OutlineBitmap m_Work{0, 0};
};
