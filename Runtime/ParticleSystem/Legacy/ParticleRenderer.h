// ParticleRenderer: draws the particles of the legacy emitter on its game
// object as one quad each, written in view space into the device's dynamic
// vertex buffer at every draw: billboards (depth-sorted on request), quads
// stretched ahead of or behind the particle along its velocity, or quads
// lying in the horizontal or a vertical plane, each showing the frame of a
// texture sheet that its remaining energy picks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"
#include "Runtime/Renderers/Renderer.h"

class ParticleEmitter;

// The texture sheet: tiles across and down, and how often a particle's life
// plays it.
struct UVAnimation
{
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum LegacyParticleRenderMode : int
{
    kLegacyBillboard = 0,
    kLegacyStretchedAhead = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretchedBehind = 3,
    kLegacyHorizontalBillboard = 4,
    kLegacyVerticalBillboard = 5,
};

// Position and normal (0, 0, 1) in view space, colour, texture coordinate.
constexpr uint32_t kLegacyParticleVertexChannels = 0x0F;

struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyParticleVertex) == 36, "a legacy particle vertex is 36 bytes");

// One frame of the sheet; frames run row-major from the top left.
struct SheetFrame
{
    float u, v, width, height;
};

// What every particle of one draw shares.
struct LegacyQuadSetup
{
    int mode = kLegacyBillboard;
    // View × (the emitter's space to world).
    Matrix4x4f viewObject;
    // The camera velocity in the emitter's space, already scaled by its share.
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // The size limit at view depth z is limitConstant + limitSlope × z.
    float limitConstant = 0.0f;
    float limitSlope = 0.0f;
    // The plane axes of modes 4 and 5, in the emitter's space.
    Vector3f axisA = Vector3f(0, 0, 0);
    Vector3f axisB = Vector3f(0, 0, 0);
    // Null (or empty) draws the whole texture on every quad.
    const std::vector<SheetFrame>* frames = nullptr;
    int64_t frameCount = 0;
};

// Writes four vertices per particle to out; mode 2 is drawn as mode 0
// (the caller sorts first).
void WriteLegacyParticleQuads(const LegacyQuadSetup& setup, const LegacyParticle* particles, size_t count,
                              LegacyParticleVertex* out);
// Reorders the particles ascending by their view depth along row 2 of the
// matrix (no translation), neighbour by neighbour.
void SortLegacyParticlesByDepth(const Matrix4x4f& viewObject, LegacyParticle* particles, size_t count);
// The sheet frames a life plays: table size × cycles, taken in 64 bits and
// saturated to a 32-bit count.
int64_t SheetFrameCount(size_t tableSize, float cycles);

class ParticleRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleRenderer, Renderer, 26, false)
public:
    // Tile counts above this are lowered after reading: the frame table
    // holds their product.
    static constexpr int kMaxTiles = 1024;

    ParticleRenderer(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    int GetRenderMode() const { return m_StretchParticles; }
    void SetRenderMode(int mode) { m_StretchParticles = mode; }
    void SetStretch(float lengthScale, float velocityScale, float cameraVelocityScale);
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    const UVAnimation& GetUVAnimation() const { return m_UVAnimation; }
    // Takes the sheet and rebuilds the frame table.
    void SetUVAnimation(const UVAnimation& animation);
    const std::vector<SheetFrame>& GetFrameTable() const { return m_Frames; }

    // The draw's shared values for the camera and the emitter; no camera
    // limits nothing.
    LegacyQuadSetup MakeQuadSetup(const ParticleEmitter& emitter, const Matrix4x4f& view) const;

private:
    // Tile counts in [1, kMaxTiles], cycles and the size share not negative
    // (NaN becomes 0): read values that the frame table and the counts take.
    void LimitStoredValues();
    void BuildFrameTable();

    float m_CameraVelocityScale = 0.0f;
    int m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    UVAnimation m_UVAnimation;
    std::vector<SheetFrame> m_Frames;
};
