// The legacy particle renderer's stored form, frame table, bounds and draw.
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraNearPlane.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"

namespace
{
// Turns the particle array of the emitter on the same game object into view-space quads, and
// derives from that emitter the bounds and the renderable state. Stored values are limited after a
// read, and the frame table is built from them on awake or when a new sheet is set, so a draw only
// reads it. Render gathers the shared values through MakeQuadSetup, sorts if the mode asks for it,
// and has each particle expanded into four vertices. The renderer keeps no particles itself:
// sorting reorders the emitter's own array, and the bounds start from the emitter's frame state,
// which must be current before UpdateTransformInfo runs.
StaticMeshVertexFormat s_LegacyParticleVertexFormat(kLegacyParticleVertexChannels);

// Compared with squared speeds and squared lengths as well as one plain length. As a squared speed
// it means about 0.003 units per second.
constexpr float kStretchEpsilon = 1e-5f;
// Half the diagonal of a unit square: the farthest a corner of a square quad lies from its centre,
// whatever its rotation.
constexpr float kHalfDiagonal = 0.70710677f;
// Keys of this many particles are sorted on the stack.
constexpr size_t kStackSortKeys = 1024;

ParticleEmitter* EmitterOf(const Moxel::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleEmitter>() : nullptr;
}

// View depth is negative in front of the camera and limitSlope is zero or negative, so the limit
// grows with distance. With constant 0 and slope -1, a particle of size 10 at depth -8 is cut to 8
// and gets half size 4.
float HalfSize(const LegacyQuadSetup& setup, float size, float depth)
{
    const float limit = setup.limitConstant + setup.limitSlope * depth;
    return 0.5f * std::min(size, limit);
}

struct QuadUV
{
    float u0, u1, v0, v1;
};

QuadUV UVOf(const LegacyQuadSetup& setup, const LegacyParticle& particle)
{
    if (setup.frames == nullptr || setup.frames->empty())
        return QuadUV{0.0f, 1.0f, 0.0f, 1.0f};
    // The share of life left. A particle without start energy counts as spent, which also avoids a
    // division by zero.
    const float e = particle.startEnergy > 0.0f ? std::clamp(particle.energy / particle.startEnergy, 0.0f, 1.0f) : 0.0f;
    // Counts the frames already played, in double so that large frame counts stay exact. With 8
    // frames and 2 cycles frameCount is 16; at a quarter of the energy 12 frames have played, and
    // 12 % 8 picks frame 4. At zero energy 16 % 8 wraps to frame 0.
    const auto played = static_cast<int64_t>((1.0 - static_cast<double>(e)) * static_cast<double>(setup.frameCount));
    const SheetFrame& frame = (*setup.frames)[static_cast<size_t>(played % static_cast<int64_t>(setup.frames->size()))];
    return QuadUV{frame.u, frame.u + frame.width, frame.v, frame.v + frame.height};
}

void WriteQuad(LegacyParticleVertex* out, const Vector3f corners[4], ColorRGBA32 color, const QuadUV& uv)
{
    // Corners come in the order top left, top right, bottom right, bottom left, and v grows
    // upwards, so the first two take v1. Every corner function must keep this order or the texture
    // is flipped.
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float v[4] = {uv.v1, uv.v1, uv.v0, uv.v0};
    for (int i = 0; i < 4; ++i)
    {
        out[i].position = corners[i];
        out[i].normal = Vector3f(0, 0, 1);
        out[i].color = color;
        out[i].uv[0] = u[i];
        out[i].uv[1] = v[i];
    }
}

void BillboardCorners(const Vector3f& p, float h, float rotation, Vector3f corners[4])
{
    // Gives the same corners as the general path at angle 0, without the sine and cosine.
    if (rotation == 0.0f)
    {
        corners[0] = p + Vector3f(-h, h, 0);
        corners[1] = p + Vector3f(h, h, 0);
        corners[2] = p + Vector3f(h, -h, 0);
        corners[3] = p + Vector3f(-h, -h, 0);
        return;
    }
    const float s = std::sin(rotation), c = std::cos(rotation);
    // The top left and top right corners turned clockwise by the angle; the other two are their
    // negatives. At a quarter turn s is 1 and c is 0, so the first corner moves from (-h, h) to
    // (h, h).
    const Vector3f first = Vector3f(s - c, s + c, 0) * h;
    const Vector3f second = Vector3f(s + c, c - s, 0) * h;
    corners[0] = p + first;
    corners[1] = p + second;
    corners[2] = p - first;
    corners[3] = p - second;
}

void StretchedCorners(const LegacyQuadSetup& setup, const LegacyParticle& particle, const Vector3f& p,
                      Vector3f corners[4])
{
    // Both velocities are in the emitter's space, so the stretch is worked out there and only the
    // finished tail is taken to view space.
    const Vector3f v = particle.velocity - setup.cameraVelocity;
    const float speedSquared = SqrMagnitude(v);
    // A nearly still particle keeps m at 0, so its tail falls on the particle and no division by a
    // tiny speed takes place.
    float m = 0.0f;
    if (speedSquared > kStretchEpsilon)
        m = setup.velocityScale + setup.lengthScale * particle.size / std::sqrt(speedSquared);
    const bool ahead = setup.mode == kLegacyStretchedAhead;
    const Vector3f tail =
        setup.viewObject.MultiplyPoint3(ahead ? particle.position + v * m : particle.position - v * m);
    // The width limit is taken at the tail's depth, not the particle's, and one half width serves
    // both ends.
    const float h = HalfSize(setup, particle.size, tail.z);
    Vector3f side(0, 0, 0);
    if (ahead)
    {
        const float dx = tail.x - p.x, dy = tail.y - p.y;
        const float lengthSquared = dx * dx + dy * dy;
        // Perpendicular to the stretch as seen on screen. A stretch pointing almost straight along
        // the view axis has no usable screen direction, so a fixed up vector stands in.
        side = lengthSquared < kStretchEpsilon ? Vector3f(0, 1, 0) : Vector3f(-dy, dx, 0) / std::sqrt(lengthSquared);
    }
    else
    {
        // The x and y parts of the cross product of tail and particle position, a normal of the
        // plane through the eye and both points. If the three lie on one line the normal is zero,
        // the side stays zero and the quad has no area.
        const float sx = tail.y * p.z - tail.z * p.y, sy = tail.z * p.x - tail.x * p.z;
        const float length = std::sqrt(sx * sx + sy * sy);
        if (length > 0.0f)
            side = Vector3f(sx / length, sy / length, 0);
    }
    side *= h;
    corners[0] = p + side;
    corners[1] = tail + side;
    corners[2] = tail - side;
    corners[3] = p - side;
}

// Unlike the billboards, the quad is built from the two plane axes in the emitter's space. Each
// corner then goes through viewObject on its own, so the quad keeps its orientation when the
// camera turns.
void PlaneCorners(const LegacyQuadSetup& setup, const LegacyParticle& particle, float h, Vector3f corners[4])
{
    const Vector3f& a = setup.axisA;
    const Vector3f& b = setup.axisB;
    Vector3f first, second;
    if (particle.rotation == 0.0f)
    {
        first = (b - a) * h;
        second = (a + b) * h;
    }
    else
    {
        const float s = std::sin(particle.rotation), c = std::cos(particle.rotation);
        first = (a * c + b * s) * h;
        second = (b * c - a * s) * h;
    }
    corners[0] = setup.viewObject.MultiplyPoint3(particle.position + first);
    corners[1] = setup.viewObject.MultiplyPoint3(particle.position + second);
    corners[2] = setup.viewObject.MultiplyPoint3(particle.position - first);
    corners[3] = setup.viewObject.MultiplyPoint3(particle.position - second);
}

// The key buffer of a sort, on the stack for few particles.
class SortKeys
{
public:
    // Up to 1024 keys use the member array and leave m_Heap null; a larger count allocates. The
    // keys start uninitialised, so the caller must write each one before reading it.
    explicit SortKeys(size_t count)
        : m_Heap(count > kStackSortKeys
                     ? static_cast<float*>(LabelAlloc(count * sizeof(float), alignof(float), kMemTempAllocId))
                     : nullptr)
    {}
    ~SortKeys()
    {
        if (m_Heap != nullptr)
            LabelFree(m_Heap, kMemTempAllocId);
    }
    // A copy would free the same heap block twice.
    SortKeys(const SortKeys&) = delete;
    SortKeys& operator=(const SortKeys&) = delete;
    float* Get() { return m_Heap != nullptr ? m_Heap : m_Stack.data(); }

private:
    std::array<float, kStackSortKeys> m_Stack;
    float* m_Heap;
};

// The rendering transform's world position and rotation, or none.
bool TransformPlacement(const Renderer& renderer, Vector3f& position, Quaternionf& rotation)
{
    // On failure the outputs are left untouched, so callers preset them to the identity placement.
    const Transform* transform = renderer.GetRenderingTransform();
    if (transform == nullptr)
        return false;
    transform->GetPositionAndRotation(position, rotation);
    return true;
}
}  // namespace

