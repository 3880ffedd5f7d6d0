// The sky around a camera: its matrices, its lighting, the box and sphere
// geometry and the passes that draw them.
#include "Runtime/Renderers/SkyboxDrawing.h"

#include <cmath>
#include <cstddef>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace SkyboxDrawing
{
namespace
{
// All four bytes are 255, so the value is white in whatever order the colour channels are read.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// How much nearer than the camera's near plane, and how much further than
// its far plane, the sky is drawn.
constexpr float kNearScale = 0.01f;
// A far plane of 1000 gives a sky of half-size 10000. It is not clipped, because the projection in
// ComputeSkyboxMatrices puts the far plane at infinity.
constexpr float kDistanceScale = 10.0f;
// A stereo sky sits just inside the far plane: far * 0.99 / sqrt(3).
constexpr float kStereoDistanceScale = 0.99f * 0.57735026f;
// The projection's far plane moved to infinity.
constexpr float kInfiniteDepthScale = -0.999999f;
constexpr float kInfiniteDepthOffset = -1.999999f;
// Each round turns one triangle into four, so three rounds take the 8 starting triangles to 512.
constexpr int kSubdivisionRounds = 3;
// Applied in this order, so triangles that lie within 0.25 of the horizon after the first split
// are split a second time.
constexpr float kHorizonThresholds[] = {0.5f, 0.25f};

// The field order fixes the offsets used by Declaration: position at 0, colour at 12, texture
// coordinates at 16. Vertices are copied to the device as raw bytes, so a changed field needs a
// changed declaration.
struct BoxVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(BoxVertex) == kBoxVertexSize, "the box's vertices are 24 bytes");

// Shares its first 16 bytes with the box's vertex and differs in having three texture coordinates,
// which lets one declaration function serve both.
struct SphereVertex
{
    float x, y, z;
    uint32_t color;
    float s, t, r;
};
static_assert(sizeof(SphereVertex) == kSphereVertexSize, "the sphere's vertices are 28 bytes");

// Six vertices per face: +z, -z, +x, -x, +y, -y.
constexpr float kBoxFaces[kFaceCount][kVerticesPerFace][5] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, 1, 1, 0, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, 1, -1, 0, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, 1, 1, 0, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, 1, -1, 0, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, -1, 0, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, 1, 0, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

// Buffers made on first use and shared by all cameras. A null pointer means not built yet; the
// vertex count belongs to the sphere buffer and is set together with it.
struct SkyGeometry
{
    VertexBuffer* box = nullptr;
    VertexBuffer* sphere = nullptr;
    int sphereVertexCount = 0;
};
SkyGeometry g_Geometry;

// The average of two points lies inside the sphere, and normalizing puts it back on the surface:
// (0, 1, 0) and (1, 0, 0) average to (0.5, 0.5, 0) and become about (0.707, 0.707, 0). Opposite
// points would average to zero and have no direction.
Vector3f Midpoint(const Vector3f& a, const Vector3f& b) { return Normalize(0.5f * a + 0.5f * b); }

void Emit(std::vector<Vector3f>& out, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Expects whole triangles, three points each, and returns four times as many. The four children
// keep the parent's winding. Neighbours compute the same midpoint for a shared edge, so the
// surface stays closed.
std::vector<Vector3f> Subdivide(const std::vector<Vector3f>& triangles)
{
    std::vector<Vector3f> out;
    out.reserve(triangles.size() * 4);
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector3f& a = triangles[i];
        const Vector3f& b = triangles[i + 1];
        const Vector3f& c = triangles[i + 2];
        const Vector3f ab = Midpoint(a, b);
        const Vector3f bc = Midpoint(b, c);
        const Vector3f ac = Midpoint(a, c);
        Emit(out, a, ab, ac);
        Emit(out, ab, b, bc);
        // The middle triangle. Listing its corners as bc, ac, ab gives it the same winding as the
        // three corner triangles.
        Emit(out, bc, ac, ab);
        Emit(out, c, ac, bc);
    }
    return out;
}

// Splits the triangles near the horizon along their flattest edge, so the
// sky's lower rows hold more vertices.
std::vector<Vector3f> RefineHorizon(const std::vector<Vector3f>& triangles, float threshold)
{
    std::vector<Vector3f> out;
    // An estimate: a triangle yields either itself or three new ones, and the vector grows if more
    // room is needed.
    out.reserve(triangles.size() * 2);
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector3f& a = triangles[i];
        const Vector3f& b = triangles[i + 1];
        const Vector3f& c = triangles[i + 2];
        // A single corner beyond the threshold is enough to leave the triangle whole.
        if (std::fabs(a.y) > threshold || std::fabs(b.y) > threshold || std::fabs(c.y) > threshold)
        {
            Emit(out, a, b, c);
            continue;
        }
        const float ab = std::fabs(b.y - a.y);
        const float bc = std::fabs(b.y - c.y);
        const float ca = std::fabs(c.y - a.y);
        // The edge from p to q is the one with the smallest height difference, and r is the corner
        // opposite. For heights a = 0, b = 0.2 and c = 0.05 the differences are 0.2, 0.15 and
        // 0.05, so the default c-a is kept. Ties for the smallest difference also end here. All
        // three assignments are rotations of a, b, c, which preserves the winding.
        const Vector3f* p = &c;
        const Vector3f* q = &a;
        const Vector3f* r = &b;
        if (ab < bc && ab < ca)
        {
            p = &a;
            q = &b;
            r = &c;
        }
        else if (ab > bc && bc < ca)
        {
            p = &b;
            q = &c;
            r = &a;
        }
        // The two steeper edges are cut and the flattest one stays whole, so the new edge from m
        // to n forms an extra row between r and the edge p-q.
        const Vector3f m = Midpoint(*r, *p);
        const Vector3f n = Midpoint(*r, *q);
        Emit(out, *r, m, n);
        // What remains below the tip is a four-sided piece, cut along the shorter of its diagonals
        // n-p and m-q to avoid thin triangles.
        if (SqrMagnitude(n - *p) > SqrMagnitude(m - *q))
        {
            Emit(out, m, *p, *q);
            Emit(out, n, m, *q);
        }
        else
        {
            Emit(out, n, m, *p);
            Emit(out, n, *p, *q);
        }
    }
    return out;
}

