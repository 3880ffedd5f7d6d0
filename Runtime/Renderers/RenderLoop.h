// RenderLoop: the context in which one camera turns its cull results into
// draws. It sorts the visible renderers into two queues (render queue up to
// 2500, and above), hands the first to the loop of the camera's rendering
// path and the second to the forward (or vertex-lit) loop, and holds the
// texture slots the deferred loops leave their buffers in. One per camera,
// kept with the camera so the queues keep their storage between renders.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"

class Camera;
class CullResults;
class Material;
class RenderTexture;
class Shader;
struct ShaderPassContext;
struct VisibleNode;

// Render queues up to this one go to the first queue.
constexpr int kFirstQueueLastRenderQueue = 2500;
constexpr int kRenderLoopQueueEnd = 5000;
constexpr int kRenderLoopTextureSlotCount = 15;
// The slot that answers the device's active render texture.
constexpr int kRenderLoopActiveTextureSlot = 1;
// Sub-shader field of an entry drawn without a replacement shader.
constexpr uint16_t kNoReplacementSubShader = 0x7FFF;
// Sub-shader field bit: the node's transform mirrors.
constexpr uint16_t kMirroredSubShaderBit = 0x8000;
// The transform type bit of a mirroring world matrix.
constexpr uint8_t kTransformTypeMirrored = 4;
// A renderer that only casts shadows is never drawn by cameras.
constexpr uint8_t kShadowCastingShadowsOnly = 3;

// One visible renderer with one of its materials.
struct RenderObjectData
{
    Material* material = nullptr;
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    uint16_t subShaderIndex = kNoReplacementSubShader;
    uint16_t materialIndex = 0;
    // Static index in the low 16 bits, dynamic in the high.
    uint32_t lightmapIndices = 0;
    int32_t staticBatchKey = 0;
    float sortDistance = 0.0f;
    float viewDepth = 0.0f;
    const VisibleNode* node = nullptr;
    // The replacement shader when there is one, else the material's.
    Shader* shader = nullptr;
    int16_t distanceSortingOrder = 0;
    uint32_t sortingKey = 0;
};

using RenderObjectQueue = std::vector<RenderObjectData>;

// The rendering paths the loop dispatches on.
enum RenderLoopPath : int
{
    kRenderLoopVertexLit = 0,
    kRenderLoopForward = 1,
    kRenderLoopPrePass = 2,
    kRenderLoopDeferred = 3,
};

// The camera depth textures a deferred loop wrote, which the objects it did
// not write are added to; none when it wrote neither.
struct DeferredDepthTextures
{
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
    // The depth texture has its own depth buffer rather than the target's.
    bool ownDepthBuffer = false;
};

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;
    ~RenderLoop();

    static RenderLoop* Create(Camera& camera);
    static void Destroy(RenderLoop* loop);

    // Fills the two queues from the results' visible nodes and draws them
    // through the loops of the path.
    void DoRenderLoop(int path, CullResults& results, ShaderPassContext& context, int flags);
    // Fills the two queues without drawing.
    void Prepare(const CullResults& results, int flags);

    // Slots outside 0..14 answer none and store nothing.
    RenderTexture* GetRenderTexture(int slot) const;
    void SetRenderTexture(int slot, RenderTexture* texture);
    // Returns the slots' textures to the temporary pool and the grab-pass textures.
    void ReleaseRenderTextures();
    // Returns the slots' textures to the temporary pool; the camera calls it
    // when it cleans up after each render.
    static void ReleaseSlotTextures(RenderLoop* loop);

    Camera& GetCamera() const { return m_Camera; }
    // Set only while DoRenderLoop runs; the loops wait on its light jobs.
    CullResults* GetCullResults() const { return m_CullResults; }
    const Matrix4x4f& GetViewMatrix() const { return m_ViewMatrix; }
    bool SortsByViewDepth() const { return m_SortByViewDepth; }
    bool HasReplacementShader() const { return m_HasReplacementShader; }
    int GetQueueFirst() const { return m_QueueFirst; }
    int GetQueueEnd() const { return m_QueueEnd; }
    const RenderObjectQueue& GetFirstQueue() const { return m_FirstQueue; }
    const RenderObjectQueue& GetSecondQueue() const { return m_SecondQueue; }

private:
    void AddNode(const VisibleNode& node, Shader* replacement, int tagIndex);
    void RenderForwardLeftovers(int path, RenderObjectQueue& leftovers, ShaderPassContext& context);
    void AddToDepthTextures(const RenderObjectQueue& queue, bool leftoverPass, ShaderPassContext& context);

    Camera& m_Camera;
    CullResults* m_CullResults = nullptr;
    Matrix4x4f m_ViewMatrix;
    float m_RenderRect[4] = {};
    Vector3f m_CameraPosition{0.0f, 0.0f, 0.0f};
    bool m_SortByViewDepth = false;
    int m_RenderFlags = 0;
    bool m_HasReplacementShader = false;
    int m_QueueFirst = 0;
    int m_QueueEnd = kRenderLoopQueueEnd;
    RenderObjectQueue m_FirstQueue;
    RenderObjectQueue m_SecondQueue;
    RenderObjectQueue m_Leftovers;
    DeferredDepthTextures m_DeferredDepth;
    RenderTexture* m_TextureSlots[kRenderLoopTextureSlotCount] = {};
};

// The sub-shader of `shader` to draw with: without a replacement the
// shader's active one; else the first sub-shader of the replacement whose
// value for the tag (a shader tag ID, -1 for none) equals the material's
// value; -1 when nothing matches.
// The culling records the replacement tag as a property name; shaders and
// materials keep tags as shader tag IDs. -1 without a replacement or tag.
int ReplacementShaderTagID(const Shader* replacement, int replacementTag);
int FindReplacementSubShader(const Shader& shader, const Material& material, const Shader* replacement, int tagIndex);