template <class TransferFunction>
void UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", kMetaScriptVisible);
    transfer.Transfer(yTile, "y Tile", kMetaScriptVisible);
    transfer.Transfer(cycles, "cycles", kMetaScriptVisible);
}

int64_t SheetFrameCount(size_t tableSize, float cycles)
{
    constexpr double kLargest = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double frames = static_cast<double>(tableSize) * static_cast<double>(cycles);
    // Written as a negated comparison so that NaN is caught along with zero and negative products.
    if (!(frames > 0.0))
        return 0;
    // The fraction is dropped: 3 tiles × 0.5 cycles gives 1 frame. The bound is tested before the
    // cast because converting an infinite or oversized double to an integer is undefined.
    return frames >= kLargest ? static_cast<int64_t>(kLargest) : static_cast<int64_t>(frames);
}

// The caller must provide room for 4 × count vertices at out.
void WriteLegacyParticleQuads(const LegacyQuadSetup& setup, const LegacyParticle* particles, size_t count,
                              LegacyParticleVertex* out)
{
    Vector3f corners[4];
    for (size_t i = 0; i < count; ++i, out += 4)
    {
        const LegacyParticle& particle = particles[i];
        const Vector3f p = setup.viewObject.MultiplyPoint3(particle.position);
        switch (setup.mode)
        {
            case kLegacyStretchedAhead:
            case kLegacyStretchedBehind:
                StretchedCorners(setup, particle, p, corners);
                break;
            case kLegacyHorizontalBillboard:
            case kLegacyVerticalBillboard:
                PlaneCorners(setup, particle, HalfSize(setup, particle.size, p.z), corners);
                break;
            // Takes modes 0 and 2, and also any unknown value, since neither the stored mode nor
            // SetRenderMode is range checked.
            default:
                BillboardCorners(p, HalfSize(setup, particle.size, p.z), particle.rotation, corners);
                break;
        }
        WriteQuad(out, corners, particle.color, UVOf(setup, particle));
    }
}

