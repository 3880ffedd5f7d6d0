// The shapes immediate mode draws for debugging: a box and a sphere stand-in
// (a dodecahedron whose faces touch the sphere).
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
constexpr int kShapeBox = 0;
constexpr int kShapeSphere = 1;

// Corner signs of the box's six quads.
constexpr signed char kBoxCorners[24][3] = {
    {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},
    {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1},
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}};

// The rings below lie on a unit sphere, which puts the top face at height 0.795. Scaling by this
// factor moves it to about 1.0, so the faces touch the sphere and the corners stick out.
constexpr float kDodecahedronScale = 1.258408f;
constexpr float kRingHeights[4] = {0.795f, 0.188f, -0.188f, -0.795f};
constexpr float kRingRadii[4] = {0.607f, 0.982f, 0.982f, 0.607f};
// The lower two rings are turned by half of the 72 degree step, so their corners sit between those
// of the upper two.
constexpr float kRingStartDegrees[4] = {0.0f, 0.0f, 36.0f, 36.0f};

struct Corner
{
    float x, y, z;
};

// The index wraps at 5, so faces can ask for k + 1 without a check: index 5 is corner 0 again.
// Ring 2, index 1 lies at 36 + 72 = 108 degrees.
Corner DodecahedronCorner(int ring, int index)
{
    const float radians = (kRingStartDegrees[ring] + 72.0f * static_cast<float>(index % 5)) * 3.14159265f / 180.0f;
    return {kRingRadii[ring] * std::cos(radians), kRingRadii[ring] * std::sin(radians), kRingHeights[ring]};
}
}  // namespace

// For the box, size is half the edge length; for the sphere it is the radius.
void GfxDevice::ImmediateShape(int shape, float x, float y, float z, float size)
{
    if (shape == kShapeBox)
    {
        ImmediateBegin(kPrimitiveQuads, nullptr);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const auto& corner : kBoxCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape != kShapeSphere)
    {
        LogError("Unknown ImmediateShape");
        return;
    }
    // Faces as (ring, index) pairs: the top and bottom pentagons, then the
    // upper and lower bands of five.
    struct Face
    {
        int corners[5][2];
    };
    Face faces[12];
    for (int i = 0; i < 5; ++i)
    {
        faces[0].corners[i][0] = 0;
        faces[0].corners[i][1] = i;
        faces[1].corners[i][0] = 3;
        // Reversed, so that the bottom face has the same winding seen from below as the top has
        // from above.
        faces[1].corners[i][1] = 4 - i;
    }
    for (int k = 0; k < 5; ++k)
    {
        faces[2 + k] = {{{0, k + 1}, {0, k}, {1, k}, {2, k}, {1, k + 1}}};
        faces[7 + k] = {{{3, k}, {3, k + 1}, {2, k + 1}, {1, k + 1}, {2, k}}};
    }
    const float scale = size * kDodecahedronScale;
    ImmediateBegin(kPrimitiveTriangles, nullptr);
    ImmediateNormal(0.0f, 0.0f, 0.0f);
    for (const Face& face : faces)
    {
        // Each pentagon becomes three triangles sharing corner 0: (0,1,2), (0,2,3) and (0,3,4).
        // The 12 faces take 108 vertices, which fit in one immediate-mode batch.
        for (int fan = 1; fan <= 3; ++fan)
        {
            const int order[3] = {0, fan, fan + 1};
            for (int corner : order)
            {
                const Corner c = DodecahedronCorner(face.corners[corner][0], face.corners[corner][1]);
                ImmediateVertex(x + c.x * scale, y + c.y * scale, z + c.z * scale);
            }
        }
    }
    ImmediateEnd();
}
