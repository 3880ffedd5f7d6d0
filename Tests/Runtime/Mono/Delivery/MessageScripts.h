// Script classes of the message tests: methods of every parameter kind that
// note what they received, and classes with chosen engine messages.
#pragma once

#include "Managed/Engine/AnimationEvent.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/String.h"

namespace messages
{
class Receiver : public MoxelEngine::MonoBehaviour
{
public:
    void NoArgument();
    void TakeInt(int32_t value);
    void TakeFloat(float value);
    void TakeDouble(double value);
    void TakeLong(int64_t value);
    void TakeText(ostrac::String* text);
    void TakeComponent(MoxelEngine::Component* component);
    void TakeVector(MoxelEngine::Vector3 vector);
    void TakeObject(ostrac::Object* object);
    void TakeTwo(int32_t first, int32_t second);
    // Notes every field of the event, its sender as "state" or "none".
    void TakeEvent(MoxelEngine::AnimationEvent* event);
    void Explode();
    ostrac::Enumerator Countdown(int32_t from);
    // Notes whether immediate destruction is refused while it runs.
    void NoteDestructionRefused();

    void OnApplicationPause(bool paused);
    void OnLevelWasLoaded(int32_t level);
    void OnJointBreak(float force);
    void OnControllerColliderHit(MoxelEngine::Component* hit);
    void OnCollisionEnter();
    void OnCollisionEnter2D(ostrac::Object* collision);
    void OnWillRenderObject();
    ostrac::Enumerator OnTriggerEnter();
};

// Declares the messages the game's scripts take, its registration block
// listing none of them.
class Unlisted : public MoxelEngine::MonoBehaviour
{
public:
    void Update();
    void OnMouseUpAsButton();
};

class TriggerStayOnly : public MoxelEngine::MonoBehaviour
{
public:
    void OnTriggerStay();
};

class ManyMessages : public MoxelEngine::MonoBehaviour
{
public:
    void OnCollisionStay();
    void OnCollisionExit();
    void OnWillRenderObject();
    void OnAnimatorIK(int32_t layer);
    void OnCollisionStay2D();
};
}  // namespace messages