// Sorts in place by swapping neighbours, moving keys and particles together. Equal depths keep
// their order, because only a strictly smaller key moves. An array still nearly in order from the
// last draw takes few steps, while a reversed one takes quadratic time.
void SortLegacyParticlesByDepth(const Matrix4x4f& viewObject, LegacyParticle* particles, size_t count)
{
    SortKeys buffer(count);
    float* keys = buffer.Get();
    // The translation would add the same amount to every key, so leaving it out cannot change the
    // order. Ascending keys put the farthest particles first, as blending needs.
    const float m20 = viewObject.Get(2, 0), m21 = viewObject.Get(2, 1), m22 = viewObject.Get(2, 2);
    for (size_t i = 0; i < count; ++i)
        keys[i] = m20 * particles[i].position.x + m21 * particles[i].position.y + m22 * particles[i].position.z;
    size_t i = 1;
    while (i < count)
    {
        // Index 0 has no left neighbour, so it only steps forward. Keys -1, -5, -3 become -5, -1,
        // -3, the index drops to 0 and climbs again, and the next swap gives -5, -3, -1.
        if (i == 0 || !(keys[i] < keys[i - 1]))
        {
            ++i;
            continue;
        }
        std::swap(keys[i], keys[i - 1]);
        std::swap(particles[i], particles[i - 1]);
        --i;
    }
}