// Returns null when the device gives no buffer. The callers then keep null in the cache, so the
// next draw tries again.
VertexBuffer* MakeStaticBuffer(GfxDevice& device, const void* data, size_t bytes)
{
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer != nullptr)
        device.UpdateVertexBuffer(buffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, bytes, data, 0);
    return buffer;
}

// Expands the face table into 6 * 6 = 36 vertices on first use and returns the cached buffer after
// that.
VertexBuffer* BoxBuffer(GfxDevice& device)
{
    if (g_Geometry.box != nullptr)
        return g_Geometry.box;
    BoxVertex vertices[kFaceCount * kVerticesPerFace];
    for (int face = 0; face < kFaceCount; ++face)
    {
        for (int i = 0; i < kVerticesPerFace; ++i)
        {
            const float* v = kBoxFaces[face][i];
            vertices[face * kVerticesPerFace + i] = BoxVertex{v[0], v[1], v[2], kOpaqueWhite, v[3], v[4]};
        }
    }
    // The static makes the registration happen once, even though the geometry may be released and
    // built again. SphereBuffer registers the same function, which is harmless because a second
    // release finds the pointers already cleared.
    static const bool s_HookRegistered = RegisterGfxDeviceReleaseHook(&ReleaseSkyboxGeometry);
    (void)s_HookRegistered;
    g_Geometry.box = MakeStaticBuffer(device, vertices, sizeof(vertices));
    return g_Geometry.box;
}

VertexBuffer* SphereBuffer(GfxDevice& device)
{
    if (g_Geometry.sphere != nullptr)
        return g_Geometry.sphere;
    const std::vector<Vector3f> positions = BuildSkySphere();
    std::vector<SphereVertex> vertices;
    vertices.reserve(positions.size());
    // On a unit sphere around the origin a position is also the view direction, so it doubles as
    // the three-component texture coordinate.
    for (const Vector3f& p : positions)
        vertices.push_back(SphereVertex{p.x, p.y, p.z, kOpaqueWhite, p.x, p.y, p.z});
    static const bool s_HookRegistered = RegisterGfxDeviceReleaseHook(&ReleaseSkyboxGeometry);
    (void)s_HookRegistered;
    g_Geometry.sphere = MakeStaticBuffer(device, vertices.data(), vertices.size() * sizeof(SphereVertex));
    // DrawSphere needs the count later, when the CPU copy of the vertices no longer exists.
    g_Geometry.sphereVertexCount = static_cast<int>(vertices.size());
    return g_Geometry.sphere;
}

