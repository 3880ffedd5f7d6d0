// The forward render loop: one queue of a camera's render loop drawn with
// the passes of one sub-shader per object, a base pass lit by the object's
// main directional light, its vertex and SH lights, and one additive pass
// per additional per-pixel light, in three phases (prepare one pass entry
// per usable pass, sort the entries, draw them through the batch renderer).
// Also the pass entries, their sort, and the shadow-receiver values the
// vertex-lit loop shares.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Renderers/RenderLoop.h"

class Material;
class RenderTexture;
class Shader;
struct MinMaxAABB;
struct ShaderPassContext;
struct VisibleLight;
struct VisibleLightSet;
struct ObjectLightEntry;
struct VisibleNode;

class BaseRenderer;

// The sub-shader of each rendering path in a shader's path table.
constexpr int kShaderPathVertexLit = 0;
constexpr int kShaderPathVertexLitLightmapped = 1;
constexpr int kShaderPathForward = 2;
constexpr uint32_t kStaticLightmapIndexMask = 0xFFFFu;

// What must match between consecutive entries of a loop for the draw state
// to stay; the light block (or vertex lights) is compared by each loop.
struct LoopStateKey
{
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertiesHash = 0;
    int subShader = -1;
    float lodFade = 0.0f;
    uint32_t lightmapIndices = 0;
    int passIndex = -1;
    // An offset into the loop's light buffer, never a pointer: the buffer
    // reallocates as it grows.
    size_t lightsOffset = 0;
    bool valid = false;
};
// The key of one pass entry of the queue.
LoopStateKey MakeLoopStateKey(const RenderObjectData& data, int passIndex, size_t lightsOffset);
// Both valid and equal but for their lights.
bool SameDrawState(const LoopStateKey& a, const LoopStateKey& b);

// The static lightmap index names a lightmap.
bool IsEntryLightmapped(const RenderObjectData& data);
// The entry's baked and realtime lightmaps as keywords and textures, by
// the scene's lightmap settings; nothing without settings.
void SetEntryLightmaps(const RenderObjectData& data, ShaderPassContext& context);
// The hash of the renderer's custom properties, or of none.
uint32_t RendererPropertiesHash(const BaseRenderer& renderer);

// A node's slice of the cull's per-object light lists; empty for a node the
// cull did not list, or without lists. Waits for the light jobs first.
struct NodeLights
{
    const ObjectLightEntry* entries = nullptr;
    int count = 0;
    bool litByOffScreenLights = false;
};
NodeLights FindNodeLights(CullResults* results, const VisibleNode& node);

// One usable pass of one queue entry: the unit the loops sort.
struct RenderPassEntry
{
    int32_t objectIndex;
    // Bits 0-7 the pass index, 8-15 its light mode, and the loop's
    // first-pass and more-than-one-pass bits.
    uint32_t passWord;
};
static_assert(sizeof(RenderPassEntry) == 8, "the sorted unit stays small");

constexpr uint32_t kPassWordIndexMask = 0xFFu;
constexpr int kPassWordTypeShift = 8;
constexpr uint32_t kForwardFirstPassBit = 1u << 24;
constexpr uint32_t kForwardMultiPassBit = 1u << 25;
constexpr uint32_t kVertexLitFirstPassBit = 1u << 16;
constexpr uint32_t kVertexLitMultiPassBit = 1u << 17;

inline int PassWordIndex(uint32_t word) { return static_cast<int>(word & kPassWordIndexMask); }
inline int PassWordType(uint32_t word) { return static_cast<int>((word >> kPassWordTypeShift) & 0xFFu); }
inline uint32_t MakePassWord(int passIndex, int passType)
{
    return (static_cast<uint32_t>(passIndex) & kPassWordIndexMask) |
           ((static_cast<uint32_t>(passType) & 0xFFu) << kPassWordTypeShift);
}