ParticleRenderer::ParticleRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode)
{
    // Stays so until UpdateSceneMembership finds particles in an emitter.
    SetRenderable(false);
}

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale", kMetaScriptVisible);
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kMetaScriptVisible);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kMetaScriptVisible);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale", kMetaScriptVisible);
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize", kMetaScriptVisible);
    // Version 1 data holds a single tile count, which becomes the tiles across; yTile keeps the
    // value it had, by default one row.
    if (transfer.IsVersionOlderThan(2))
        transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
    else
        transfer.Transfer(m_UVAnimation, "UV Animation");
    if constexpr (TransferFunction::kIsReading)
        LimitStoredValues();
}

IMPLEMENT_OBJECT_TRANSFERS(ParticleRenderer)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ParticleRenderer);

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    LimitStoredValues();
}

void ParticleRenderer::LimitStoredValues()
{
    // The NaN test is needed because std::max with NaN as its first argument returns NaN.
    m_MaxParticleSize = std::isnan(m_MaxParticleSize) ? 0.0f : std::max(m_MaxParticleSize, 0.0f);
    m_UVAnimation.xTile = std::clamp(m_UVAnimation.xTile, 1, kMaxTiles);
    m_UVAnimation.yTile = std::clamp(m_UVAnimation.yTile, 1, kMaxTiles);
    m_UVAnimation.cycles = std::isnan(m_UVAnimation.cycles) ? 0.0f : std::max(m_UVAnimation.cycles, 0.0f);
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation{};
    // An empty table matches the single-tile sheet just restored.
    m_Frames.clear();
}

void ParticleRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The table is not part of the stored form, so it has to be derived again from the values just
    // loaded.
    BuildFrameTable();
}

void ParticleRenderer::SetStretch(float lengthScale, float velocityScale, float cameraVelocityScale)
{
    m_LengthScale = lengthScale;
    m_VelocityScale = velocityScale;
    m_CameraVelocityScale = cameraVelocityScale;
}

void ParticleRenderer::SetUVAnimation(const UVAnimation& animation)
{
    m_UVAnimation = animation;
    BuildFrameTable();
}

void ParticleRenderer::BuildFrameTable()
{
    // Limits first, because SetUVAnimation passes its values in unchecked. The product below is
    // then between 1 and 1024 × 1024.
    LimitStoredValues();
    const int x = m_UVAnimation.xTile, y = m_UVAnimation.yTile;
    m_Frames.clear();
    const size_t count = static_cast<size_t>(x) * static_cast<size_t>(y);
    // A single tile needs no table: UVOf reads an empty one as the whole texture.
    if (count <= 1)
        return;
    m_Frames.resize(count);
    const float width = 1.0f / static_cast<float>(x), height = 1.0f / static_cast<float>(y);
    for (size_t i = 0; i < count; ++i)
    {
        const auto column = static_cast<float>(i % static_cast<size_t>(x));
        const auto row = static_cast<float>(i / static_cast<size_t>(x));
        // Row 0 is the top of the texture while v starts at the bottom, hence the subtraction. On
        // a sheet of 4 × 2 tiles, frame 5 is column 1, row 1, which gives u 0.25 and v 0.
        m_Frames[i] = SheetFrame{column * width, 1.0f - height - row * height, width, height};
    }
}

