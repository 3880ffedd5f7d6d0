/*
 * Moves a character along a path inside a coroutine that does one step and then yields. A walk
 * goes on only while charStatus->nowWalk is set and its own number is still the latest in
 * m_WalksStarted, so it can be ended by StopCharacterMoveTo or by a newer walk. CalculatePath
 * supplies the corners, SetAngle the rotation to turn towards, and LookToObject the final pose.
 */
#include "Managed/Game/Level/CharacterBehaviour.h"

#include "Managed/Engine/NavMesh.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
// Long enough that the walk in progress takes one more step and sees the
// cleared flag: any frame of the clock is longer.
constexpr float kStopWaitSeconds = 0.001f;
// With RotateSpeed 1 and a frame of 0.02 seconds the Slerp factor is 0.2, a fifth of the remaining
// turn.
constexpr float kTurnRatePerRotateSpeed = 10.0f;
}  // namespace

void CharacterBehaviour::Awake()
{
    getNavMeshAgent = GetComponent<NavMeshAgent>();
    // CharacterMoveTo writes the rotation itself, so the agent must not write it too.
    if (getNavMeshAgent)
        getNavMeshAgent->set_updateRotation(false);
}

Ref<NavMeshPath> CharacterBehaviour::CalculatePath(Vector3 from, Vector3 to)
{
    Ref<NavMeshPath> path = NavMeshPath::Create();
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path.Get());
    return path;
}

Quaternion CharacterBehaviour::SetAngle(const Ref<GameObject>& obj, Vector3 target)
{
    const Vector3 direction = (target - obj->transform()->position()).normalized();
    // A zero direction gives LookRotation nothing to face, so this case is answered first.
    if (direction == Vector3::zero())
        return Quaternion::identity();
    return Quaternion::LookRotation(direction);
}

void CharacterBehaviour::LookToObject(const Ref<GameObject>& source, const Ref<GameObject>& target)
{
    target->transform()->set_rotation(source->transform()->rotation());
}

ostrac::Enumerator CharacterBehaviour::CharacterMoveTo(Ref<GameObject> TargetObject, Ref<GameObject> Character,
                                                       Vector3 rayHitPoint, bool thisIsObject)
{
    MOXEL_ASSERT(Character && (TargetObject || !thisIsObject));
    charStatus->nowWalk = true;
    // Taking a new number makes an older walk of this character fail its loop test when it next
    // resumes.
    const uint32_t thisWalk = ++m_WalksStarted;
    const Vector3 destination = thisIsObject ? TargetObject->transform()->position() : rayHitPoint;
    const Ref<Transform> moved = Character->transform();
    const Ref<NavMeshPath> nowPath = CalculatePath(destination, moved->position());
    const ostrac::Array<Vector3> corners = nowPath->corners();
    // The corners are walked from the last index down to 0, the destination. With three corners
    // the targets are 2, 1 and 0.
    int32_t point = corners.Length() - 1;
    if (point < 0)
    {
        // Without a corner no arrival can come: end now, or the character
        // would count as walking for ever and never decide again.
        if (thisIsObject)
            Debug::Log("No path for {} to {}", Character->name(), TargetObject->name());
        else
            Debug::Log("No path for {} to {}", Character->name(), rayHitPoint);
        charStatus->nowWalk = false;
        playerWalk = false;
        co_return;
    }
    Quaternion getAngle = SetAngle(Character, corners[point]);
    while (charStatus->nowWalk && thisWalk == m_WalksStarted)
    {
        const float frameTime = Time::deltaTime();
        // MoveTowards does not overshoot and lands on the corner once it is in reach, which lets
        // the comparisons below succeed.
        moved->set_position(Vector3::MoveTowards(moved->position(), corners[point], frameTime * charSetting->Speed));
        moved->set_rotation(Quaternion::Slerp(moved->rotation(), getAngle,
                                              frameTime * kTurnRatePerRotateSpeed * charSetting->RotateSpeed));
        playerWalk = true;
        if (moved->position() == corners[point])
        {
            --point;
            // After corner 0 point is -1 and must not be used as an index; the arrival branch
            // below then leaves the loop.
            if (point >= 0)
                getAngle = SetAngle(Character, corners[point]);
        }
        if (moved->position() == corners[0])
        {
            if (thisIsObject)
                LookToObject(TargetObject, Character);
            charStatus->nowWalk = false;
            playerWalk = false;
            // Ends a frame after the arrival even if a walk started
            // meanwhile has set the flag again: its steps are not this one's.
            co_yield nullptr;
            co_return;
        }
        co_yield nullptr;
    }
}

ostrac::Enumerator CharacterBehaviour::StopCharacterMoveTo()
{
    // The walk tests this flag when it next resumes, so the wait below gives it the time to do so.
    charStatus->nowWalk = false;
    co_yield WaitForSeconds::Create(kStopWaitSeconds);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CharacterSetting, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(Speed, RotateSpeed);
}
OSTRAC_GAME_CLASS(bookstore::CharacterStatus, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(nowWalk);
}
OSTRAC_GAME_CLASS(bookstore::CharacterBehaviour, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(getNavMeshAgent, charSetting, charStatus, playerWalk);
    OSTRAC_METHOD(CharacterMoveTo);
    OSTRAC_METHOD(StopCharacterMoveTo);
}
