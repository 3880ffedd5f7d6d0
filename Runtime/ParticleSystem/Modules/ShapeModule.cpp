// The shape module's stored form, clamps, emission and bounds.
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleVectorMath.h"

namespace
{
// Places new particles on a shape, gives them directions, and bounds where they can go. Start asks
// DrawOffsetAndDirection for each particle's offset and direction in the emitter's space, with
// DrawMeshPoint serving the mesh shape from the cached copy, and then scales, turns and writes
// them to the buffer. ComputeBounds repeats the geometry of the same shapes, so a change to how
// one is drawn needs a matching change there. Values come from one generator in sequence, so
// adding, dropping or reordering a draw changes everything drawn after it from the same seed.
enum ShapeType : int32_t
{
    kSphere = 0,
    kSphereShell = 1,
    kHemisphere = 2,
    kHemisphereShell = 3,
    kCone = 4,
    kBox = 5,
    kMesh = 6,
    kConeShell = 7,
    kConeVolume = 8,
    kConeVolumeShell = 9,
    kCircle = 10,
    kCircleEdge = 11,
    kSingleSidedEdge = 12,
};

constexpr float kMinDirectionLength = 1e-5f;
constexpr float kMinAxisSqrLength = 0.01f;
// Half the thickness ComputeBounds gives circles and edges along the axes where their offsets are
// zero.
constexpr float kFlatExtent = 0.1f;
constexpr int32_t kVertexPlacement = 0;
constexpr int32_t kEdgePlacement = 1;

// These cones scatter within their own angle while drawing, so Start must not replace that with a
// direction from the whole sphere.
bool ScattersOwnDirections(int32_t type) { return type == kCone || type == kConeShell; }

// The axis a particle spins about: across its direction, else across its
// offset, else up.
Vector3f RotationAxisFor(const Vector3f& direction, const Vector3f& offset)
{
    // The direction's x and y part turned a quarter about z. For a unit direction within about 5.7
    // degrees of the z axis its squared length is at most 0.01, too short to normalize reliably,
    // and the offset is tried instead.
    Vector3f axis(-direction.y, direction.x, 0.0f);
    if (SqrMagnitude(axis) <= kMinAxisSqrLength)
        axis = Vector3f(-offset.y, offset.x, 0.0f);
    if (SqrMagnitude(axis) <= kMinAxisSqrLength)
        return Vector3f(0.0f, 1.0f, 0.0f);
    return Normalize(axis);
}
}  // namespace

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    TRANSFER(type);
    TRANSFER(radius);
    TRANSFER(angle);
    TRANSFER(length);
    TRANSFER(boxX);
    TRANSFER(boxY);
    TRANSFER(boxZ);
    TRANSFER(arc);
    TRANSFER(placementMode);
    TRANSFER(m_Mesh);
    TRANSFER(randomDirection);
    transfer.Align();
    // Only a read converts and clamps; writing stores the fields as they stand.
    if constexpr (TransferFunction::kIsReading)
    {
        // The first layout's cones always scattered their directions.
        if (transfer.IsVersionOlderThan(2) && type == kConeType)
            randomDirection = true;
        CheckConsistency();
    }
}

void ShapeModule::CheckConsistency()
{
    // An unknown type becomes the nearest known one: 99 turns into 12, the single-sided edge.
    type = std::clamp(type, 0, kMaxShapeType);
    placementMode = std::clamp(placementMode, 0, kMaxPlacementMode);
    // An infinite size would give infinite offsets, and NaN directions
    // where it meets a zero.
    const ShapeModule defaults;
    // The finite test has to come before the clamp: comparisons with NaN are false, so a clamp
    // alone would let it through.
    angle = std::clamp(FiniteOr(angle, defaults.angle), 0.0f, 90.0f);
    // Spheres and circles take their direction from the offset, so a radius of zero would leave
    // them without one.
    radius = AtLeast(FiniteOr(radius, defaults.radius), 0.01f);
    length = AtLeast(FiniteOr(length, defaults.length), 0.0f);
    boxX = AtLeast(FiniteOr(boxX, defaults.boxX), 0.0f);
    boxY = AtLeast(FiniteOr(boxY, defaults.boxY), 0.0f);
    boxZ = AtLeast(FiniteOr(boxZ, defaults.boxZ), 0.0f);
    arc = std::clamp(FiniteOr(arc, defaults.arc), 0.0f, 360.0f);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ShapeModule);

