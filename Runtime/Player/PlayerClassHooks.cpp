// The player's own set-up and clean-up of the shipped modules' classes that
// it hooks into its frame or its scripting side.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/AnimatorUpdateHooks.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/LegacyAnimationUpdate.h"
#include "Runtime/Player/LegacyParticleHooks.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/Player/Physics2DHooks.h"
#include "Runtime/Player/PhysicsHooks.h"
#include "Runtime/Player/TextHooks.h"
#include "Runtime/Player/TimedParticleUpdate.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/UI/Canvas.h"

namespace
{
// Each row pairs a class ID with the function run at the class's set-up and the one run at its
// clean-up. A null clean-up, as for Rigidbody2D, means the player has nothing of its own to undo.
// The three physics rows run the class's own set-up inside their function before installing
// anything, so these functions must not be reduced to the hooks alone.
const ClassHook kPlayerClassHooks[] = {
    {AudioManager::kClassID, &InstallAudioScriptingHooks, &RemoveAudioScriptingHooks},
    {UI::Canvas::kClassID, &InstallCanvasHooks, &RemoveCanvasHooks},
    {Animation::kClassID, &InstallLegacyAnimationUpdate, &RemoveLegacyAnimationUpdate},
    {Animator::kClassID, &InstallAnimatorUpdateHooks, &RemoveAnimatorUpdateHooks},
    {NavMeshSettings::kClassID, &InitializeNavMeshSettingsClass, &CleanupNavMeshSettingsClass},
    {PhysicsManager::kClassID, &InitializePhysicsWithHooks, &CleanupPhysicsWithHooks},
    {Physics2DSettings::kClassID, &InitializePhysics2DWithHooks, &CleanupPhysics2DWithHooks},
    {Rigidbody2D::kClassID, &InitializeRigidbody2DWithRootMotion, nullptr},
    {ParticleSystem::kClassID, &InstallParticleSystemHooks, &RemoveParticleSystemHooks},
    {ParticleEmitter::kClassID, &InstallLegacyParticleHooks, &RemoveLegacyParticleHooks},
    {Font::kClassID, &InitializeFontWithHooks, &CleanupFontWithHooks},
};
}  // namespace

// Hands out the table itself, not a copy; it has static storage, so the pointer stays valid for
// the whole run.
const ClassHook* GetPlayerClassHooks(int& count)
{
    // Worked out from the array, so a new row needs no other change. The eleven rows above give
    // 11.
    count = static_cast<int>(sizeof(kPlayerClassHooks) / sizeof(kPlayerClassHooks[0]));
    return kPlayerClassHooks;
}
