// CameraServices: what cameras need of engine areas above them (render
// textures, the time manager, the player settings, the scripting layer, the
// renderers, the skybox), reached through entry points those areas install
// at start-up. An entry left null gives the neutral answer named beside it.
#pragma once

#include <cstdint>

class BaseRenderer;
class Object;
class Camera;
class RenderingCommandBuffer;
class RenderTexture;
class RenderSurfaceBase;
class Shader;
class CullResults;
struct SceneCullingParameters;
struct ShaderPassContext;
struct VertexChannelMap;
namespace Shadrix
{
class PropertySheet;
}  // namespace Shadrix

enum CameraScriptEvent : int
{
    kCameraFireOnPreCull,
    kCameraFireOnPreRender,
    kCameraFireOnPostRender,
    kCameraScriptEventCount,
};

// What RenderToCubemap may render into.
enum CubemapTargetCheck : int
{
    kCubemapTargetUsable,
    kCubemapNotReadable,
    kCubemapUnsupportedFormat,
    kRenderTextureNotCube,
    kCubemapTargetInvalid,
    kCubemapTargetCheckCount,
};

struct CameraTemporaryTextureDesc
{
    int width = 0;
    int height = 0;
    int depthBits = 0;
    int format = 0;
    int readWrite = 0;
    int antiAliasing = 1;
    // The name the texture carries ("Camera DepthTexture", ...).
    const char* name = "";
};

// What a light's cookie checks need of a texture.
struct TextureShape
{
    int classID = 0;
    int dataWidth = 0;
    int dataHeight = 0;
    // The size of one texel in texture units; the height is negative for a
    // render texture stored upside down.
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    // The size of the device's allocation for the texture.
    int deviceWidth = 0;
    int deviceHeight = 0;
    // The master texture limit for a texture with mipmaps, else 0.
    int mipLimit = 0;
    // A 2D texture the device cannot hold at a size that is not a power of
    // two (and no lightmap of the kind stored as is): its coordinates reach
    // only its data inside the allocation.
    bool scalesToAllocation = false;
    float uvScaleX = 1.0f;
    float uvScaleY = 1.0f;
};