void ShapeModule::ResetSeed(const ParticleSystemConfig& config) { random.Seed(ResolveParticleSeed(config.randomSeed)); }

Vector3f ShapeModule::DrawSphereSurface()
{
    // Equal slices of a sphere's height have equal area, so an even z and an even angle cover the
    // surface evenly. A draw of 0.25 gives z = 0.5 and a ring of about 0.87.
    const float z = 1.0f - 2.0f * Draw01();
    const float phi = DrawAngle();
    const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(ring * std::cos(phi), ring * std::sin(phi), z);
}

void ShapeModule::LinkMesh(ListNode<Object>& userNode)
{
    m_CachedMesh = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    // The node leaves the previous mesh's users even when no new mesh is found to join.
    userNode.RemoveFromList();
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddUser(userNode);
    RebuildMeshCache();
}

void ShapeModule::RebuildMeshCache()
{
    // A mesh that cannot be copied is forgotten along with its copy, so DrawMeshPoint then returns
    // false; only LinkMesh sets the pointer again.
    if (m_CachedMesh == nullptr || !m_MeshCache.Build(*m_CachedMesh))
    {
        m_CachedMesh = nullptr;
        m_MeshCache.Clear();
    }
}

void ShapeModule::ClearMesh()
{
    m_CachedMesh = nullptr;
    m_MeshCache.Clear();
}

bool ShapeModule::DrawMeshPoint(Vector3f& p, Vector3f& d, ColorRGBA32& tint)
{
    // Upholds what the cache's sampling needs: at least one vertex to take a remainder by and one
    // triangle to fall back on.
    if (m_CachedMesh == nullptr || m_MeshCache.IsEmpty())
        return false;
    ShapeMeshCache::Point point;
    if (placementMode == kVertexPlacement)
        point = m_MeshCache.SampleVertex(random.Next());
    else
    {
        // Separate statements fix the order of the draws, which C++ leaves open among the
        // arguments of one call. Vertex placement uses one value, triangles three and edges four.
        const float u0 = Draw01();
        const float u1 = Draw01();
        const float u2 = Draw01();
        uint32_t edgeBits = 0;
        if (placementMode == kEdgePlacement)
            edgeBits = random.Next();
        point = m_MeshCache.SampleSurface(u0, u1, u2, placementMode == kEdgePlacement ? &edgeBits : nullptr);
    }
    p = point.position;
    d = point.normal;
    tint = point.color;
    return true;
}

