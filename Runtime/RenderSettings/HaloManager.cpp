// The scene's halo records: their handles, their upkeep for Halo components
// and for lights, and the manager's place in the manager context.
#include "Runtime/RenderSettings/HaloManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Keeps the list of halos and draws it for the current camera as one triangle strip in camera
// space. Halo components and lights add, update and delete records through integer handles, and
// the lights' handles are kept by light instance ID. The manager registers itself as a camera
// renderable on load, and RenderRenderable then turns the records that pass its tests into
// vertices. Records stay in ascending handle order, which AddHalo relies on.
constexpr int kHaloManagerSlot = 21;

// Between one and two sizes in front of the camera the colour fades out
// with the distance: t runs from 256 at -2s down to 1 at -s.
ColorRGBA32 FadedHaloColor(const ColorRGBA32& color, float z, float size)
{
    if (z <= -2.0f * size)
        return color;
    // At z = -1.5 x size t is 128 and the scale 129, so a channel of 200 becomes 100. At -2 x size
    // the scale is 256, which the shift by 8 turns back into the full value. The size must be
    // above 0, as it divides.
    float t = -255.0f * z / size - 255.0f + 0.5f;
    // Makes the truncating cast round down for negative t. RenderRenderable passes only z up to
    // -size, where t is about 0.5 or more.
    if (t < 0.0f)
        t -= 0.99999994f;
    const uint32_t scale = static_cast<uint32_t>(static_cast<int>(t) + 1);
    const auto fade = [scale](uint8_t channel) { return static_cast<uint8_t>((channel * scale) >> 8); };
    return ColorRGBA32(fade(color.r), fade(color.g), fade(color.b), fade(color.a));
}

// One halo as a fan around its raised centre, written as a strip: the
// repeated centres make degenerate triangles, so halos chain in one strip.
EffectVertex* WriteHaloVertices(EffectVertex* out, const Vector3f& c, float s, const ColorRGBA32& color)
{
    // The centre is raised towards the camera by a third of the size. As c.z is at most -s, it
    // still lies in front of the camera.
    const Vector3f centre(c.x, c.y, c.z + 0.333f * s);
    struct RimPoint
    {
        float dx, dy, u, v;
    };
    // The rim is a square of side 2s whose texture coordinates run from 0 to 1. The first point is
    // repeated at the end to close it, so nine points give eight visible triangles.
    static constexpr RimPoint kRim[] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0},  {0, -1, 0.5f, 0},
                                        {1, -1, 1, 0},    {1, 0, 1, 0.5f}, {1, 1, 1, 1},
                                        {0, 1, 0.5f, 1},  {-1, 1, 0, 1},   {-1, 0, 0, 0.5f}};
    *out++ = EffectVertex{centre, color, 0.5f, 0.5f};
    // With the centre before the loop and the two after it, a halo takes 21 vertices: 1 + 9 x 2 +
    // 2. The caller's chunk must have room for that many per halo.
    for (const RimPoint& rim : kRim)
    {
        *out++ = EffectVertex{centre, color, 0.5f, 0.5f};
        *out++ = EffectVertex{Vector3f(c.x + rim.dx * s, c.y + rim.dy * s, c.z), color, rim.u, rim.v};
    }
    *out++ = EffectVertex{centre, color, 0.5f, 0.5f};
    *out++ = EffectVertex{centre, color, 0.5f, 0.5f};
    return out;
}
}  // namespace

// The records are not stored; components and lights add them again at run time.
template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(HaloManager)

void HaloManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GetRenderManager().AddCameraRenderable(this, kRenderQueue);
}

void HaloManager::CleanupBeforeDestroy()
{
    // Unregistered before the base cleanup, so that the render manager no longer holds a pointer
    // to an object being destroyed.
    GetRenderManager().RemoveCameraRenderable(this);
    Super::CleanupBeforeDestroy();
}

void HaloManager::Render(const CullResults& results, ShaderPassContext& context) { RenderRenderable(results, context); }

