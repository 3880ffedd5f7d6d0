// CharacterBehaviour: walks a character along a navigation-mesh path, corner
// by corner at its setting's speed, turning smoothly towards the next
// corner. The path is asked from the destination back to the character, so
// its last corner lies at the character. The transform is moved directly:
// the character's agent gets no destination and does not turn it.
// Customers carry it; the player's controllers derive from it.
#pragma once

#include "Managed/Engine/NavMeshAgent.h"
#include "Managed/Engine/NavMeshPath.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/CharacterSetting.h"
#include "Managed/Game/Level/CharacterStatus.h"

namespace bookstore
{
class CharacterBehaviour : public MonoBehaviour
{
public:
    void Awake();

    Ref<NavMeshAgent> getNav() const { return getNavMeshAgent; }
    // A new path over every area, from `from` to `to`.
    static Ref<NavMeshPath> CalculatePath(Vector3 from, Vector3 to);
    // Faces `target` from obj's position; the identity when they coincide.
    static Quaternion SetAngle(const Ref<GameObject>& obj, Vector3 target);
    // Gives `target` the rotation of `source`.
    static void LookToObject(const Ref<GameObject>& source, const Ref<GameObject>& target);

    // The walk, first step at once, then one step a frame. It ends one frame
    // after the arrival, at once when no path was found (logged; the caller
    // goes on as after an arrival), or at the first step that finds
    // charStatus.nowWalk cleared or a later walk of this character started. The destination is TargetObject's position
    // when thisIsObject is set, else rayHitPoint; arriving at an object, the
    // character takes that object's rotation.
    ostrac::Enumerator CharacterMoveTo(Ref<GameObject> TargetObject, Ref<GameObject> Character, Vector3 rayHitPoint,
                                       bool thisIsObject);
    // Clears nowWalk and ends a frame later, once the walk in progress has
    // seen it. Callers wait for it before they start a new walk.
    ostrac::Enumerator StopCharacterMoveTo();

    Ref<NavMeshAgent> getNavMeshAgent;
    Ref<CharacterSetting> charSetting = New<CharacterSetting>();
    Ref<CharacterStatus> charStatus = New<CharacterStatus>();
    // True while a walk step has moved the character and that walk has not
    // arrived; a cancelled walk leaves it set.
    bool playerWalk = false;

private:
    // Counts the walks started. Two scripts that stop the character in one
    // frame and then walk it would each move it every frame, towards
    // different corners, until it stood still between them; a walk's steps
    // run only while it is the latest.
    uint32_t m_WalksStarted = 0;
};
}  // namespace bookstore
