// The module class lists, in their order of registration. The two modules
// whose classes are not in this system have no list.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/ParticleSystem/MeshParticleEmitter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/Player/ClassListMacros.h"
#include "Runtime/Player/LegacyAnimationUpdate.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/Player/PhysicsHooks.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamTexture.h"

namespace
{
const ClassListEntry kUIClasses[] = {
    MOXEL_BUILT_CLASS(UI::CanvasRenderer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::CanvasGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::Canvas, &InstallCanvasHooks, nullptr, &RemoveCanvasHooks),
};

const ClassListEntry kAnimationClasses[] = {
    MOXEL_BUILT_CLASS(Animation, &InstallLegacyAnimationUpdate, nullptr, &RemoveLegacyAnimationUpdate),
    MOXEL_BUILT_CLASS(AnimationClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(RuntimeAnimatorController, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnimatorController, &AnimatorController::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Animator, nullptr, nullptr, nullptr),
    MOXEL_ASSET(Avatar, 90, 130),
    MOXEL_BUILT_CLASS(Motion, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AnimatorOverrideController, &AnimatorOverrideController::InitializeClass, nullptr, nullptr),
};

const ClassListEntry kParticleSystemClasses[] = {
    MOXEL_COMPONENT(ParticleSystem, 198, 2),
    MOXEL_PLACEHOLDER(ParticleSystemRenderer, 199, 25, PlaceholderRenderer<kRendererParticleSystem>, false),
};

const ClassListEntry kLegacyParticleClasses[] = {
    MOXEL_COMPONENT(ParticleAnimator, 12, 2),
    MOXEL_COMPONENT(EllipsoidParticleEmitter, 15, 88),
    MOXEL_PLACEHOLDER(ParticleRenderer, 26, 25, PlaceholderRenderer<kRendererParticle>, false),
    MOXEL_COMPONENT(WorldParticleCollider, 76, 2),
    MOXEL_BUILT_OVER_PLACEHOLDER(MeshParticleEmitter, MeshParticleEmitter::kParticleEmitterClassID),
    MOXEL_ABSTRACT_COMPONENT(ParticleEmitter, 88, 2),
};

const ClassListEntry kTerrainClasses[] = {
    MOXEL_ASSET(TerrainData, 156, 130),
    MOXEL_BEHAVIOUR(Terrain, 218, 8),
    MOXEL_COMPONENT(Tree, 193, 2),
};

const ClassListEntry kNavigationClasses[] = {
    MOXEL_BUILT_CLASS(NavMeshAreas, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshData, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshObsolete, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshSettings, &InitializeNavMeshSettingsClass, nullptr, &CleanupNavMeshSettingsClass),
    MOXEL_BUILT_CLASS(OffMeshLink, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr, nullptr),
};

const ClassListEntry kTerrainPhysicsClasses[] = {
    MOXEL_COMPONENT(TerrainCollider, 154, 56),
};

const ClassListEntry kPhysicsClasses[] = {
    MOXEL_BUILT_CLASS(Rigidbody, &Rigidbody::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicsManager, &InitializePhysicsWithHooks, nullptr, &CleanupPhysicsWithHooks),
    MOXEL_BUILT_CLASS(Collider, &Collider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Joint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(HingeJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshCollider, &MeshCollider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BoxCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ConstantForce, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PhysicMaterial, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SphereCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CapsuleCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(FixedJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CharacterController, &CharacterController::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CharacterJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SpringJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(WheelCollider, &WheelCollider::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ConfigurableJoint, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Cloth, nullptr, nullptr, nullptr),
};

const ClassListEntry kPhysics2DClasses[] = {
    MOXEL_GLOBAL_MANAGER(Physics2DSettings, 19),
    MOXEL_BUILT_CLASS(Rigidbody2D, nullptr, nullptr, nullptr),
    MOXEL_ASSET(PhysicsMaterial2D, 62, 130),
    MOXEL_BUILT_CLASS(Collider2D, &Collider2D::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CircleCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(PolygonCollider2D, 60, 53),
    MOXEL_BUILT_CLASS(BoxCollider2D, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(EdgeCollider2D, 68, 53),
    MOXEL_ABSTRACT_BEHAVIOUR(Joint2D, 230, 8),
    MOXEL_ABSTRACT_BEHAVIOUR(AnchoredJoint2D, 229, 230),
    MOXEL_BEHAVIOUR(SpringJoint2D, 231, 229),
    MOXEL_BEHAVIOUR(DistanceJoint2D, 232, 229),
    MOXEL_BEHAVIOUR(HingeJoint2D, 233, 229),
    MOXEL_BEHAVIOUR(SliderJoint2D, 234, 229),
    MOXEL_BEHAVIOUR(WheelJoint2D, 235, 229),
    MOXEL_ABSTRACT_BEHAVIOUR(PhysicsUpdateBehaviour2D, 246, 8),
    MOXEL_BEHAVIOUR(ConstantForce2D, 247, 246),
    MOXEL_ABSTRACT_BEHAVIOUR(Effector2D, 248, 8),
    MOXEL_BEHAVIOUR(AreaEffector2D, 249, 248),
    MOXEL_BEHAVIOUR(PointEffector2D, 250, 248),
    MOXEL_BEHAVIOUR(PlatformEffector2D, 251, 248),
    MOXEL_BEHAVIOUR(SurfaceEffector2D, 252, 248),
};

const ClassListEntry kAudioClasses[] = {
    MOXEL_BUILT_CLASS(AudioManager, &InstallAudioScriptingHooks, nullptr, &RemoveAudioScriptingHooks),
    MOXEL_BUILT_CLASS(AudioListener, &AudioListener::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioSource, &AudioSource::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioBehaviour, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SampleClip, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioHighPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioChorusFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioReverbZone, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioEchoFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioLowPassFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioDistortionFilter, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioFilter, &AudioFilter::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioMixer, &AudioMixer::InitializeClass, nullptr, &AudioMixer::CleanupClass),
    MOXEL_BUILT_CLASS(AudioMixerGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AudioMixerSnapshot, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BaseVideoTexture, &BaseVideoTexture::InitializeClass, nullptr, &BaseVideoTexture::CleanupClass),
    {WebCamTexture::kClassID, Texture::kClassID, nullptr, &RegisterWebCamTextureClass, nullptr, nullptr, nullptr},
};

const ClassListEntry kTextRenderingClasses[] = {
    MOXEL_BUILT_CLASS(Font, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(GUIText, 132, 133),
    MOXEL_BUILT_CLASS(TextMesh, nullptr, nullptr, nullptr),
};

const ClassListEntry kOcclusionCullingClasses[] = {
    MOXEL_BUILT_CLASS(SceneSettings, nullptr, nullptr, nullptr),
};

template <size_t N>
constexpr ClassList ListOf(const ClassListEntry (&entries)[N])
{
    return ClassList{entries, static_cast<int>(N)};
}

const ClassList kModuleClassLists[] = {
    ListOf(kUIClasses),           ListOf(kAnimationClasses),     ListOf(kParticleSystemClasses),
    ListOf(kLegacyParticleClasses), ListOf(kTerrainClasses),     ListOf(kNavigationClasses),
    ListOf(kTerrainPhysicsClasses), ListOf(kPhysicsClasses),     ListOf(kPhysics2DClasses),
    ListOf(kAudioClasses),        ListOf(kTextRenderingClasses), ListOf(kOcclusionCullingClasses),
};
}  // namespace

const ClassList* GetModuleClassLists(int& count)
{
    count = static_cast<int>(sizeof(kModuleClassLists) / sizeof(kModuleClassLists[0]));
    return kModuleClassLists;
}