VertexDeclaration* Declaration(GfxDevice& device, int texCoordComponents)
{
    VertexChannelsLayout layout;
    layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
    layout.channels[kShaderChannelColor] = {0, 12, kVertexFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = {0, 16, kVertexFormatFloat, static_cast<uint8_t>(texCoordComponents)};
    return device.GetVertexDeclaration(layout);
}

// Draws a plain run of vertices without an index buffer, so shared corners are repeated in the
// data. The first vertex selects a face of the box.
void Draw(GfxDevice& device, VertexBuffer* buffer, int stride, int firstVertex, int vertexCount,
          VertexDeclaration* declaration, const VertexChannelMap& channels)
{
    const VertexStreamSource stream{buffer, static_cast<uint32_t>(stride), 0};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
}

// Limits the sphere to normal passes in these three light modes; a pass meant for other lighting
// work would otherwise draw the whole sky again.
bool IsSpherePass(const Shadrix::Pass& pass)
{
    return pass.kind == Shadrix::kPassNormal &&
           (pass.lightMode == Shadrix::kLightModeAlways || pass.lightMode == Shadrix::kLightModeVertex ||
            pass.lightMode == Shadrix::kLightModeForwardBase);
}

// Pass number and face number are the same: pass 0 draws vertices 0 to 5 (+z) and pass 3 draws
// vertices 18 to 23 (-x). The caller must have checked that there are six passes, as the pass list
// is indexed by face.
void DrawBox(GfxDevice& device, Material& material, const Shadrix::SubShader& subShader, int subShaderIndex)
{
    VertexBuffer* buffer = BoxBuffer(device);
    if (buffer == nullptr)
        return;
    VertexDeclaration* declaration = Declaration(device, 2);
    ShaderPassContext& context = GetDefaultPassContext();
    for (int face = 0; face < kFaceCount; ++face)
    {
        if (subShader.passes[static_cast<size_t>(face)]->kind != Shadrix::kPassNormal)
            continue;
        // A null channel map means the pass could not be set, and that face is left out while the
        // others go on.
        const VertexChannelMap* channels = material.SetPass(face, context, subShaderIndex);
        if (channels != nullptr)
            Draw(device, buffer, kBoxVertexSize, face * kVerticesPerFace, kVerticesPerFace, declaration, *channels);
    }
}

// Unlike the box, every accepted pass draws the complete sphere, so several passes layer over one
// another in their order.
void DrawSphere(GfxDevice& device, Material& material, Shader& shader, const Shadrix::SubShader& subShader,
                int subShaderIndex)
{
    VertexBuffer* buffer = SphereBuffer(device);
    if (buffer == nullptr)
        return;
    VertexDeclaration* declaration = Declaration(device, 3);
    ShaderPassContext& context = GetDefaultPassContext();
    for (int pass = 0; pass < subShader.passCount; ++pass)
    {
        if (!IsSpherePass(*subShader.passes[static_cast<size_t>(pass)]))
            continue;
        const VertexChannelMap* channels = material.SetPassWithShader(pass, &shader, context, subShaderIndex);
        if (channels != nullptr)
            Draw(device, buffer, kSphereVertexSize, 0, g_Geometry.sphereVertexCount, declaration, *channels);
    }
}
}  // namespace

// Centres the sky on the camera, so moving the camera brings no part of it closer. The world
// matrix holds scale and position but no rotation, so the sky does not turn with the camera.
void ComputeSkyboxMatrices(const Camera& camera, Matrix4x4f& world, Matrix4x4f& projection)
{
    const Vector3f position = camera.GetPosition();
    if (camera.IsRenderingStereo())
    {
        // A box corner is sqrt(3) times further away than a face centre. For a far plane of 1000
        // the scale is about 571.6 and the corners lie at 990, just inside the far plane of the
        // camera's own projection, which is kept here.
        world.SetScale(Vector3f(1.0f, 1.0f, 1.0f) * (camera.GetFar() * kStereoDistanceScale));
        world.Get(0, 3) = position.x;
        world.Get(1, 3) = position.y;
        world.Get(2, 3) = position.z;
        projection = camera.GetProjectionMatrix();
        return;
    }
    const float nearDistance = kNearScale * camera.GetNear();
    world.SetScale(Vector3f(1.0f, 1.0f, 1.0f) * (kDistanceScale * camera.GetFar()));
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        camera.GetSkyboxProjectionMatrix(nearDistance, projection);
    // With a camera near plane of 0.3 the near distance is 0.003. In the perspective case a point
    // at that distance gets depth -0.003 over w 0.003, which is -1, and a point 10000 away gets
    // about 0.999998. Depth thus approaches 1 without reaching it and the far side is not clipped.
    projection.Get(2, 2) = kInfiniteDepthScale;
    projection.Get(2, 3) = kInfiniteDepthOffset * nearDistance;
    projection.Get(3, 2) = -1.0f;
}