void HaloManager::RenderRenderable(const CullResults& results, ShaderPassContext& context)
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    const CameraServices& services = GetCameraServices();
    if (m_Halos.empty() || results.replacementShader != nullptr || camera == nullptr ||
        services.setEffectShaderPass == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Vertices are written in camera space.
    DeviceMatrixScope savedMatrices;
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    const VertexChannelMap* channels = services.setEffectShaderPass("Hidden/Internal-Halo", context);
    DynamicVBO* vbo = channels != nullptr ? device.GetDynamicVBO() : nullptr;
    // The limit counts records, not visible halos: those past it are not drawn even when earlier
    // ones are culled.
    const size_t count = std::min<size_t>(m_Halos.size(), kMaxDrawnHalos);
    void* vertices = nullptr;
    void* indices = nullptr;
    // Room is taken for every counted halo, because how many pass the tests is known only after
    // the loop. The commit then gives the number actually written.
    if (vbo != nullptr && vbo->AcquireChunk(sizeof(EffectVertex), static_cast<uint32_t>(count * kVerticesPerHalo), 0,
                                            kPrimitiveTriangleStrip, &vertices, &indices))
    {
        const uint32_t cullingMask = camera->GetCullingMask();
        const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
        const bool linear = IsActiveColorSpaceLinear();
        EffectVertex* const first = static_cast<EffectVertex*>(vertices);
        EffectVertex* write = first;
        for (size_t i = 0; i < count; ++i)
        {
            const HaloRecord& record = m_Halos[i];
            const Vector3f c = worldToCamera.MultiplyPoint3(record.position);
            const float s = record.size;
            // A size of 0 or less (a light of range 0, a negative size in the
            // data) would pass the depth test behind the camera and invert the disc.
            if (!(s > 0.0f) || !(c.z <= -s) || (cullingMask & record.layerBit) == 0)
                continue;
            // The fade reaches almost nothing at -size, exactly where the test above drops the
            // halo, so it does not pop as the camera approaches. Fading comes before the linear
            // conversion.
            ColorRGBA32 color = FadedHaloColor(record.color, c.z, s);
            if (linear)
                color = GammaToLinearSpace(color);
            write = WriteHaloVertices(write, c, s, color);
        }
        vbo->CommitChunk(static_cast<uint32_t>(write - first), 0);
        // The acquired chunk is committed even with 0 vertices, but an empty one is not drawn.
        if (write != first)
            vbo->DrawCommittedChunk(*channels, GetEffectVertexDeclaration());
    }
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    // New records go to the end and erasing keeps the order, so the last handle is the largest and
    // one more is unique among live records. After deleting 2 of 1, 2, 3 the next is 4, but after
    // deleting 3 it is 3 again, so owners must drop deleted handles. 0 is never given out.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const ColorRGBA32& color, uint32_t layerBit, const Vector3f& position,
                             float size)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(),
                              [handle](const HaloRecord& record) { return record.handle == handle; });
    // An unknown handle, such as 0 or a deleted one, is ignored.
    if (found == m_Halos.end())
        return;
    found->color = color;
    found->layerBit = layerBit;
    found->position = position;
    found->size = size;
}

void HaloManager::DeleteHalo(int handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(),
                              [handle](const HaloRecord& record) { return record.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

void HaloManager::UpdateLightHalo(Light& light, bool activeAndEnabled)
{
    if (!activeAndEnabled || !light.GetDrawHalo())
    {
        m_LightHandles.Release(light.GetInstanceID(), [this](int handle) { DeleteHalo(handle); });
        return;
    }
    const int handle = m_LightHandles.Acquire(light.GetInstanceID(), [this] { return AddHalo(); });
    const RenderSettings* settings = GetRenderSettings();
    // Without render settings the strength is 0, so the size is 0 and RenderRenderable skips the
    // halo, though the record stays.
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
    // The colour uses the strength converted to gamma space, the size uses it as it is: strength
    // 0.5 and range 10 give size 5.
    const float scale = light.GetIntensity() * LinearToGammaSpace(strength);
    const ColorRGBAf& color = light.GetColor();
    const ColorRGBA32 haloColor =
        ColorRGBAf{color.r * scale, color.g * scale, color.b * scale, color.a * scale}.ToRGBA32();
    const Moxel::GameObject& gameObject = light.GetGameObject();
    const Transform* transform = gameObject.QueryTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    UpdateHalo(handle, haloColor, LayerBitOf(gameObject), position, strength * light.GetRange());
}

// Null while the context has no manager in this slot, so callers test the result.
HaloManager* GetHaloManager() { return static_cast<HaloManager*>(GetManagerFromContext(kHaloManagerSlot)); }

uint32_t LayerBitOf(const Moxel::GameObject& gameObject)
{
    constexpr uint32_t kLayerCount = 32;
    const uint32_t layer = gameObject.GetLayer();
    // Layer 3 gives 8. A layer of 32 or more would make the shift undefined; it gives 0, which
    // matches no culling mask, so such a halo is not drawn.
    return layer < kLayerCount ? 1u << layer : 0u;
}
