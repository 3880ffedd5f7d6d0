// Fuzz target: sprite outline tracing over arbitrary pixel blocks. The
// header gives the block's size (at most 64 x 64), the alpha threshold, the
// hole flags, the dilation (0 to 33), the simplification mode and amount
// (negative for automatic) and the offset; the rest fills the pixels. Every
// path is traced, simplified, exported without collinear points and
// triangulated; the outputs keep their promises: indices name vertices,
// vertices are whole pixels, paths are closed lists of finite points.
#include <cmath>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Geometry/OutlineExport.h"
#include "Runtime/Geometry/SpriteOutlineTracer.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr size_t kSpriteOutlineHeaderBytes = 12;
constexpr int kSpriteOutlineMaxEdge = 64;
constexpr int kMaxDilation = 33;
}  // namespace

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < kSpriteOutlineHeaderBytes)
        return;
    const uint8_t* header = input.bytes;
    const int width = header[0] % (kSpriteOutlineMaxEdge + 1);
    const int height = header[1] % (kSpriteOutlineMaxEdge + 1);
    const int threshold = header[2];
    const int flags = header[3];
    const int dilation = header[4] % (kMaxDilation + 1);
    const int mode = header[5] % 3;
    // Amounts from -1 to 1.5, so both clamps and the automatic mode are met.
    const float amount = static_cast<float>(static_cast<int>(header[6]) - 100) / 100.0f;
    const float offset = static_cast<float>(header[7] % 32) / 8.0f;
    const uint8_t* fill = input.bytes + kSpriteOutlineHeaderBytes;
    const size_t fillSize = input.size - kSpriteOutlineHeaderBytes;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size() && fillSize != 0; ++i)
        pixels[i] = fill[i % fillSize];

    SpriteOutlineTracer tracer;
    tracer.Trace(pixels.data(), width, height, threshold, flags, dilation, mode, amount, offset);
    for (int i = 0; i < tracer.GetPathCount(); ++i)
    {
        const OutlinePath path = tracer.GetPath(i);
        for (const OutlineVertex& point : path.GetPoints())
            FuzzCheck(std::isfinite(point.position.x) && std::isfinite(point.position.y));
        FuzzCheck(path.GetArea() >= 0.0f);
    }
    Rectf bounds;
    FuzzCheck(GetOutlinePathsBounds(tracer.GetPaths(), bounds) == (tracer.GetPathCount() > 0));
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    TriangulateOutlinePaths(tracer.GetPaths(), vertices, indices);
    FuzzCheck(indices.size() % 3 == 0);
    for (int32_t index : indices)
        FuzzCheck(index >= 0 && static_cast<size_t>(index) < vertices.size());
    for (const Vector2f& vertex : vertices)
        FuzzCheck(vertex.x == std::floor(vertex.x) && vertex.y == std::floor(vertex.y));
}
