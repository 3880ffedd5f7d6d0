/*
 * Gives the camera code its way to render textures, player settings, frame time, script events,
 * canvases and built-in resources without depending on them directly. InstallPlayerCameraServices
 * gathers the free functions below into one table of function pointers and hands it over;
 * UninstallPlayerCameraServices puts an empty table in its place. The functions look their
 * managers and objects up at every call and fall back to a neutral result when one is absent.
 * Objects cross this border mostly as instance IDs, which are resolved again on use. The only
 * state kept here is the map of effect shader materials, which CleanupEffectShaderMaterials must
 * empty at the end of a run.
 */
#include "Runtime/Player/PlayerCameraServices.h"

#include <map>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Graphics/CommandBufferExecution.h"
#include "Runtime/Graphics/GraphicsBlit.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObjectDelayed.h"
#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/RenderSettings/FlareManager.h"
#include "Runtime/Renderers/CameraSceneDrawing.h"
#include "Runtime/Renderers/ImmediateClears.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkyboxDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/Texture.h"

RenderTexture* ResolveRenderTexture(int32_t instanceID)
{
    return DynamicObjectCast<RenderTexture>(Object::IDToPointer(instanceID));
}

namespace
{

void RenderTextureSize(const RenderTexture& texture, int* width, int* height)
{
    *width = texture.GetWidth();
    *height = texture.GetHeight();
}

void RenderTextureSurfaces(RenderTexture& texture, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    *color = texture.GetColorSurface();
    *depth = nullptr;
}

Shader* ResolveShader(int32_t instanceID) { return DynamicObjectCast<Shader>(Object::IDToPointer(instanceID)); }

// True when the texture is usable on return: an existing one is left as it is, and Create runs
// only for one not yet created.
bool CreateRenderTexture(RenderTexture& texture) { return texture.IsCreated() || texture.Create(); }

int32_t TextureInstanceID(const RenderTexture& texture) { return texture.GetInstanceID(); }

// Fills the shape for any kind of texture, not just render textures. When the ID names no texture
// it returns false and leaves the caller's shape untouched.
bool TextureShapeOf(int32_t instanceID, TextureShape& shape)
{
    const Texture* texture = DynamicObjectCast<Texture>(Object::IDToPointer(instanceID));
    if (texture == nullptr)
        return false;
    shape.classID = texture->GetCachedClassID();
    shape.dataWidth = texture->GetDataWidth();
    shape.dataHeight = texture->GetDataHeight();
    shape.texelWidth = texture->GetTexelSizeX();
    shape.texelHeight = texture->GetTexelSizeY();
    shape.deviceWidth = texture->GetGLWidth();
    shape.deviceHeight = texture->GetGLHeight();
    // The master texture limit applies only to textures with mip levels; one without them reports
    // 0, as it has no smaller level to fall back on.
    shape.mipLimit = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    constexpr int kLightmapStoredAsIs = 6;
    // All three conditions must hold: a 2D texture, no support for its non-power-of-two size, and
    // a lightmap format other than the one stored as is.
    shape.scalesToAllocation = texture->GetDimension() == Shadrix::kTexDim2D && !texture->IsNonPowerOfTwoSupported() &&
                               texture->GetLightmapFormat() != kLightmapStoredAsIs;
    shape.uvScaleX = texture->GetUVScaleX();
    shape.uvScaleY = texture->GetUVScaleY();
    return true;
}

// An ID that names no texture leaves the sheet as it was, so a value set earlier under the same
// name stays in force.
void SetSheetTexture(Shadrix::PropertySheet& sheet, int nameID, int32_t instanceID)
{
    if (Texture* texture = DynamicObjectCast<Texture>(Object::IDToPointer(instanceID)))
        sheet.SetTexture(nameID, &texture->GetTexEnvSource());
}

void BindTexture(ShaderPassContext& context, int nameID, int32_t instanceID)
{
    SetSheetTexture(context.properties, nameID, instanceID);
}

void SetGlobalTexture(int nameID, RenderTexture* texture)
{
    // Null does not clear the global: the texture set before stays bound to the name.
    if (texture == nullptr)
        return;
    GetDefaultPassContext().properties.SetTexture(nameID, &texture->GetTexEnvSource());
}

void ClearCurrentTarget(uint32_t flags, const float color[4], float depth, int stencil)
{
    ClearRenderTarget(flags, color, depth, stencil, GetDefaultPassContext());
}

// Camera code gets the forward path as the default while no player settings are loaded.
int32_t PlayerRenderingPath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_RenderingPath : Camera::kRenderPathForward;
}