struct CameraServices
{
    // The render texture of an instance ID; null (no texture) without it.
    RenderTexture* (*resolveRenderTexture)(int32_t instanceID) = nullptr;
    // Size and surfaces of a render texture; (0, 0) and null without them.
    void (*renderTextureSize)(const RenderTexture& texture, int* width, int* height) = nullptr;
    void (*renderTextureSurfaces)(RenderTexture& texture, RenderSurfaceBase** color,
                                  RenderSurfaceBase** depth) = nullptr;
    int (*renderTextureAntiAliasing)(const RenderTexture& texture) = nullptr;
    int32_t (*textureInstanceID)(const RenderTexture& texture) = nullptr;
    // Makes the device texture when it does not exist yet; true without the entry.
    bool (*createRenderTexture)(RenderTexture& texture) = nullptr;
    // The player settings' rendering path; forward (1) without it.
    int32_t (*playerRenderingPath)() = nullptr;
    // The player settings' GPU skinning; off without it.
    bool (*playerGPUSkinning)() = nullptr;
    // The time manager's frame delta and its inverse; 0 without them.
    float (*frameDeltaTime)() = nullptr;
    float (*inverseFrameDeltaTime)() = nullptr;
    // The scripting API's static "Camera" events; nothing without scripting.
    void (*fireScriptEvent)(CameraScriptEvent event, Camera& camera) = nullptr;
    // The number of displays of the shell's display manager; 1 without it.
    int (*displayCount)() = nullptr;
    // Temporary render textures of the pool; none without the entries.
    RenderTexture* (*getTemporaryTexture)(const CameraTemporaryTextureDesc& desc) = nullptr;
    void (*releaseTemporaryTexture)(RenderTexture* texture) = nullptr;
    // A full-screen copy of the source into the destination.
    void (*blitCopy)(RenderTexture* source, RenderTexture* destination) = nullptr;
    // Makes the texture the device's render target (null: the back buffer).
    void (*setActiveTexture)(RenderTexture* texture, int cubeFace) = nullptr;
    // Draws the visible renderers of the results for the camera's path.
    void (*renderLoop)(Camera& camera, CullResults& results, ShaderPassContext& context, int flags) = nullptr;
    // Draws the visible renderers into the camera depth (or depth-normals) texture.
    void (*renderDepthPass)(Camera& camera, CullResults& results, bool withNormals) = nullptr;
    // The shader of an instance ID; null without it.
    Shader* (*resolveShader)(int32_t instanceID) = nullptr;
    // The shader of that name when the device supports it; null otherwise.
    Shader* (*findSupportedShader)(const char* name) = nullptr;
    // Sets a global shader texture property.
    void (*setGlobalTexture)(int nameID, RenderTexture* texture) = nullptr;
    // Draws the skybox material (an instance ID) around the camera with its
    // skybox projection; no skybox without it.
    void (*renderSkybox)(Camera& camera, int32_t material) = nullptr;
    // Reads the current target's pixels into face `face` of a cube map, or
    // draws the texture into face `face` of a cube render texture.
    void (*copyIntoCubeFace)(RenderTexture& source, int32_t cubeTexture, int face) = nullptr;
    // Whether the texture (a cube map or a cube render texture) can be
    // rendered to; invalid without the entry. Its data width.
    CubemapTargetCheck (*checkCubemapTarget)(int32_t cubeTexture) = nullptr;
    int (*cubemapDataWidth)(int32_t cubeTexture) = nullptr;
    // Uploads a cube map's pixels after its faces were rendered.
    void (*finishCubemap)(int32_t cubeTexture) = nullptr;
    // Draws the camera's GUI layer and its lens flares when it has them.
    void (*renderGUILayer)(Camera& camera) = nullptr;
    void (*renderFlares)(Camera& camera) = nullptr;
    // Brings renderers up to date before anything is drawn.
    void (*updateAllRenderers)() = nullptr;
    // The UI canvas module's two before-render hooks.
    void (*canvasBeforeRender)() = nullptr;
    // The class and data size of a texture; false when the instance ID is
    // not a loaded texture (cookies are then kept as they are).
    bool (*textureShape)(int32_t instanceID, TextureShape& shape) = nullptr;
    // Sets a texture property (an instance ID) of the pass context.
    void (*bindTexture)(ShaderPassContext& context, int nameID, int32_t texture) = nullptr;
    // The built-in light attenuation texture's instance ID; 0 without it.
    int32_t (*builtinAttenuationTexture)() = nullptr;
    // Whether a renderer drawn by a deferred path (2 or 3) still needs
    // per-object lights: one of its materials draws after the opaque
    // queues or has no sub-shader for that path; true without the entry.
    bool (*rendererNeedsDeferredLights)(const BaseRenderer& renderer, int renderingPath) = nullptr;
    // Whether the scene's lighting has probe tetrahedra and light probes;
    // neither without the entry.
    void (*sceneLightProbeFacts)(bool* hasTetrahedra, bool* hasProbes) = nullptr;
    // Clears the current target within the viewport (through the device or
    // by drawing a quad); a plain device clear without the entry.
    void (*clearRenderTarget)(uint32_t flags, const float color[4], float depth, int stencil) = nullptr;
    // Replays one command buffer; command buffers run nothing without it.
    void (*executeCommandBuffer)(RenderingCommandBuffer& buffer, ShaderPassContext& context) = nullptr;
    // The built-in textures the render settings hand to shaders besides the
    // attenuation: the halo fall-off and a Texture2D resource of the
    // built-in resources by name (instance IDs); 0 without them.
    int32_t (*builtinHaloTexture)() = nullptr;
    int32_t (*builtinTexture2D)(const char* name) = nullptr;
    // A Mesh resource of the built-in resources by name; 0 without it.
    int32_t (*builtinMesh)(const char* name) = nullptr;
    // The screen manager's height in pixels; 0 without it.
    int (*screenHeight)() = nullptr;
    // Sets pass 0 of the process-wide material of a built-in effect shader
    // (found by its script-mapper name, the material made on first need)
    // with the context; the pass's channels, or null without the shader.
    const VertexChannelMap* (*setEffectShaderPass)(const char* shaderName, ShaderPassContext& context) = nullptr;
    // A new sheet of a built-in effect shader's defaults, whose one
    // reference the caller holds; null without the shader.
    Shadrix::PropertySheet* (*createEffectShaderSheet)(const char* shaderName) = nullptr;
    // The passes of the effect shader's active sub-shader; none without it.
    int (*effectShaderPassCount)(const char* shaderName) = nullptr;
    // Sets that pass with the sheet's properties over the context's; the
    // pass's channels, or null without the shader or the pass.
    const VertexChannelMap* (*setEffectShaderSheetPass)(const char* shaderName, int pass,
                                                        const Shadrix::PropertySheet& sheet,
                                                        ShaderPassContext& context) = nullptr;
    // Sets a texture property (an instance ID) of a sheet; nothing for an
    // instance ID that is not a texture.
    void (*setSheetTexture)(Shadrix::PropertySheet& sheet, int nameID, int32_t texture) = nullptr;
    // Destroys the object through the delayed calls after `delay` seconds;
    // nothing is destroyed without it.
    void (*destroyObjectDelayed)(Object* object, float delay) = nullptr;
};

// The installed services; a copy is kept.
void SetCameraServices(const CameraServices& services);
const CameraServices& GetCameraServices();

// What cameras need of the scene's classes above them, each entry set by its
// class when the class is initialized (the light's culling by the light
// class, the scene's skybox by the render settings' class), so a program
// that registers the class gets the entry whatever services it installs.
struct CameraSceneHooks
{
    // The visible lights of a scene cull and their shadow entries, while the
    // visible lists are made; no lights are added without it.
    void (*cullLights)(const SceneCullingParameters& parameters, CullResults& results) = nullptr;
    // Each visible renderer's lights, once the visible lists are combined;
    // none without it.
    void (*cullPerObjectLights)(CullResults& results) = nullptr;
    // Releases the temporaries of the command buffers of the results' lights
    // that cast shadows, after the camera rendered; nothing without it.
    void (*releaseShadowLightTemporaries)(const CullResults& results) = nullptr;
    // The scene's skybox material (an instance ID); none (0) without it.
    int32_t (*sceneSkyboxMaterial)() = nullptr;
};

// Zeroed before any class is initialized; entries are set in place.
CameraSceneHooks& GetCameraSceneHooks();

// The depth-normals texture's shader when the device supports it; none otherwise.
Shader* GetCameraDepthNormalsShader();
