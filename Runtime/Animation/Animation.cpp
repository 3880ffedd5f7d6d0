// The legacy animation component's state list, play, cross-fade and queue.
#include "Runtime/Animation/Animation.h"

#include <algorithm>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr char kStateNotFound[] =
    "The animation state %s could not be played because it couldn't be found!\nPlease attach an animation clip "
    "with the name '%s' or call this function only for existing animations.";
constexpr char kDefaultClipNotFound[] = "Default clip could not be found in attached animations list.";
}  // namespace

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(Animation)

Animation::~Animation()
{
    MOXEL_ASSERT_MSG(!IsAddedToManager(), "an animation is destroyed still in the animation manager");
    for (AnimationState* state : m_States)
        LabelDeleteObject(state, kMemAnimationId);
}

void Animation::AddToManager() { AddToAnimationManager(*this); }

void Animation::RemoveFromManager() { RemoveFromAnimationManager(*this); }

void Animation::CleanupBeforeDestroy()
{
    LeaveManager();
    Super::CleanupBeforeDestroy();
}

AnimationState& Animation::AddClipState(const std::string& name, float length, int32_t clipWrapMode)
{
    if (AnimationState* existing = GetState(name))
        return *existing;
    m_States.push_back(LabelNewObject<AnimationState>(kMemAnimationId, name, length, clipWrapMode));
    return *m_States.back();
}

AnimationState* Animation::GetState(const std::string& name) const
{
    auto found = std::find_if(m_States.begin(), m_States.end(),
                              [&](const AnimationState* state) { return state->GetName() == name; });
    return found != m_States.end() ? *found : nullptr;
}

AnimationState* Animation::FindStateOrReport(const std::string& name) const
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        LogError(FormatString(kStateNotFound, name.c_str(), name.c_str()).c_str(), 0, GetInstanceID());
    return state;
}

bool Animation::Play(const std::string& name, int32_t mode)
{
    if (mode == kPlayQueued)
        return PlayQueued(name, kCompleteOthers, kStopSameLayer) != nullptr;
    AnimationState* state = FindStateOrReport(name);
    if (state == nullptr)
        return false;
    CrossFadeState(*state, 0.0f, mode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int32_t mode)
{
    if (AnimationState* state = FindStateOrReport(name))
        CrossFadeState(*state, fadeLength, mode);
}

void Animation::CrossFadeState(AnimationState& state, float fadeLength, int32_t mode)
{
    const bool allLayers = (mode & kStopAllBit) != 0;
    for (AnimationState* other : m_States)
    {
        if (other != &state && (allLayers || other->GetLayer() == state.GetLayer()))
            other->FadeOutAndStop(fadeLength);
    }
    state.FadeIn(fadeLength);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int32_t queueMode, int32_t mode)
{
    const AnimationState* source = FindStateOrReport(name);
    if (source == nullptr)
        return nullptr;
    AnimationState* copy = LabelNewObject<AnimationState>(kMemAnimationId, *source, name + kQueuedCloneSuffix);
    m_States.push_back(copy);
    if (queueMode == kCompleteOthers)
        m_Queue.push_back({copy, fadeLength, mode});
    else
        CrossFadeState(*copy, fadeLength, mode);
    return copy;
}

bool Animation::PlayDefaultAnimation(int32_t mode)
{
    if (m_DefaultClip.empty())
        return false;
    AnimationState* state = GetState(m_DefaultClip);
    if (state == nullptr)
    {
        LogError(kDefaultClipNotFound, 0, GetInstanceID());
        return false;
    }
    CrossFadeState(*state, 0.0f, mode);
    return true;
}

bool Animation::IsPlaying(const std::string& name) const
{
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* state) {
        return state->IsEnabled() && (state->GetName() == name || state->GetSourceName() == name);
    });
}

bool Animation::IsPlaying() const
{
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* state) { return state->IsEnabled(); });
}

void Animation::Stop()
{
    m_Queue.clear();
    for (AnimationState* state : m_States)
        state->Stop();
    RemoveFinishedCopies();
}

void Animation::Sample()
{
    m_LastSample.clear();
    for (const AnimationState* state : m_States)
    {
        if (state->IsEnabled())
            m_LastSample.push_back({state->GetName(), state->GetWrappedTime(), state->GetWeight()});
    }
}

void Animation::UpdateAnimation(float deltaTime)
{
    for (AnimationState* state : m_States)
        state->Update(deltaTime);
    StartNextQueuedState();
    RemoveFinishedCopies();
}

bool Animation::IsWaitingInQueue(const AnimationState& state) const
{
    return std::any_of(m_Queue.begin(), m_Queue.end(), [&](const QueuedState& queued) { return queued.state == &state; });
}

void Animation::StartNextQueuedState()
{
    if (m_Queue.empty() || IsPlaying())
        return;
    const QueuedState next = m_Queue.front();
    m_Queue.erase(m_Queue.begin());
    CrossFadeState(*next.state, next.fadeLength, next.mode);
}

void Animation::RemoveFinishedCopies()
{
    auto finished = [&](AnimationState* state) {
        if (!state->IsQueuedCopy() || state->IsEnabled() || IsWaitingInQueue(*state))
            return false;
        LabelDeleteObject(state, kMemAnimationId);
        return true;
    };
    m_States.erase(std::remove_if(m_States.begin(), m_States.end(), finished), m_States.end());
}