bool ShapeModule::DrawOffsetAndDirection(Vector3f& p, Vector3f& d, ColorRGBA32& tint)
{
    const float angleRadians = angle * kParticleDegreesToRadians;
    const float sinA = std::sin(angleRadians);
    const float cosA = std::cos(angleRadians);
    // A cone's direction leans out by the angle at the same place on the
    // base as its offset, or at a place of its own when scattered.
    const auto coneDirection = [&](float phi, float s) {
        // The lean grows with s: straight up at the centre, the full angle at the rim. The result
        // is not of unit length: at 30 degrees and s = 0.5 it is about 0.9 long, so its users
        // normalize it.
        return Vector3f(sinA * s * std::cos(phi), sinA * s * std::sin(phi), cosA);
    };
    switch (type)
    {
        case kSphere:
        case kSphereShell:
        case kHemisphere:
        case kHemisphereShell: {
            p = DrawSphereSurface() * radius;
            // The volume inside a radius grows with its cube, so the cube root fills the ball
            // evenly: a draw of 0.125 lands at half the radius, which encloses an eighth of the
            // volume.
            if (type == kSphere || type == kHemisphere)
                p = p * std::cbrt(Draw01());
            // Folding the lower half up keeps the spread even and takes no further draw.
            if (type == kHemisphere || type == kHemisphereShell)
                p.z = std::fabs(p.z);
            d = p;
            return true;
        }
        case kCone:
        case kConeShell:
        case kConeVolume:
        case kConeVolumeShell: {
            const bool rim = type == kConeShell || type == kConeVolumeShell;
            const float phi = DrawAngle();
            // The square root spreads points evenly over the base disc: a draw of 0.75 leaves 0.25
            // and so s = 0.5, the circle that holds a quarter of the area. A rim takes no draw
            // here.
            const float s = rim ? 1.0f : std::sqrt(1.0f - Draw01());
            p = Vector3f(std::cos(phi), std::sin(phi), 0.0f) * (radius * s);
            d = coneDirection(phi, s);
            // The length is measured along the slanted direction, not along z. The offset from the
            // base is kept, and a random direction for these volumes is left to Start.
            if (type == kConeVolume || type == kConeVolumeShell)
                p += Normalize(d) * (length * Draw01());
            else if (randomDirection)
            {
                const float scatteredPhi = DrawAngle();
                d = coneDirection(scatteredPhi, std::sqrt(1.0f - Draw01()));
            }
            return true;
        }
        case kBox: {
            const float x = 1.0f - 2.0f * Draw01();
            const float y = 1.0f - 2.0f * Draw01();
            const float z = 1.0f - 2.0f * Draw01();
            // The draws run from -1 to 1, so half the size makes boxX the full width: with boxX =
            // 4, x = 0.5 lands at 1, and the ends are at -2 and 2.
            p = Vector3f(x * boxX, y * boxY, z * boxZ) * 0.5f;
            d = Vector3f(0.0f, 0.0f, 1.0f);
            return true;
        }
        case kCircle:
        case kCircleEdge: {
            const float theta = arc * kParticleDegreesToRadians * (1.0f - Draw01());
            // Distance is linear in the draw, so half the particles fall within half the radius
            // and the middle is denser than on a cone's base.
            const float rho = type == kCircle ? radius * (1.0f - Draw01()) : radius;
            p = Vector3f(std::cos(theta), std::sin(theta), 0.0f) * rho;
            d = p;
            return true;
        }
        case kSingleSidedEdge:
            // The radius is half the segment's length, which runs along x on both sides of the
            // origin.
            p = Vector3f((1.0f - 2.0f * Draw01()) * radius, 0.0f, 0.0f);
            d = Vector3f(0.0f, 1.0f, 0.0f);
            return true;
        case kMesh:
            return DrawMeshPoint(p, d, tint);
        default:
            return false;
    }
}

void ShapeModule::Start(const ParticleSystemPlayback& playback, ParticleBuffer& particles, const Matrix4x4f& frame,
                        size_t first)
{
    Vector3f* axes = particles.rotationAxis();
    for (size_t i = first; i < particles.GetCount(); ++i)
    {
        Vector3f p, d;
        ColorRGBA32 tint(255, 255, 255, 255);
        // Failure depends on the shape and its mesh copy, not on the particle, so the first one
        // ends the loop and the rest keep their position and velocity.
        if (!DrawOffsetAndDirection(p, d, tint))
            return;
        particles.color[i] = MultiplyColor(particles.color[i], tint);
        if (randomDirection && !ScattersOwnDirections(type))
            d = DrawSphereSurface();
        const float directionLength = Magnitude(d);
        // A direction too short to divide by becomes zero, and the particle then gets no velocity;
        // a mesh without normals comes here unless its directions are random.
        d = directionLength > kMinDirectionLength ? d / directionLength : Vector3f(0.0f, 0.0f, 0.0f);
        // The emitter's scale stretches offsets but not directions, and ComputeBounds relies on
        // the same split.
        const Vector3f offset = frame.MultiplyVector3(ComponentProduct(p, playback.lossyScale));
        particles.position[i] += offset;
        // The old velocity supplies only its length, so it must be read before it is overwritten.
        particles.velocity[i] = frame.MultiplyVector3(d) * Magnitude(particles.velocity[i]);
        if (axes)
            axes[i] = RotationAxisFor(d, offset);
    }
}