// A light whose shadows objects of the queue receive.
struct ShadowedLight
{
    const VisibleLight* light = nullptr;
    RenderTexture* shadowTexture = nullptr;
    Matrix4x4f shadowMatrix;
    // Minimum x, y, z then maximum x, y, z of the receivers; starts empty.
    float receiverBounds[6] = {
        std::numeric_limits<float>::infinity(),  std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::infinity(),  -std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    };
    // The texture is temporary and goes back to the pool after the draw.
    bool releaseTexture = false;

    void AddReceiver(const MinMaxAABB& box);
};
using ShadowedLightList = std::vector<ShadowedLight>;

// The camera's shadow distance and the distance the fade ends at.
struct ShadowDistances
{
    float shadowDistance = 0.0f;
    float fadeDistance = 0.0f;
};

// What decides whether a pass of an object is drawn.
struct PassUsability
{
    // Every option the pass requires is on at the current quality level.
    bool optionsEnabled = true;
    bool vertexLitFallback = false;
    bool lightmapped = false;
    bool rgbmLightmaps = false;
    // The object's light block has additional per-pixel lights.
    bool hasAdditionalLights = false;
};
bool IsForwardPassUsable(int passType, const PassUsability& usability);
bool IsVertexLitPassUsable(int passType, const PassUsability& usability);
// Capability level 3 or more with the device's RGBM flag.
bool AreLightmapsRGBMEncoded();

// The opaque and transparent orders of the forward loop, and the vertex-lit
// loop's variant of them (its first-pass bit, a 16-bit lightmap key, an
// ascending static-batch key and no shader key). Every order ends with the
// object index, so it is total.
enum class PassSortOrder
{
    kForwardOpaque,
    kForwardTransparent,
    kVertexLitOpaque,
    kVertexLitTransparent,
};
void SortPassEntries(std::vector<RenderPassEntry>& entries, const RenderObjectQueue& queue, PassSortOrder order);

// Prepares, sorts and draws one queue. The opaque flag picks the opaque
// order and lets objects gather shadow receivers; the main opaque pass
// clears the target first; a queue handed over by a deferred path flushes
// between multi-pass objects. The camera's command buffers run before and
// after the draws (BeforeForwardOpaque and AfterForwardOpaque, or
// BeforeForwardAlpha and AfterForwardAlpha), also for an empty queue.
void DoForwardRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context, bool opaque,
                         bool fromDeferred, const VisibleLightSet& lights, bool mainOpaquePass);

// Grows the receiver bounds of the light's entry in the list, or appends an
// entry; a local light whose sphere starts beyond the quality level's
// shadow distance in front of the camera gets none.
void AddShadowReceiverBounds(const MinMaxAABB& box, const VisibleLight& light, const Matrix4x4f& view,
                             ShadowedLightList& additional, float shadowDistance);
// The values a shadow-receiving pass reads for the light's shadow texture.
void SetupShadowReceiverParams(const ShadowDistances& distances, const Camera& camera, const VisibleLight& light,
                               RenderTexture& shadowTexture, const Matrix4x4f& shadowMatrix,
                               ShaderPassContext& context);

// The draw phase's walk over the render manager's camera renderables: each
// is drawn once, in queue order, when the walk reaches its queue.
class CameraRenderableWalk
{
public:
    // No results, or skip set: nothing is drawn.
    CameraRenderableWalk(int queueFirst, const CullResults* results, bool skip);
    bool NeedsAdvance(int queue) const { return queue > m_Reached; }
    // Draws those up to the queue (inclusive) not drawn yet.
    void AdvanceTo(int queue, ShaderPassContext& context);
    // Draws those below the end not drawn yet.
    void Finish(int queueEnd, ShaderPassContext& context);

private:
    void DrawThrough(int last, ShaderPassContext& context);

    const CullResults* m_Results;
    int m_QueueFirst;
    int m_Reached;
    int m_DrawnThrough;
};
