// The billboard, stretched and world-plane quad writers.
#include "Runtime/ParticleSystem/ParticleVertexWriters.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleVectorMath.h"

namespace
{
// Turns particles into quads of four vertices for one draw. PrepareQuadSetup has to run first,
// with renderMode already set, because it picks the plane axes and the normal terms by mode.
// WriteParticleQuads then only reads that setup: for each particle it derives four corner
// directions and positions, looks up the sheet frames once, and writes each corner with a normal
// bent along its direction.
constexpr float kQuarterTurnRadians = 0.7853982f;
constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kMinAxisLength = 1e-5f;
constexpr float kMinDrawnStretchSpeedSquared = 1e-5f;
constexpr SheetFrameRect kWholeTexture = {0.0f, 1.0f, 0.0f, 1.0f};

// A length of 1e-5 or less gives zero instead of dividing by almost nothing. PrepareQuadSetup
// meets this when the view looks straight up or down and a vertical billboard has no sideways
// axis.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kMinAxisLength ? v / length : Vector3f(0, 0, 0);
}

// normalMatrix · (bend × d) as three columns, so a corner's normal costs
// three multiply-adds.
struct BentNormal
{
    Vector3f base, x, y, z;
    explicit BentNormal(const ParticleQuadSetup& setup)
        : base(setup.baseNormal), x(setup.normalMatrix.MultiplyVector3(Vector3f(setup.bend, 0, 0))),
          y(setup.normalMatrix.MultiplyVector3(Vector3f(0, setup.bend, 0))),
          z(setup.normalMatrix.MultiplyVector3(Vector3f(0, 0, setup.bend)))
    {}
    Vector3f At(const Vector3f& d) const { return base + x * d.x + y * d.y + z * d.z; }
};

// A particle's two sheet frames and the blend between them.
struct CornerFrames
{
    SheetFrameRect current, next;
    float blend;
};

// Without sheet positions both frames are the whole texture and the blend is 0, so the corners are
// written the same way with or without a sheet.
CornerFrames CornerFramesOf(const ParticleQuadSetup& setup, size_t i)
{
    if (setup.sheetPositions == nullptr)
        return CornerFrames{kWholeTexture, kWholeTexture, 0.0f};
    const SheetFrames frames = GetSheetFrames(setup.sheetPositions[i], setup.tilesX, setup.tilesY);
    return CornerFrames{GetSheetFrameRect(frames.current, setup.tilesX, setup.tilesY),
                        GetSheetFrameRect(frames.next, setup.tilesX, setup.tilesY), frames.blend};
}

// Corners 0-3 run top left, top right, bottom right, bottom left.
void CornerUV(const SheetFrameRect& rect, int corner, float* uv)
{
    uv[0] = corner == 0 || corner == 3 ? rect.u0 : rect.u1;
    uv[1] = corner < 2 ? rect.vTop : rect.vBottom;
}

void WriteCorner(ParticleVertex& vertex, const BentNormal& normal, const Vector3f& position, const Vector3f& direction,
                 ColorRGBA32 color, const CornerFrames& frames, int corner)
{
    vertex.position = position;
    vertex.normal = normal.At(direction);
    vertex.color = color;
    CornerUV(frames.current, corner, vertex.uv);
    CornerUV(frames.next, corner, vertex.tangent);
    vertex.tangent[2] = frames.blend;
    vertex.tangent[3] = 0.0f;
}
}  // namespace

SheetFrameRect GetSheetFrameRect(uint32_t frame, int tilesX, int tilesY)
{
    const uint32_t columns = static_cast<uint32_t>(std::max(tilesX, 1));
    const float width = 1.0f / static_cast<float>(columns);
    const float height = 1.0f / static_cast<float>(std::max(tilesY, 1));
    const float u0 = static_cast<float>(frame % columns) * width;
    // v grows upwards while rows count from the top, hence the subtraction. On a 4 × 2 sheet,
    // frame 5 is column 1 of row 1: u runs from 0.25 to 0.5 and v from 0 to 0.5.
    const float vBottom = 1.0f - height - static_cast<float>(frame / columns) * height;
    return SheetFrameRect{u0, u0 + width, vBottom, vBottom + height};
}

