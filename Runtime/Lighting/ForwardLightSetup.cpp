// Forward lighting's shader values and device lights.
#include "Runtime/Lighting/ForwardLightSetup.h"

#include <algorithm>

#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ObjectLightSelection.h"

namespace
{
// Turns the lights selected for an object into built-in shader values, keywords and fixed-function
// device lights. The base pass packs up to four vertex lights into vectors and then sets its main
// light; an additive pass sets one light. Both end in SetupDrawnLight, which writes to the
// device's shared built-in values, so a later set-up replaces an earlier one. The scissor helpers
// work on the device alone.
constexpr int kForwardVertexLights = 4;

// Table positions are looked up by name in the member initialisers, each a linear search with
// string compares, so one shared instance is kept.
struct ForwardLightIndices
{
    int positionX = LightBuiltinVectorIndex("moxel_4LightPosX0");
    int positionY = LightBuiltinVectorIndex("moxel_4LightPosY0");
    int positionZ = LightBuiltinVectorIndex("moxel_4LightPosZ0");
    int attenuation = LightBuiltinVectorIndex("moxel_4LightAtten0");
    int color0 = LightBuiltinVectorIndex("moxel_LightColor0");
    int lightPosition = LightBuiltinVectorIndex("_WorldSpaceLightPos0");
    int lightColor = LightBuiltinVectorIndex("_LightColor0");
    int lightMatrix = LightBuiltinMatrixIndex("_LightMatrix0");
    int vertexLightKeyword = ShaderKeywordRegistry::GetOrCreate("VERTEXLIGHT_ON");
};

// The function-local static delays the lookups to the first use, which keeps them out of static
// initialisation.
const ForwardLightIndices& Indices()
{
    static const ForwardLightIndices s_Indices;
    return s_Indices;
}

// Position, light matrix, keyword, colour and cookie of one drawn light.
void SetupDrawnLight(const Light& light, const Vector4f& position, float fade, ShaderPassContext& context)
{
    BuiltinShaderValues& values = GetGfxDevice().GetBuiltinParamValues();
    values.SetVector(Indices().lightPosition, position);
    // The current matrix is loaded first because ComputeLightMatrix writes nothing for a
    // directional light without a cookie; the write back then stores the old value rather than an
    // uninitialised one.
    Matrix4x4f lightMatrix = values.GetMatrix(Indices().lightMatrix);
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(), lightMatrix);
    values.SetMatrix(Indices().lightMatrix, lightMatrix);
    light.SetLightKeyword(context);
    light.SetShaderColorAndCookie(context, fade);
}

// The w of 0 marks a direction instead of a point; SetupForwardAddLight gives positional lights a
// w of 1.
Vector4f TowardsDirectionalLight(const Light& light)
{
    const Vector3f forward = light.GetWorldForward();
    return Vector4f(-forward.x, -forward.y, -forward.z, 0.0f);
}
}  // namespace

void SetupForwardBaseLights(const ObjectLightBlock& block, ShaderPassContext& context)
{
    const ForwardLightIndices& indices = Indices();
    BuiltinShaderValues& values = GetGfxDevice().GetBuiltinParamValues();
    const int count = block.vertexLightCount;
    MOXEL_ASSERT(count >= 0);
    if (count > 0)
    {
        float x[kForwardVertexLights] = {}, y[kForwardVertexLights] = {}, z[kForwardVertexLights] = {};
        float attenuation[kForwardVertexLights] = {1.0f, 1.0f, 1.0f, 1.0f};
        // The block's list holds the pixel lights first, so the vertex lights start right after
        // them.
        const VisibleLight* const* vertexLights = block.GetLights() + block.pixelLightCount;
        // Runs over all four slots whatever the count, so an unused slot gets a black colour and
        // does not keep that of an earlier object.
        for (int i = 0; i < kForwardVertexLights; ++i)
        {
            Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
            if (i < count)
            {
                const Light& light = *vertexLights[i]->light;
                x[i] = light.GetWorldPosition().x;
                y[i] = light.GetWorldPosition().y;
                z[i] = light.GetWorldPosition().z;
                attenuation[i] = LightQuadraticAttenuation(light.GetRange());
                float fade = 1.0f;
                // The first vertex light takes the share that the last pixel light gives up: a
                // pixel fade of 0.3 leaves it 0.7. This case wins over the next one, so a single
                // vertex light uses lastVertexLightFade only while the pixel fade is exactly 1.
                if (i == 0 && block.lastPixelLightFade != 1.0f)
                    fade = 1.0f - block.lastPixelLightFade;
                else if (i == count - 1)
                    fade = block.lastVertexLightFade;
                const ColorRGBAf& final = light.GetFinalColor();
                color = Vector4f(final.r * fade, final.g * fade, final.b * fade, final.a * fade);
            }
            // Needs the four colour entries to be consecutive in the built-in vector table.
            values.SetVector(indices.color0 + i, color);
        }
        // Stored by component, not by light: one vector holds the x of all four lights.
        values.SetVector(indices.positionX, Vector4f(x[0], x[1], x[2], x[3]));
        values.SetVector(indices.positionY, Vector4f(y[0], y[1], y[2], y[3]));
        values.SetVector(indices.positionZ, Vector4f(z[0], z[1], z[2], z[3]));
        values.SetVector(indices.attenuation, Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]));
        context.keywords.Enable(indices.vertexLightKeyword);
    }
    else
        context.keywords.Disable(indices.vertexLightKeyword);

    // Without a main light a black colour is enough; position, matrix, light keyword and cookie
    // stay as they were.
    if (block.mainLight == nullptr)
    {
        values.SetVector(indices.lightColor, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const Light& main = *block.mainLight->light;
    SetupDrawnLight(main, TowardsDirectionalLight(main), 1.0f, context);
}

void SetupForwardAddLight(const Light& light, float fade, ShaderPassContext& context)
{
    const Vector3f& position = light.GetWorldPosition();
    const Vector4f lightPosition = light.GetType() == kLightDirectional
                                       ? TowardsDirectionalLight(light)
                                       : Vector4f(position.x, position.y, position.z, 1.0f);
    SetupDrawnLight(light, lightPosition, fade, context);
}

void SetupVertexLights(int count, const VisibleLight* const* lights)
{
    // The device limit caps the count. A negative count skips the loop and reaches DisableLights
    // as 0.
    const int n = std::min(GetDeviceCaps().maxLights, count);
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetFixedFunctionLight(i, lights[i]->fade);
    GetGfxDevice().DisableLights(std::max(n, 0));
}

void SetLightScissorRect(const Rectf& screenRect, const RectInt& viewport, int flags, GfxDevice& device)
{
    const float width = static_cast<float>(viewport.width);
    const float height = static_cast<float>(viewport.height);
    Rectf rect{screenRect.x * width, screenRect.y * height, screenRect.width * width, screenRect.height * height};
    // With a viewport at x 100 and 800 wide, a screen x of 0.25 gives 200, and 300 once the origin
    // is added.
    if ((flags & 1) == 0)
    {
        rect.x += static_cast<float>(viewport.x);
        rect.y += static_cast<float>(viewport.y);
    }
    device.SetScissorRect(RoundRectToRectInt(rect));
}

void RestoreScissor(bool enabled, const RectInt& rect, GfxDevice& device)
{
    if (enabled)
        device.SetScissorRect(rect);
    else
        device.DisableScissor();
}
