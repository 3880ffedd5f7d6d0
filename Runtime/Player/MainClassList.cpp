// The main class registration list, after the object model's own classes.
// Placeholders stand in for the classes this build does not implement.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/CloudWebServices/CloudWebServicesManager.h"
#include "Runtime/Graphics/Projector.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ClassListMacros.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Renderers/BillboardAsset.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
const ClassListEntry kMainClassList[] = {
    {UI::RectTransform::kClassID, Transform::kClassID, nullptr, &RegisterRectTransformClassInfo,
     &UI::RectTransform::InitializeClass, nullptr, nullptr},
    MOXEL_BUILT_CLASS(TimeManager, &TimeManager::InitializeClass, nullptr, &TimeManager::CleanupClass),
    MOXEL_BUILT_CLASS(InputManager, &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass),
    MOXEL_BUILT_CLASS(Camera, &Camera::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Material, nullptr, nullptr, &Material::CleanupClass),
    MOXEL_BUILT_CLASS(Mesh, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshFilter, &MeshFilter::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Renderer, &Renderer::InitializeClass, &Renderer::PostInitializeClass, &Renderer::CleanupClass),
    MOXEL_BUILT_CLASS(Texture, &Texture::InitializeClass, nullptr, &Texture::CleanupClass),
    MOXEL_BUILT_CLASS(Texture2D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(OcclusionPortal, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Skybox, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(QualitySettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Shader, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(TextAsset, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ComputeShader, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(TagManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(RenderTexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Cubemap, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUILayer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ScriptMapper, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(TrailRenderer, &TrailRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(DelayedCallManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Light, &Light::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CGProgram, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ShaderVariantCollection, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ResourceManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Texture3D, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Projector, &Projector::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LineRenderer, &LineRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Flare, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Halo, &Halo::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LensFlare, &LensFlare::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(FlareLayer, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(HaloLayer, 125, 8),
    MOXEL_BUILT_CLASS(HaloManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PreloadData, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightmapSettings, &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass),
    MOXEL_BUILT_CLASS(RenderSettings, &RenderSettings::InitializeClass, nullptr, &RenderSettings::CleanupClass),
    MOXEL_BUILT_CLASS(NamedObject, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUITexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GUIElement, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr,
                      &SkinnedMeshRenderer::CleanupClass),
    MOXEL_BUILT_CLASS(BuildSettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AssetBundle, nullptr, nullptr, nullptr),
    MOXEL_ASSET(AssetBundleManifest, 290, 130),
    MOXEL_BUILT_CLASS(RuntimeInitializeOnLoadManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CloudWebServicesManager, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(CloudServiceHandlerBehaviour, 302, 8),
    MOXEL_BUILT_CLASS(OcclusionArea, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(GraphicsSettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PlayerSettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SubstanceArchive, nullptr, &SubstanceArchive::PostInitializeClass,
                      &SubstanceArchive::CleanupClass),
    MOXEL_BUILT_CLASS(ProceduralMaterial, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ProceduralTexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LODGroup, &LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass),
    MOXEL_BUILT_CLASS(LightProbeGroup, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(WindZone, 182, 8),
    MOXEL_BUILT_CLASS(ReflectionProbe, nullptr, nullptr, nullptr),
    MOXEL_ASSET(SpeedTreeWindAsset, 228, 130),
    MOXEL_BUILT_CLASS(BillboardAsset, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BillboardRenderer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MonoScript, &MonoScript::InitializeClass, nullptr, &MonoScript::CleanupClass),
    MOXEL_BUILT_CLASS(MonoManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass),
    MOXEL_BEHAVIOUR(NetworkView, 148, 8),
    MOXEL_GLOBAL_MANAGER(NetworkManager, 149),
    MOXEL_GLOBAL_MANAGER(MasterServerInterface, 155),
    MOXEL_BUILT_CLASS(SpriteRenderer, &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass),
    MOXEL_BUILT_CLASS(Sprite, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SparseTexture, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightProbes, nullptr, nullptr, nullptr),
};
}  // namespace

ClassList GetMainClassList()
{
    return ClassList{kMainClassList, static_cast<int>(sizeof(kMainClassList) / sizeof(kMainClassList[0]))};
}