SheetFrames GetSheetFrames(float position, int tilesX, int tilesY)
{
    // In 64 bits: the tile counts of a file need not be small.
    const uint64_t frames = static_cast<uint64_t>(std::max(tilesX, 1)) * static_cast<uint64_t>(std::max(tilesY, 1));
    const double f = static_cast<double>(frames) * static_cast<double>(position);
    const double last = static_cast<double>(frames - 1);
    // NaN is tested first because converting it to an integer is undefined. With 8 frames,
    // position 0.6875 gives f = 5.5: frame 5, next 6, blend 0.5. Position 1 gives f = 8, held at
    // frame 7 with blend 1 towards frame 0; a negative position gives frame 0 with blend 0.
    const uint64_t current = std::isnan(f) ? 0 : static_cast<uint64_t>(std::clamp(f, 0.0, last));
    const float blend =
        std::isnan(f) ? 0.0f : static_cast<float>(std::clamp(f - static_cast<double>(current), 0.0, 1.0));
    const uint64_t next = current + 1 == frames ? 0 : current + 1;
    return SheetFrames{static_cast<uint32_t>(current), static_cast<uint32_t>(next), blend};
}

float DrawnSize(const ParticleQuadSetup& setup, float size, float depth)
{
    // With constant 0 and slope -0.5, a view z of -10 gives a limit of 5: size 8 is drawn as 5,
    // size 3 stays 3.
    const float limit = setup.sizeLimitConstant + setup.sizeLimitSlope * depth;
    return limit >= 0.0f ? std::min(size, limit) : size;
}