void ParticleRenderer::UpdateSceneMembership()
{
    ParticleEmitter* emitter = EmitterOf(GetGameObjectPtr());
    if (emitter == nullptr)
    {
        QueueSceneUpdate(false);
        return;
    }
    // Set before the base class call, so that the base class works with this frame's state.
    SetRenderable(!emitter->GetParticles().empty());
    Super::UpdateSceneMembership();
    if (IsRenderable())
        SetDirty();
}

void ParticleRenderer::UpdateTransformInfo()
{
    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::Identity();
    const bool placed = TransformPlacement(*this, position, rotation);
    // Only position and rotation enter the matrix; without a transform it is the identity.
    m_WorldMatrix.SetTR(position, rotation);
    m_TransformType = kNoScaleTransform;
    const ParticleEmitter* emitter = EmitterOf(GetGameObjectPtr());
    if (emitter == nullptr)
    {
        m_WorldAABB = AABB{};
        m_LocalAABB = AABB{};
        return;
    }
    const LegacyParticleFrameState& state = emitter->GetFrameState();
    Vector3f low = state.boundsMin, high = state.boundsMax;
    // An emitter that never held a particle has no box yet.
    if (!(low.x <= high.x && low.y <= high.y && low.z <= high.z))
        low = high = Vector3f(0, 0, 0);
    if (m_StretchParticles == kLegacyStretchedBehind)
    {
        for (const LegacyParticle& particle : emitter->GetParticles())
        {
            const float speedSquared = SqrMagnitude(particle.velocity);
            // Such a particle has no tail when drawn, so its position is enough.
            if (!(speedSquared > kStretchEpsilon))
                continue;
            const Vector3f tail =
                particle.position -
                particle.velocity * (m_VelocityScale + m_LengthScale * particle.size / std::sqrt(speedSquared));
            low = Vector3f(std::min(low.x, tail.x), std::min(low.y, tail.y), std::min(low.z, tail.z));
            high = Vector3f(std::max(high.x, tail.x), std::max(high.y, tail.y), std::max(high.z, tail.z));
        }
    }
    // The frame state bounds positions, while quads reach beyond them. A largest size of 2 adds
    // about 1.41 on each side.
    const float pad = state.grownMaxSize * kHalfDiagonal;
    const AABB box{(low + high) * 0.5f, (high - low) * 0.5f + Vector3f(pad, pad, pad)};
    // The emitter's bounds are in the space it simulates in. That box is stored as it is and the
    // other one is derived from it, or copied when there is no transform.
    if (state.worldSpace)
    {
        m_WorldAABB = box;
        m_LocalAABB = placed ? InverseTransformAABBByPositionRotation(box, position, rotation) : box;
    }
    else
    {
        m_LocalAABB = box;
        m_WorldAABB = placed ? TransformAABBByPositionRotation(box, position, rotation) : box;
    }
}