bool PlayerGPUSkinning()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->gpuSkinning;
}

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetActiveTime().deltaTime : 0.0f;
}

float InverseFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetActiveTime().invDeltaTime : 0.0f;
}

// Calls the static script method for a camera event with the camera's wrapper as its one argument.
// A script exception is logged against the camera and goes no further, so rendering carries on
// after it.
void FireScriptEvent(CameraScriptEvent event, Camera& camera)
{
    const ScriptingManager* scripting = GetScriptingManager();
    if (scripting == nullptr)
        return;
    const CommonScriptingClasses& common = scripting->GetCommonClasses();
    // Indexed by the event's value, so the order here must follow the order of CameraScriptEvent.
    // The assertion below catches a changed count but not a changed order.
    const ScriptingMethodPtr methods[kCameraScriptEventCount] = {
        common.cameraFireOnPreCull, common.cameraFireOnPreRender, common.cameraFireOnPostRender};
    static_assert(kCameraScriptEventCount == 3, "one method per camera event");
    // A method the scripting side did not provide is skipped before a wrapper is made for the
    // camera.
    if (methods[event] == nullptr)
        return;
    ScriptingObjectRef wrapper = GetScriptingWrapper(&camera);
    ScriptingArguments arguments;
    arguments.AddObject(wrapper.Get());
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingInvokeMethod(methods[event], nullptr, arguments, &exception);
    if (exception)
        LogScriptingException(exception.Get(), "", camera.GetInstanceID());
}

// Never below 1: a missing access table, a missing listing function and an empty list all count as
// one display.
int DisplayCount()
{
    const DisplayManagerAccess* access = GetDisplayManagerAccess();
    if (access == nullptr || access->listedScreens == nullptr)
        return 1;
    const size_t listed = access->listedScreens().size();
    return listed > 0 ? static_cast<int>(listed) : 1;
}

// Null without a pool or for a width or height of zero or less, so callers must check the result.
// A texture obtained here goes back through ReleaseTemporaryTexture.
RenderTexture* GetTemporaryTexture(const CameraTemporaryTextureDesc& desc)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr || desc.width <= 0 || desc.height <= 0)
        return nullptr;
    RenderTexture* texture =
        pool->GetTempBuffer(desc.width, desc.height, desc.depthBits, desc.format, 0, desc.readWrite, desc.antiAliasing);
    // Buffers are pooled, so the name is set on every request to match the present use and not an
    // earlier one.
    if (texture != nullptr)
        texture->SetName(desc.name);
    return texture;
}

void ReleaseTemporaryTexture(RenderTexture* texture)
{
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseTempBuffer(texture);
}

// Canvases are updated first and the will-render notice is sent after, the same order in which
// PlayerLoop updates camera-space canvases and then sends it.
void CanvasBeforeRender()
{
    const PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    CallPlayerLoopHook(callbacks.CanvasUpdateForRendering);
    CallPlayerLoopHook(callbacks.CanvasSendWillRender);
}

