// MoxelEngine.Animation: the overload defaults and the state enumerator;
// everything else by internal call.
#include "Managed/Engine/Animation.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AnimationCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using StateRef = Ref<AnimationState>;
using ObjectRef = Ref<ostrac::Object>;

// The internal calls take plain integers, so StopAll crosses as 4 and PlayNow as 2.
int32_t AsInt(PlayMode mode) { return static_cast<int32_t>(mode); }
int32_t AsInt(QueueMode queue) { return static_cast<int32_t>(queue); }
// The calls hand states back as plain objects; this cast gives them their type again.
StateRef AsState(const ObjectRef& state) { return ostrac::CastTo<AnimationState>(state); }
}  // namespace

bool Animation::isPlaying() const { return Calls::Animation::get_isPlaying(AsReceiver(this)); }

bool Animation::IsPlaying(const ostrac::Ref<ostrac::String>& name) const
{
    return Calls::Animation::IsPlaying(AsReceiver(this), name.Get());
}

bool Animation::Play(PlayMode mode) { return PlayDefaultAnimation(mode); }

bool Animation::Play(const ostrac::Ref<ostrac::String>& animation, PlayMode mode)
{
    return Calls::Animation::Play(AsReceiver(this), animation.Get(), AsInt(mode));
}

bool Animation::PlayDefaultAnimation(PlayMode mode)
{
    return Calls::Animation::PlayDefaultAnimation(AsReceiver(this), AsInt(mode));
}

void Animation::CrossFade(const ostrac::Ref<ostrac::String>& animation, float fadeLength, PlayMode mode)
{
    // The fade length goes to the engine as given; zero or a negative value isn't caught here.
    Calls::Animation::CrossFade(AsReceiver(this), animation.Get(), fadeLength, AsInt(mode));
}

StateRef Animation::CrossFadeQueued(const ostrac::Ref<ostrac::String>& animation, float fadeLength, QueueMode queue, PlayMode mode)
{
    // Both enums are int32_t by now, so the compiler wouldn't notice them swapped: the queue mode
    // goes before the play mode.
    return AsState(
        Calls::Animation::CrossFadeQueued(AsReceiver(this), animation.Get(), fadeLength, AsInt(queue), AsInt(mode)));
}

StateRef Animation::PlayQueued(const ostrac::Ref<ostrac::String>& animation, QueueMode queue, PlayMode mode)
{
    return AsState(Calls::Animation::PlayQueued(AsReceiver(this), animation.Get(), AsInt(queue), AsInt(mode)));
}

void Animation::Stop() { Calls::Animation::INTERNAL_CALL_Stop(AsReceiver(this)); }

void Animation::Sample()
{
    Calls::Animation::INTERNAL_CALL_Sample(AsReceiver(this));
}

StateRef Animation::GetState(const ostrac::Ref<ostrac::String>& name) const
{
    return AsState(Calls::Animation::GetState(AsReceiver(this), name.Get()));
}

StateRef Animation::GetStateAtIndex(int32_t index) const
{
    return AsState(Calls::Animation::GetStateAtIndex(AsReceiver(this), index));
}

int32_t Animation::GetStateCount() const
{
    return Calls::Animation::GetStateCount(AsReceiver(this));
}

Ref<Animation::Enumerator> Animation::GetEnumerator()
{
    // A new enumerator stands at index -1, before the first state, so MoveNext has to come before
    // the first get_Current.
    Ref<Enumerator> enumerator = ostrac::New<Enumerator>();
    if (enumerator)
        enumerator->m_Outer = this;
    return enumerator;
}

bool Animation::Enumerator::MoveNext()
{
    // Only GetEnumerator sets m_Outer here; an enumerator made any other way raises the script
    // exception instead of reading through null.
    if (!m_Outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    const int32_t count = m_Outer->GetStateCount();
    // The index moves even when the answer is false. With two states the calls give 0 and 1 with
    // true, then 2 with false; with no states the first call is already false. Only Reset brings
    // the index back.
    return ++m_CurrentIndex < count;
}

ObjectRef Animation::Enumerator::get_Current()
{
    if (!m_Outer)
        ostrac::Raise<ostrac::NullReferenceException>();
    // The index isn't checked here: before the first MoveNext it is -1, after the last it is at
    // least the count, and both go on to the engine.
    return m_Outer->GetStateAtIndex(m_CurrentIndex);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::PlayMode);
MOXEL_ENGINE_ENUM(MoxelEngine::QueueMode);
MOXEL_ENGINE_CLASS(MoxelEngine::Animation, MoxelEngine::Behaviour)
{
    klass.Method("GetEnumerator", &MoxelEngine::Animation::GetEnumerator);
}
// The third argument gives the nested class its script name, with the outer class before the
// slash.
MOXEL_ENGINE_CLASS(MoxelEngine::Animation::Enumerator, ostrac::Object, "Animation/Enumerator")
{
    // Script code that knows only IEnumerator can step through the states by this, using the three
    // methods registered below.
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_FIELDS(m_Outer, m_CurrentIndex).Private();
    OSTRAC_METHOD(MoveNext);
    klass.Method("get_Current", &MoxelEngine::Animation::Enumerator::get_Current);
    OSTRAC_METHOD(Reset);
}
