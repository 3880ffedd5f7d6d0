// The module lists the player keeps: their classes' callbacks hook the
// modules into its frame, or they hold placeholders of modules this build
// does not have.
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
#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshSettings.h"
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
#include "Runtime/Player/PhysicsHooks.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Player/LegacyAnimationUpdate.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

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
};

const ClassListEntry kLegacyParticleClasses[] = {
    MOXEL_COMPONENT(ParticleAnimator, 12, 2),
    MOXEL_COMPONENT(EllipsoidParticleEmitter, 15, 88),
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

const ModuleDescriptor kPlayerListedModules[] = {
    {"ui", ListOf(kUIClasses), nullptr},
    {"animation", ListOf(kAnimationClasses), nullptr},
    {"particlesystem", ListOf(kParticleSystemClasses), nullptr},
    {"legacyparticles", ListOf(kLegacyParticleClasses), nullptr},
    {"terrain", ListOf(kTerrainClasses), nullptr},
    {"navigation", ListOf(kNavigationClasses), nullptr},
    {"terrainphysics", ListOf(kTerrainPhysicsClasses), nullptr},
    {"physics", ListOf(kPhysicsClasses), nullptr},
    {"audio", ListOf(kAudioClasses), nullptr},
};

const ModuleDescriptor* const kPlayerModuleLists[] = {
    &kPlayerListedModules[0], &kPlayerListedModules[1], &kPlayerListedModules[2],
    &kPlayerListedModules[3], &kPlayerListedModules[4], &kPlayerListedModules[5],
    &kPlayerListedModules[6], &kPlayerListedModules[7], &kPlayerListedModules[8],
};
}  // namespace

const ModuleDescriptor* const* GetPlayerModuleLists(int& count)
{
    count = static_cast<int>(sizeof(kPlayerModuleLists) / sizeof(kPlayerModuleLists[0]));
    return kPlayerModuleLists;
}