// 0 stands for no object in the built-in lookups below, so a missing resource comes back as ID 0.
int32_t InstanceIDOrNone(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

int32_t BuiltinHaloTexture() { return InstanceIDOrNone(GetBuiltinHaloTexture()); }

int32_t BuiltinTexture2D(const char* name)
{
    return InstanceIDOrNone(GetBuiltinResources().GetResource(Texture2D::kClassID, name));
}

int32_t BuiltinMesh(const char* name)
{
    return InstanceIDOrNone(GetBuiltinResources().GetResource(Mesh::kClassID, name));
}

int ScreenHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

// Directs drawing to a texture, or to the back buffer when the texture is null. The render targets
// and the device's record of the active texture are set separately, and both must agree for later
// code that asks which texture is active.
void SetActiveTexture(RenderTexture* texture, int cubeFace)
{
    // A temporary texture has no surfaces until it is first made active, and
    // a depth texture draws into its own depth surface.
    if (texture != nullptr && !texture->IsCreated())
        RenderTexture::SetActive(texture, 0, cubeFace, 0);
    GfxDevice& device = GetGfxDevice();
    RenderTargetSetup setup;
    setup.colorCount = 1;
    // The back buffer has no faces, so a null texture gives -1 whatever face was passed in.
    setup.cubeFace = texture != nullptr ? cubeFace : -1;
    setup.color[0] = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
    setup.depth = texture != nullptr ? texture->GetDepthSurface() : device.GetBackBufferDepthSurface();
    // Without a colour surface the targets set before stay in place, though the active texture
    // below is still recorded.
    if (setup.color[0] != nullptr)
        device.SetRenderTargets(setup);
    device.SetActiveRenderTexture(texture);
}
int32_t BuiltinAttenuationTexture()
{
    const Texture2D* texture = GetBuiltinAttenuationTexture();
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

void SceneLightProbeFacts(bool* hasTetrahedra, bool* hasProbes)
{
    const LightmapSettings* settings = GetLightmapSettings();
    *hasTetrahedra = settings != nullptr && settings->HasLightProbeTetrahedra();
    *hasProbes = settings != nullptr && settings->HasLightProbes();
}

// Decides whether a renderer drawn in a deferred path still needs its lights listed. One material
// is enough: either its queue lies past the first queue range, or its shader has no subshader for
// the path's light mode. A renderer with no materials gives false.
bool RendererNeedsDeferredLights(const BaseRenderer& renderer, int renderingPath)
{
    // The pre-pass path is checked through its base light mode; any other value of renderingPath
    // is treated as deferred.
    const int shaderPath = Shadrix::GetLightModeRenderPath(
        renderingPath == Camera::kRenderPathPrePass ? Shadrix::kLightModePrepassBase : Shadrix::kLightModeDeferred);
    for (int index = 0; index < renderer.GetMaterialCount(); ++index)
    {
        const Material* material =
            DynamicObjectCast<Material>(InstanceIDToObject(renderer.GetMaterial(index).GetInstanceID()));
        // An empty or destroyed material slot is judged by the default material. If that is
        // missing too, the slot has no say in the result.
        if (material == nullptr)
            material = Material::GetDefaultMaterial();
        if (material == nullptr)
            continue;
        // The queue is checked before the shader, so a late-queue material answers true even when
        // it has no shader.
        if (material->GetActualRenderQueue() > kFirstQueueLastRenderQueue)
            return true;
        const Shader* shader = material->GetShader();
        if (shader == nullptr)
            continue;
        // A shader without its runtime form counts as not supporting the path. An entry of -1 in
        // pathSubShader marks a path that no subshader serves.
        const Shadrix::RuntimeShader* runtime = shader->GetRuntimeShader();
        if (runtime == nullptr || runtime->pathSubShader[shaderPath] == -1)
            return true;
    }
    return false;
}
}  // namespace

// PlayerLoop runs the same two steps itself with the trail update between them; this function
// serves callers outside that sequence.
void CompleteParticlesAndRenderers()
{
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->CompleteUpdate();
    Renderer::ProcessPendingSceneUpdates();
}

namespace
{
// Kept by instance ID: the materials go with the object model.
std::map<std::string, int32_t>& EffectShaderMaterials()
{
    // Built on the first call and shared by all the functions below. It is not locked, so they
    // must all run on the same thread.
    static std::map<std::string, int32_t> s_Materials;
    return s_Materials;
}

// The process-wide material of a built-in effect shader, made on first
// need; null without the shader.
Material* EffectShaderMaterial(const char* shaderName)
{
    // A first request adds the name with ID 0. The reference stays valid while other names are
    // added, as map entries do not move, so the ID written below lands in the map.
    int32_t& materialID = EffectShaderMaterials()[shaderName];
    Material* material = DynamicObjectCast<Material>(Object::IDToPointer(materialID));
    // True on first use and also after the material has been destroyed elsewhere; in both cases a
    // new material replaces the stale ID.
    if (material == nullptr)
    {
        Shader* shader = FindShaderThroughScriptMapper(shaderName);
        // The entry keeps its old ID, so the next call looks for the shader again instead of
        // remembering the failure.
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
        materialID = material->GetInstanceID();
    }
    // Callers use GetShader on the result without a check, so a material that has lost its shader
    // must come back as null.
    return material->GetShader() != nullptr ? material : nullptr;
}

// Sets pass 0 with the material's own properties. SetEffectShaderSheetPass is the variant for
// another pass or a separate property sheet.
const VertexChannelMap* SetEffectShaderPass(const char* shaderName, ShaderPassContext& context)
{
    Material* material = EffectShaderMaterial(shaderName);
    if (material == nullptr)
        return nullptr;
    Shader* shader = material->GetShader();
    return material->SetPassWithShader(0, shader, context, shader->GetActiveSubShaderIndex());
}

Shadrix::PropertySheet* CreateEffectShaderSheet(const char* shaderName)
{
    Material* material = EffectShaderMaterial(shaderName);
    return material != nullptr ? material->GetShader()->CreatePropertySheet() : nullptr;
}

// 0 when the shader is not found, so a loop over the passes simply does not run.
int EffectShaderPassCount(const char* shaderName)
{
    Material* material = EffectShaderMaterial(shaderName);
    return material != nullptr ? material->GetPassCount() : 0;
}

// The sheet stands in for the material's own; the material's state key
// still finds the pass's state objects, as the shader's render state
// reads no property the sheet could change.
const VertexChannelMap* SetEffectShaderSheetPass(const char* shaderName, int pass, const Shadrix::PropertySheet& sheet,
                                                 ShaderPassContext& context)
{
    Material* material = EffectShaderMaterial(shaderName);
    if (material == nullptr)
        return nullptr;
    material->GetPropertySheet();
    // The state key read below comes from these hashes; with stale ones the pass could be matched
    // to state objects of earlier property values.
    if (material->AreHashesDirty())
        material->UpdateHashes();
    Shader* shader = material->GetShader();
    return shader->SetPass(shader->GetActiveSubShaderIndex(), pass, material->GetStateKeyHash(), &sheet, context);
}
}  // namespace

// The table is filled in a local variable and handed over in a single call, so cameras never see
// it half filled. A new service needs its line here, or its slot keeps the default value of
// CameraServices.
void InstallPlayerCameraServices()
{
    CameraServices services;
    services.resolveRenderTexture = &ResolveRenderTexture;
    services.renderTextureSize = &RenderTextureSize;
    services.renderTextureSurfaces = &RenderTextureSurfaces;
    services.createRenderTexture = &CreateRenderTexture;
    services.resolveShader = &ResolveShader;
    services.textureInstanceID = &TextureInstanceID;
    services.playerRenderingPath = &PlayerRenderingPath;
    services.playerGPUSkinning = &PlayerGPUSkinning;
    services.frameDeltaTime = &FrameDeltaTime;
    services.inverseFrameDeltaTime = &InverseFrameDeltaTime;
    services.fireScriptEvent = &FireScriptEvent;
    services.displayCount = &DisplayCount;
    services.getTemporaryTexture = &GetTemporaryTexture;
    services.releaseTemporaryTexture = &ReleaseTemporaryTexture;
    services.setActiveTexture = &SetActiveTexture;
    services.updateAllRenderers = &CompleteParticlesAndRenderers;
    services.canvasBeforeRender = &CanvasBeforeRender;
    services.renderLoop = &DrawVisibleRenderers;
    services.renderDepthPass = &DrawCameraDepthPass;
    services.textureShape = &TextureShapeOf;
    services.bindTexture = &BindTexture;
    services.setGlobalTexture = &SetGlobalTexture;
    services.builtinAttenuationTexture = &BuiltinAttenuationTexture;
    services.rendererNeedsDeferredLights = &RendererNeedsDeferredLights;
    services.sceneLightProbeFacts = &SceneLightProbeFacts;
    services.clearRenderTarget = &ClearCurrentTarget;
    services.executeCommandBuffer = &Execute;
    services.builtinHaloTexture = &BuiltinHaloTexture;
    services.builtinTexture2D = &BuiltinTexture2D;
    services.builtinMesh = &BuiltinMesh;
    // Narrows BlitCopy to the two textures this slot passes; without captures the lambda converts
    // to a plain function pointer.
    services.blitCopy = [](RenderTexture* source, RenderTexture* destination) {
        BlitCopy(source, destination);
    };
    services.renderSkybox = &RenderCameraSkybox;
    services.screenHeight = &ScreenHeight;
    services.setEffectShaderPass = &SetEffectShaderPass;
    services.createEffectShaderSheet = &CreateEffectShaderSheet;
    services.effectShaderPassCount = &EffectShaderPassCount;
    services.setEffectShaderSheetPass = &SetEffectShaderSheetPass;
    services.setSheetTexture = &SetSheetTexture;
    services.renderFlares = &RenderCameraFlares;
    services.renderGUILayer = &RenderCameraGUILayer;
    services.destroyObjectDelayed = &DestroyObjectDelayed;
    SetCameraServices(services);
}

// Must come before the managers behind the services are torn down for good, as it is what cuts the
// cameras off from these functions.
void UninstallPlayerCameraServices() { SetCameraServices(CameraServices()); }

void CleanupEffectShaderMaterials()
{
    // Goes through the instance IDs, so a material already destroyed with the object model is
    // passed over and not destroyed twice.
    for (const auto& [name, materialID] : EffectShaderMaterials())
        if (Object* material = Object::IDToPointer(materialID))
            DestroySingleObject(material);
    // Drops the old IDs as well, so a later start cannot resolve one of them to an unrelated
    // object.
    EffectShaderMaterials().clear();
}