ShapeBounds ShapeModule::ComputeBounds(const Vector3f& scale, float a, float b) const
{
    const float r = radius;
    const float sinA = std::sin(angle * kParticleDegreesToRadians);
    // The box of a full sphere with any direction; it stands unchanged for the sphere types, and
    // the cases below narrow or replace it.
    Vector3f low(-r, -r, -r), high(r, r, r);
    Vector3f directionLow(-1.0f, -1.0f, -1.0f), directionHigh(1.0f, 1.0f, 1.0f);
    switch (type)
    {
        case kHemisphere:
        case kHemisphereShell:
            low.z = 0.0f;
            directionLow.z = 0.0f;
            break;
        case kCone:
        case kConeShell:
            low.z = high.z = 0.0f;
            directionLow = Vector3f(-sinA, -sinA, 0.0f);
            directionHigh = Vector3f(sinA, sinA, 1.0f);
            break;
        case kConeVolume:
        case kConeVolumeShell: {
            // Rim particles lean out the furthest; the volume's particles
            // near the axis climb it by the full length.
            const float g = r + length * sinA;
            // With radius 1, length 5 and 30 degrees, the sides reach 3.5; the volume's top is 5,
            // and the shell's, all leaning, about 4.33.
            const float top = type == kConeVolume ? length : length * std::cos(angle * kParticleDegreesToRadians);
            low = Vector3f(-g, -g, 0.0f);
            high = Vector3f(g, g, top);
            directionLow = Vector3f(-sinA, -sinA, 0.0f);
            directionHigh = Vector3f(sinA, sinA, 1.0f);
            break;
        }
        case kBox:
            high = Vector3f(boxX, boxY, boxZ) * 0.5f;
            low = -high;
            directionLow = Vector3f(0.0f, 0.0f, 0.0f);
            directionHigh = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        case kMesh:
            // Without a mesh, particles start at the origin along +z; a
            // mesh's start along its normals, any way.
            low = m_MeshCache.GetLow();
            high = m_MeshCache.GetHigh();
            if (m_MeshCache.IsEmpty())
            {
                directionLow = Vector3f(0.0f, 0.0f, 0.0f);
                directionHigh = Vector3f(0.0f, 0.0f, 1.0f);
            }
            break;
        case kCircle:
        case kCircleEdge:
            low.z = -kFlatExtent;
            high.z = kFlatExtent;
            break;
        case kSingleSidedEdge:
            low = Vector3f(-r, -kFlatExtent, -kFlatExtent);
            high = Vector3f(r, kFlatExtent, kFlatExtent);
            directionLow = Vector3f(0.0f, 0.0f, 0.0f);
            directionHigh = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        default:
            break;
    }
    // Scattered cones keep their lean; the other shapes may go any way.
    if (randomDirection && type != kMesh && !ScattersOwnDirections(type))
    {
        directionLow = Vector3f(-1.0f, -1.0f, -1.0f);
        directionHigh = Vector3f(1.0f, 1.0f, 1.0f);
    }
    low = ComponentProduct(low, scale);
    high = ComponentProduct(high, scale);
    // Every offset may travel along every direction by any distance from 0
    // (at birth) to either end: a negative start speed carries a particle
    // back past its offset.
    const float nearest = std::min(a, 0.0f), furthest = std::max(b, 0.0f);
    // Either end of the travel may meet either end of the direction, so all four products count.
    // For travel from -2 to 10 and a direction from -0.5 to 0.5 they are 1, -1, -5 and 5, and the
    // box grows by 5 each way.
    for (int axis = 0; axis < 3; ++axis)
    {
        const float lo = Axis(directionLow, axis);
        const float hi = Axis(directionHigh, axis);
        Axis(low, axis) += std::min({nearest * lo, nearest * hi, furthest * lo, furthest * hi});
        Axis(high, axis) += std::max({nearest * lo, nearest * hi, furthest * lo, furthest * hi});
    }
    return ShapeBounds{low, high};
}