// Gives sky shaders the sun and nothing else. Without a sun the direction keeps its default and
// the colour is zero, so values left by earlier drawing do not leak into the sky.
void SetupSkyboxLighting()
{
    static BuiltinVectorName s_LightPosition("_WorldSpaceLightPos0");
    static BuiltinVectorName s_LightColor("_LightColor0");
    Vector3f direction(0.0f, 0.0f, -1.0f);
    Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    const RenderSettings* settings = GetRenderSettings();
    if (Light* sun = settings != nullptr ? settings->GetSun() : nullptr)
    {
        // The default (0, 0, -1) is the reverse of the forward axis, so after the rotation the
        // vector points towards the sun.
        if (const Transform* transform = sun->GetGameObject().QueryTransform())
            direction = RotateVectorByQuat(transform->GetRotation(), direction);
        // While a reflection probe is being rendered the colour stays zero, but the direction is
        // still set.
        if (GetReflectionProbeRenderingCount() == 0)
        {
            const ColorRGBAf& final = sun->GetFinalColor();
            color = Vector4f(final.r, final.g, final.b, final.a);
        }
    }
    // The fourth component is 0 because this is a direction and not a position.
    s_LightPosition.Set(nullptr, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    s_LightColor.Set(nullptr, color);
    GfxDevice& device = GetGfxDevice();
    device.DisableLights(0);
    // Zeroed coefficients remove the ambient light that earlier objects may have set in the
    // default pass context.
    const float zero[kSHCoefficientCount] = {};
    SetSHConstants(nullptr, GetDefaultPassContext(), zero);
}

// Finds the active subshader, replaces the matrices, sets the lighting and then draws the box or
// the sphere. Lighting and matrices must be in place before the passes are set and drawn. A
// missing material, shader or subshader ends the call before any device state changes.
void RenderSkybox(Material* material, Camera& camera)
{
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Without a runtime shader the index becomes -1, so the range check below also covers that
    // case and runtime is not dereferenced.
    const int subShaderIndex = runtime != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    if (subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= runtime->subShaders.size())
        return;
    const Shadrix::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(subShaderIndex)];
    GfxDevice& device = GetGfxDevice();
    // Must be created before the two matrix calls, because it saves the matrices they replace, and
    // it lasts until the sky has been drawn.
    DeviceMatrixScope savedMatrices;
    Matrix4x4f world;
    Matrix4x4f projection;
    ComputeSkyboxMatrices(camera, world, projection);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    SetupSkyboxLighting();
    // Six passes in both the material and the subshader select the box, one pass per face. Both
    // counts are compared because DrawBox indexes the subshader's passes while the material sets
    // them. Everything else uses the sphere.
    if (material->GetPassCount() == kFaceCount && subShader.passCount == kFaceCount && !runtime->hasBasicLitPaths)
        DrawBox(device, *material, subShader, subShaderIndex);
    else
        DrawSphere(device, *material, *shader, subShader, subShaderIndex);
}

// Without a device the buffers cannot be deleted and the pointers are just dropped.
void ReleaseSkyboxGeometry()
{
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (g_Geometry.box != nullptr)
            device.DeleteVertexBuffer(g_Geometry.box);
        if (g_Geometry.sphere != nullptr)
            device.DeleteVertexBuffer(g_Geometry.sphere);
    }
    // Resetting the whole structure also clears the vertex count and makes the next draw rebuild
    // what it needs.
    g_Geometry = SkyGeometry();
}

// Starts from an octahedron of 8 triangles, four around each pole. Subdivision raises the 24
// points to 96, 384 and 1536, and the horizon steps add more. The result is a plain triangle list
// on the unit sphere.
std::vector<Vector3f> BuildSkySphere()
{
    const Vector3f up(0, 1, 0), down(0, -1, 0), back(0, 0, -1), front(0, 0, 1), right(1, 0, 0), left(-1, 0, 0);
    std::vector<Vector3f> triangles = {up,   back,  right, up,   right, front, up,   front, left,  up,   left, back,
                                       down, right, back,  down, front, right, down, left,  front, down, back, left};
    for (int round = 0; round < kSubdivisionRounds; ++round)
        triangles = Subdivide(triangles);
    // Refinement has to follow the subdivision: every starting triangle touches a pole, where the
    // height is 1 or -1, so none would pass the threshold test before it.
    for (float threshold : kHorizonThresholds)
        triangles = RefineHorizon(triangles, threshold);
    return triangles;
}
}  // namespace SkyboxDrawing

// Resolves the material for this call and keeps no reference to it. If the cast yields null,
// RenderSkybox returns without drawing.
void RenderCameraSkybox(Camera& camera, int32_t material)
{
    SkyboxDrawing::RenderSkybox(DynamicObjectCast<Material>(InstanceIDToObject(material)), camera);
}