void PrepareQuadSetup(ParticleQuadSetup& setup, const Matrix4x4f& view, float normalDirection)
{
    Vector3f planeNormal(0, 0, 1);
    if (setup.renderMode == kParticleRenderHorizontal)
    {
        setup.axis1 = view.MultiplyVector3(Vector3f(-1, 0, 0));
        setup.axis2 = view.MultiplyVector3(Vector3f(0, 0, 1));
        // The cross product is (0, 1, 0), so the plane faces the world's up.
        planeNormal = view.MultiplyVector3(NormalizedOrZero(Cross(Vector3f(-1, 0, 0), Vector3f(0, 0, 1))));
    }
    else if (setup.renderMode == kParticleRenderVertical)
    {
        // The camera's forward axis in world space is row 2 of the view rotation.
        const Vector3f forward(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
        // Horizontal and at right angles to forward: forward (0, 0, 1) gives side (1, 0, 0). The
        // cross product below then yields forward's horizontal part as the plane normal.
        const Vector3f side = NormalizedOrZero(Vector3f(forward.z, 0.0f, -forward.x));
        setup.axis1 = view.MultiplyVector3(side);
        setup.axis2 = view.MultiplyVector3(Vector3f(0, 1, 0));
        planeNormal = view.MultiplyVector3(NormalizedOrZero(Cross(side, Vector3f(0, 1, 0))));
    }
    // 0 leaves only the outward bend in the normals, and 1 turns them fully onto the plane normal;
    // values between mix the two by sine and cosine.
    const float angle = std::clamp(normalDirection, 0.0f, 1.0f) * 90.0f * kParticleDegreesToRadians;
    // The inverse view takes normals back to world space, while positions stay in view space. With
    // a view that has no inverse, normals stay in view space too.
    if (!InvertMatrix4x4Affine(view, setup.normalMatrix))
        setup.normalMatrix.SetIdentity();
    setup.baseNormal = setup.normalMatrix.MultiplyVector3(planeNormal * std::sin(angle));
    // Billboard corner directions have length √2, since (s - c)² + (s + c)² = 2; the factor brings
    // their bend back to cos(angle).
    setup.bend = std::cos(angle) * (setup.renderMode == kParticleRenderBillboard ? kHalfSqrt2 : 1.0f);
}

// colors, sizes and sheetPositions are indexed by particle number, so they must reach up to end,
// whereas out starts with the quad of particle first.
void WriteParticleQuads(const ParticleQuadSetup& setup, const ParticleBuffer& particles, const ColorRGBA32* colors,
                        const float* sizes, size_t first, size_t end, ParticleVertex* out)
{
    const BentNormal normal(setup);
    for (size_t i = first; i < end; ++i, out += 4)
    {
        const Vector3f p = setup.viewObject.MultiplyPoint3(particles.position[i]);
        const float size = sizes[i];
        const float h = 0.5f * DrawnSize(setup, size, p.z);
        const ColorRGBA32 color = colors[i];
        Vector3f corners[4];
        Vector3f directions[4];
        if (setup.renderMode == kParticleRenderStretched)
        {
            const Vector3f v = setup.viewObject.MultiplyVector3(particles.velocity[i] + particles.moduleVelocity[i]) -
                               setup.cameraVelocity * setup.cameraVelocityScale;
            Vector3f tail = p;
            // At or below the speed threshold tail stays at p, so the quad has no length and
            // covers no area; this also keeps the division by speed away from zero.
            Vector3f side(1, 0, 0);
            const float speedSquared = SqrMagnitude(v);
            if (speedSquared > kMinDrawnStretchSpeedSquared)
            {
                // The streak is speed × velocityScale + lengthScale × size long. Speed 4, size 0.5
                // and scales 0.1 and 2 give m = 0.35 and a length of 1.4. It uses the unlimited
                // size; only the width follows the screen limit.
                const float m = setup.velocityScale + setup.lengthScale * size / std::sqrt(speedSquared);
                tail = p - v * m;
                // The eye is the view-space origin, so this is the normal of the plane through the
                // eye and the streak; its x and y are at right angles to the streak as seen on
                // screen. When the streak points straight at the eye they are zero, and so is the
                // width.
                const Vector3f across = Cross(tail, p);
                const float length = std::sqrt(across.x * across.x + across.y * across.y);
                side = length > 0.0f ? Vector3f(across.x / length, across.y / length, 0.0f)
                                     : Vector3f(across.x, across.y, 0.0f);
            }
            corners[0] = p + side * h;
            corners[1] = tail + side * h;
            corners[2] = tail - side * h;
            corners[3] = p - side * h;
            directions[0] = directions[1] = side;
            directions[2] = directions[3] = -side;
        }
        else if (setup.renderMode == kParticleRenderBillboard)
        {
            const float s = std::sin(particles.rotation[i]), c = std::cos(particles.rotation[i]);
            // At rotation 0 these are (-1, 1) and (1, 1), the top left and top right corners; the
            // other two are their opposites.
            directions[0] = Vector3f(s - c, s + c, 0.0f);
            directions[1] = Vector3f(s + c, c - s, 0.0f);
            directions[2] = -directions[0];
            directions[3] = -directions[1];
            for (int k = 0; k < 4; ++k)
                corners[k] = p + directions[k] * h;
        }
        else
        {
            // The corners lie on the diagonals between the two axes, so rotation 0 has to start an
            // eighth of a turn from axis1.
            const float angle = particles.rotation[i] + kQuarterTurnRadians;
            const float s = std::sin(angle), c = std::cos(angle);
            directions[0] = setup.axis1 * c + setup.axis2 * s;
            directions[1] = setup.axis2 * c - setup.axis1 * s;
            directions[2] = -directions[0];
            directions[3] = -directions[1];
            for (int k = 0; k < 4; ++k)
                corners[k] = p + directions[k] * h;
        }
        const CornerFrames frames = CornerFramesOf(setup, i);
        for (int k = 0; k < 4; ++k)
            WriteCorner(out[k], normal, corners[k], directions[k], color, frames, k);
    }
}