LegacyQuadSetup ParticleRenderer::MakeQuadSetup(const ParticleEmitter& emitter, const Matrix4x4f& view) const
{
    LegacyQuadSetup setup;
    setup.mode = m_StretchParticles;
    setup.viewObject = view;
    setup.velocityScale = m_VelocityScale;
    setup.lengthScale = m_LengthScale;
    setup.limitConstant = std::numeric_limits<float>::infinity();
    // The setup only points at the table, so it must not outlive this renderer.
    setup.frames = &m_Frames;
    setup.frameCount = SheetFrameCount(m_Frames.size(), m_UVAnimation.cycles);

    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::Identity();
    // Also false when a local emitter has no transform, in which case its particles are treated as
    // world-space ones.
    const bool local = !emitter.GetFrameState().worldSpace && TransformPlacement(*this, position, rotation);
    if (local)
    {
        Matrix4x4f object;
        object.SetTR(position, rotation);
        // Object placement goes on the right, so a particle passes to world space first and then
        // to view space.
        setup.viewObject *= object;
    }
    setup.axisA = Vector3f(1, 0, 0);
    setup.axisB = Vector3f(0, 0, 1);
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
    {
        const Vector3f velocity = camera->GetVelocity() * m_CameraVelocityScale;
        // Only the rotation is undone, since a velocity does not depend on position. The conjugate
        // is the inverse of a unit quaternion.
        setup.cameraVelocity = local ? RotateVectorByQuat(Conjugate(rotation), velocity) : velocity;
        const float width = GetNearPlaneWidth(*camera) * m_MaxParticleSize;
        if (camera->GetOrthographic())
            setup.limitConstant = width;
        else if (camera->GetNear() > 0.0f)
        {
            setup.limitConstant = 0.0f;
            // Keeps the limit a fixed share of the view's width at any distance. With near width
            // 2, share 0.25 and near distance 0.5 the slope is -1: at depth -8 the view is 32 wide
            // and the limit is 8.
            setup.limitSlope = -width / camera->GetNear();
        }
        if (m_StretchParticles == kLegacyVerticalBillboard)
        {
            const Transform* eye =
                camera->GetGameObjectPtr() != nullptr ? camera->GetGameObject().QueryTransform() : nullptr;
            const Vector3f forward =
                eye != nullptr ? RotateVectorByQuat(eye->GetRotation(), Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
            // Horizontal and at right angles to the view direction: looking along (0, 0, 1) gives
            // (1, 0, 0). Looking straight up or down leaves no such direction, and the zero axis
            // reduces the unrotated quad to a line.
            const Vector3f across(forward.z, 0.0f, -forward.x);
            const float length = Magnitude(across);
            setup.axisA = length > kStretchEpsilon ? across / length : Vector3f(0, 0, 0);
        }
    }
    if (m_StretchParticles == kLegacyVerticalBillboard)
        setup.axisB = Vector3f(0, 1, 0);
    return setup;
}

void ParticleRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    ParticleEmitter* emitter = EmitterOf(GetGameObjectPtr());
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    LegacyParticleArray& particles = emitter->GetParticles();
    MOXEL_ASSERT(particles.size() <= kMaxLegacyParticles);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    // Read before the device's view matrix is replaced below; it is needed for the setup and again
    // to restore the device.
    const Matrix4x4f view = device.GetViewMatrix();
    const LegacyQuadSetup setup = MakeQuadSetup(*emitter, view);
    // Must come before the vertices are written, since the quads are laid out in array order.
    if (m_StretchParticles == kLegacySortedBillboard)
        SortLegacyParticlesByDepth(setup.viewObject, particles.data(), particles.size());

    const auto vertexCount = static_cast<uint32_t>(4 * particles.size());
    void* vertices = nullptr;
    void* indices = nullptr;
    // No device matrix has been changed yet, so a failed request can simply leave.
    if (!vbo->AcquireChunk(sizeof(LegacyParticleVertex), vertexCount, 0, kPrimitiveQuads, &vertices, &indices))
        return;
    WriteLegacyParticleQuads(setup, particles.data(), particles.size(), static_cast<LegacyParticleVertex*>(vertices));
    vbo->CommitChunk(vertexCount, 0);

    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so both matrices must be identity or the view would
    // be applied twice.
    device.SetWorldMatrix(identity);
    device.SetViewMatrix(identity);
    if (const ShaderPropertyBlock* block = GetCustomProperties(); block != nullptr && !block->IsEmpty())
        ApplyPropertyBlock(*block, device);
    vbo->DrawCommittedChunk(channels, s_LegacyParticleVertexFormat.Get()->GetVertexDeclaration(channels.channelMask));
    // Puts the camera's view back for the draws that follow.
    device.SetViewMatrix(view);
}
