// The controller base: its user list and its links to the clips it plays.
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

// Passes changes from clips to the objects that use the controller, through two link lists: one of
// users, one joined to the watched clips that a derived class names.
RuntimeAnimatorController::RuntimeAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this), m_ClipLinks(this)
{}

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    // Must come before the lists are cleared, as an empty user list would reach nobody.
    NotifyControllerUsers();
    m_ClipLinks.Clear();
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

void RuntimeAnimatorController::RelinkClipDependencies()
{
    // Dropping the old links first keeps repeated calls from piling them up and lets go of clips
    // no longer watched.
    m_ClipLinks.Clear();
    for (const PPtr<AnimationClip>& reference : CollectWatchedClips())
    {
        // A reference that resolves to no clip is skipped.
        if (auto* clip = DynamicObjectCast<AnimationClip>(InstanceIDToObject(reference.GetInstanceID())))
            clip->AddMotionUser(m_ClipLinks);
    }
}

void RuntimeAnimatorController::NotifyControllerUsers() { m_Users.NotifyAll(kOnDidModifyAnimatorController); }

IMPLEMENT_OBJECT_TRANSFERS(RuntimeAnimatorController)
