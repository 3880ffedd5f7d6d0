// The legacy animation component's stored form, state list, play,
// cross-fade and queue, culling and update.
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Turns a component's clip list into a list of playable states, decides which of them run and with
// what weight, and advances them each update. States are built lazily, when a query first needs
// them. Play and the fades all end in the CrossFade that takes a state, while queued plays wait as
// clones in m_Queue. UpdateAnimation then advances the states, deletes finished clones, starts due
// queue entries and samples once. m_States owns all states, whereas m_Queue and m_ActiveStates
// only point into it, so a state that is deleted must leave them too.
constexpr char kStateNotFound[] =
    "The animation state %s could not be played because it couldn't be found!\nPlease attach an animation clip "
    "with the name '%s' or call this function only for existing animations.";
constexpr char kStateNotAttached[] =
    "The animation state %s could not be played because it is not attached to the animation component!\nYou have "
    "to provide an animation state that is attached to the same animation component.";
constexpr char kDefaultClipNotFound[] = "Default clip could not be found in attached animations list.";
constexpr char kClipNotLegacy[] =
    "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.";
// Fades of this many seconds or less switch weights at once; Play passes 0 and so takes that path.
constexpr float kImmediateFade = 0.001f;
// Awake modes after which a component plays its default clip by itself.
constexpr int kPlayAutomaticallyAwakeModes = 1 | 4 | 8;
// The weight a stopped state's last pose is written with.
constexpr float kLastPoseWeight = 0.0001001f;

double CurrentTime() { return ReadDelayedCallClocks().activeTime; }

// The lookup goes by instance ID at every call, so no clip pointer is kept here; the result is
// null for an unset reference or an object of another type, and callers must test it.
AnimationClip* ResolveClip(const PPtr<AnimationClip>& clip)
{
    return DynamicObjectCast<AnimationClip>(InstanceIDToObject(clip.GetInstanceID()));
}

// With mode 0 only states on the target's layer match; with mode 4 every layer does. The target
// matches itself in both cases.
bool AppliesTo(const AnimationState& state, const AnimationState& target, int32_t mode)
{
    return (mode & Animation::kStopAllBit) != 0 || state.GetLayer() == target.GetLayer();
}

void NotifyClipUsers(AnimationClip* clip, AnimationClip::LegacyStateList& states)
{
    for (auto* node = states.begin(); node != states.end();)
    {
        // The next node is read before the call, so the walk survives an owner that unlinks itself
        // from the list in ClipChanged.
        auto* next = node->GetNext();
        node->GetOwner()->ClipChanged(clip != nullptr);
        node = next;
    }
}
}  // namespace

// The order of these calls is the order of the stored fields, so moving one changes the data
// layout. Raise the version when a field changes its meaning.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER_WITH_FLAGS(m_Animation, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_Animations, kMetaScriptVisible);
    TRANSFER(m_WrapMode);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Version 2 kept a flag where the culling type is now.
        if (transfer.IsStoredVersionAtMost(2))
        {
            bool animateOnlyIfVisible = false;
            transfer.Transfer(animateOnlyIfVisible, "m_AnimateOnlyIfVisible");
            // The old flag maps true to 1 and false to 0.
            m_CullingType = animateOnlyIfVisible ? kBasedOnRenderers : kAlwaysAnimate;
        }
    }
    TRANSFER_WITH_FLAGS(m_PlayAutomatically, kMetaScriptVisible);
    TRANSFER(m_AnimatePhysics);
    // The two bools above leave the position unaligned for the 32-bit culling type that follows.
    transfer.Align();
    TRANSFER(m_CullingType);
    // The culling types 2 and 3 of older data animate as 1.
    if constexpr (TransferFunction::kIsReading)
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kBasedOnRenderers;
}

IMPLEMENT_OBJECT_TRANSFERS(Animation)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Animation);

Animation::Animation(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Animation::~Animation()
{
    // CleanupBeforeDestroy has to have run by now: it leaves the update list and deletes the
    // states, which makes the DeleteStates call below a plain no-op.
    MOXEL_ASSERT_MSG(m_UpdateList < 0, "an animation is destroyed still in an animation update list");
    DeleteStates();
}

void InitializeAnimationClass()
{
    AnimationClip::SetLegacyStateHook(&NotifyClipUsers);
    CreateAnimationStateNetworkProvider();
}

// Undoes the set-up in reverse order, then drops the type tree cache that curve binding has
// filled.
void CleanupAnimationClass()
{
    DestroyAnimationStateNetworkProvider();
    AnimationClip::SetLegacyStateHook(nullptr);
    LegacyCurveBinder::ClearTypeTreeCache();
}

// Queue entries and m_ActiveStates point at states owned by m_States, so both are emptied along
// with it; otherwise the next queue or blend step would follow freed pointers.
void Animation::DeleteStates()
{
    m_Queue.clear();
    for (AnimationState* state : m_States)
        LabelDeleteObject(state, kMemAnimationId);
    m_States.clear();
    m_ActiveStateCount = 0;
}

void Animation::SetClips(const ClipList& clips)
{
    m_Animations = clips;
    DeleteStates();
    // The bound curves were made for the old clips' states and must not outlive them.
    ReleaseBoundCurves();
}

void Animation::SetDefaultClip(AnimationClip* clip)
{
    // Only the instance ID is stored, 0 for no clip. The clip need not be in the list yet;
    // PlayDefaultAnimation checks that.
    m_Animation = PPtr<AnimationClip>(clip != nullptr ? clip->GetInstanceID() : 0);
}

void Animation::SetAnimatePhysics(bool physics)
{
    m_AnimatePhysics = physics;
    // The list is chosen by m_AnimatePhysics, so a listed component has to join again to move
    // over. An unlisted one picks up the new value when it next joins.
    if (m_UpdateList >= 0)
        AddToManager();
}

void Animation::SetCullingType(int32_t type)
{
    m_CullingType = type;
    ClearCullingRenderers();
    // Without states the renderers are not collected yet; BuildAnimationStates does it once there
    // is something to animate.
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        CollectCullingRenderers();
    // The test is not on m_UpdateList, because a component culled as invisible has index -1 there
    // and must still get its chance to join under the new type.
    if (IsAddedToManager())
        AddToManager();
}

void Animation::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ClearCullingRenderers();
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        CollectCullingRenderers();
    // The mask is 13, so an awake mode of 2 alone does not start the clip (2 & 13 is 0). The
    // stop-all bit makes the default clip replace what plays on every layer.
    if (m_PlayAutomatically && (awakeMode & kPlayAutomaticallyAwakeModes) != 0 && IsActive() && IsWorldPlaying())
        PlayDefaultAnimation(kStopAllBit);
}

void Animation::Deactivate(int operation)
{
    Stop();
    ReleaseBoundCurves();
    Super::Deactivate(operation);
}

void Animation::AddToManager()
{
    // Leaving first keeps the component out of both lists at once, and leaves it unlisted when one
    // of the conditions below fails. That makes this call the way to re-evaluate membership after
    // any setting changes.
    RemoveFromAnimationManager(*this);
    if (!IsWorldPlaying())
        return;
    const bool canAnimate = m_Visible || m_CullingType == kAlwaysAnimate;
    // An empty state list keeps the component out; BuildAnimationStates calls here again once the
    // states exist.
    if (GetEnabled() && canAnimate && GetGameObjectPtr() != nullptr && IsActive() && !m_States.empty())
        AddToAnimationManager(*this, m_AnimatePhysics);
}

void Animation::RemoveFromManager() { RemoveFromAnimationManager(*this); }

// The states leave their clips' user lists here, on the main thread: the
// destructor may run on the deletion thread while the main thread links new
// states to the same clips.
void Animation::CleanupBeforeDestroy()
{
    // The update list and the renderer events go before the states, so that neither can call into
    // a component whose states are already deleted.
    RemoveFromAnimationManager(*this);
    ClearCullingRenderers();
    LeaveManager();
    DeleteStates();
    Super::CleanupBeforeDestroy();
}

// Builds only when the list is empty and there are clips. If no clip yields a state the list stays
// empty, and the next query tries again.
void Animation::EnsureStates()
{
    if (m_States.empty() && !m_Animations.empty())
        BuildAnimationStates();
}

void Animation::BuildAnimationStates()
{
    // A rebuild starts from nothing: playing states and queued clones are lost, and pointers to
    // them held elsewhere become invalid.
    DeleteStates();
    const double now = CurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = ResolveClip(reference);
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            LogWarning(FormatString(kClipNotLegacy, clip->GetName(), GetName()).c_str(), 0, clip->GetInstanceID());
            continue;
        }
        auto* state = LabelNewObject<AnimationState>(kMemAnimationId);
        // A clip's own wrap mode wins and 0 defers to the component: clip 0 with component 2 gives
        // 2, clip 1 with component 2 gives 1.
        state->Init(clip->GetName(), clip, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false, now);
        m_States.push_back(state);
    }
    if (m_CullingType == kBasedOnRenderers)
        CollectCullingRenderers();
    m_DirtyMask |= kRebindNeeded;
    // Needed even after the renderers were collected, since an always-animating component has no
    // renderer event to bring it into a list.
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
    EnsureStates();
    // The match is exact and the first one wins when two clips share a name. Clones carry a
    // suffix, so a plain name finds the original.
    auto found = std::find_if(m_States.begin(), m_States.end(),
                              [&](const AnimationState* state) { return state->GetName() == name; });
    return found != m_States.end() ? *found : nullptr;
}

AnimationState& Animation::GetStateAtIndex(int32_t index)
{
    EnsureStates();
    MOXEL_ASSERT_MSG(index >= 0 && index < static_cast<int32_t>(m_States.size()),
                     "an animation state index out of range");
    return *m_States[static_cast<size_t>(index)];
}

int32_t Animation::GetStateCount()
{
    EnsureStates();
    return static_cast<int32_t>(m_States.size());
}

AnimationState* Animation::FindStateOrReport(const std::string& name)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        LogError(FormatString(kStateNotFound, name.c_str(), name.c_str()).c_str(), 0, GetInstanceID());
    return state;
}

bool Animation::Play(const std::string& name, int32_t mode)
{
    // Mode 1 is not passed on as a stop mode: it becomes a queued clone without fade that waits
    // for its own layer and stops only that layer when it starts.
    if (mode == kPlayQueued)
        return QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer) != nullptr;
    AnimationState* state = FindStateOrReport(name);
    if (state == nullptr)
        return false;
    CrossFade(*state, mode, true, 0.0f);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int32_t mode)
{
    if (AnimationState* state = FindStateOrReport(name))
        CrossFade(*state, mode, true, fadeLength);
}

// Makes the target the one state in scope heading for weight 1 and sends the others in scope to 0,
// by fade or at once. States outside the scope keep playing, which is how layers stay independent.
// The target must be in m_States; otherwise found stays false and the error is logged.
void Animation::CrossFade(AnimationState& target, int32_t mode, bool clearQueue, float fadeLength)
{
    bool found = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState& state = *m_States[i];
        if (!AppliesTo(state, target, mode))
            continue;
        if (&state == &target)
        {
            found = true;
            state.SetEnabled(true);
            if (fadeLength > kImmediateFade)
                state.FadeTo(false, 1.0f, fadeLength);
            else
                state.SetWeightImmediate(false, 1.0f);
            state.SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > kImmediateFade)
        {
            state.FadeTo(true, 0.0f, fadeLength);
        }
        else
        {
            state.Stop();
            state.SetWeight(0.0f);
        }
    }
    // ProcessQueue passes false here, so that starting one queued play does not throw away those
    // waiting behind it.
    if (clearQueue)
    {
        auto cleared = [&](const QueuedPlay& play) {
            if (!AppliesTo(*play.state, target, mode))
                return false;
            play.state->Stop();
            play.state->SetQueuedClone();
            // The clone is still owned by m_States; the mark lets UpdateAnimation delete it there,
            // while the queue forgets its pointer now. A play on layer 0 leaves a clone waiting on
            // layer 1 alone unless the mode has the stop-all bit.
            play.state->SetCleanupPending();
            return true;
        };
        m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), cleared), m_Queue.end());
    }
    if (!found)
        LogError(FormatString(kStateNotAttached, target.GetName().c_str()).c_str(), 0, GetInstanceID());
}

AnimationState* Animation::CloneState(AnimationState& source)
{
    EnsureStates();
    // The address is compared, not the name, so a state of another component is refused with null.
    if (std::find(m_States.begin(), m_States.end(), &source) == m_States.end())
        return nullptr;
    auto* clone = LabelNewObject<AnimationState>(kMemAnimationId);
    clone->Init(source.GetName() + AnimationState::kQueuedCloneSuffix, source.GetClip(), source.GetWrapMode(), true,
                CurrentTime());
    // The clone's own name has the suffix, so the original name is kept for IsPlaying(name) to
    // recognise it.
    clone->SetSourceName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ShareCurves(source);
    // The curves are shared with the source and need no new binding. Clearing the clone's bits
    // keeps them from reaching m_DirtyMask at the next update, so only the re-sort below is
    // requested.
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyMask |= kResortNeeded;
    return clone;
}

AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int32_t queueMode, int32_t mode)
{
    AnimationState* source = FindStateOrReport(name);
    if (source == nullptr)
        return nullptr;
    AnimationState* clone = CloneState(*source);
    if (clone == nullptr)
    {
        LogError(FormatString(kStateNotAttached, name.c_str()).c_str(), 0, GetInstanceID());
        return nullptr;
    }
    clone->SetQueuedClone();
    // The clone is not in m_Queue at this point, so clearing the queue in this cross-fade cannot
    // mark the clone itself for cleanup.
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, mode, true, fadeLength);
    else
        m_Queue.push_back({mode, fadeLength, clone});
    return clone;
}

bool Animation::PlayDefaultAnimation(int32_t mode)
{
    AnimationClip* clip = ResolveClip(m_Animation);
    if (clip == nullptr)
        return false;
    EnsureStates();
    // Found by clip rather than by name. Clones share the clip but are appended behind the built
    // states, so the original is met first.
    auto found = std::find_if(m_States.begin(), m_States.end(),
                              [&](const AnimationState* state) { return state->GetClip() == clip; });
    if (found == m_States.end())
    {
        LogError(kDefaultClipNotFound, 0, GetInstanceID());
        return false;
    }
    if (mode == kPlayQueued)
    {
        if (AnimationState* clone = CloneState(**found))
        {
            clone->SetQueuedClone();
            m_Queue.push_back({kStopSameLayer, 0.0f, clone});
        }
        return true;
    }
    CrossFade(**found, mode, true, 0.0f);
    return true;
}

bool Animation::IsPlaying() const
{
    return std::any_of(m_States.begin(), m_States.end(),
                       [](const AnimationState* state) { return state->IsEnabled(); });
}

bool Animation::IsPlaying(const std::string& name)
{
    EnsureStates();
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* state) {
        return state->IsEnabled() &&
               (state->GetName() == name || (state->IsQueuedClone() && state->GetSourceName() == name));
    });
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // The marks must be set before the queue is cleared, as it is what tells which clones were
    // still waiting.
    for (const QueuedPlay& play : m_Queue)
        play.state->SetCleanupPending();
    m_Queue.clear();
}

// The weight test is strict: 0.0001 is not sampled, while kLastPoseWeight, 0.0001001, just passes.
bool Animation::NeedsSample(const AnimationState& state) const
{
    return state.IsEnabled() && state.GetClip() != nullptr && state.GetWeight() > kMinimumWeight;
}

void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        // The bits are taken from every state, even after one that needs sampling was found, since
        // taking them is what carries them into m_DirtyMask.
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
        any = any || NeedsSample(*state);
    }
    if (any)
        SampleInternal();
}

// Starts each queued play whose fade is at least as long as the longest time left among the
// enabled states in its scope. With a range end of 2.0 and a time of 1.5, 0.5 is left: a fade of
// 0.5 starts now, one of 0.25 waits. Returns whether anything started, so the caller samples in
// the same update.
bool Animation::ProcessQueue()
{
    bool started = false;
    const float kUnknown = -1.0f;
    // Minus one marks a value not computed yet; real results start from 0 and only grow.
    float allRemaining = kUnknown;
    std::vector<std::pair<int32_t, float>> layerRemaining;
    // Only the default and once modes come to an end. Any other mode reports infinity, so a
    // looping state holds back the plays queued behind it until it is disabled.
    auto remainingOf = [&](const AnimationState& state) {
        return (state.GetWrapMode() == kWrapModeDefault || state.GetWrapMode() == kWrapModeOnce)
                   ? static_cast<float>(state.GetRangeEnd() - state.GetTime())
                   : std::numeric_limits<float>::infinity();
    };
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased before its values are used for the cross-fade.
        const QueuedPlay play = m_Queue[i];
        float remaining = 0.0f;
        if ((play.playMode & kStopAllBit) != 0)
        {
            if (allRemaining == kUnknown)
            {
                allRemaining = 0.0f;
                for (const AnimationState* state : m_States)
                    if (state->IsEnabled())
                        allRemaining = std::max(allRemaining, remainingOf(*state));
            }
            remaining = allRemaining;
        }
        else
        {
            const int32_t layer = play.state->GetLayer();
            auto known = std::find_if(layerRemaining.begin(), layerRemaining.end(),
                                      [&](const auto& entry) { return entry.first == layer; });
            if (known == layerRemaining.end())
            {
                float value = 0.0f;
                for (const AnimationState* state : m_States)
                    if (state->IsEnabled() && state->GetLayer() == layer)
                        value = std::max(value, remainingOf(*state));
                layerRemaining.emplace_back(layer, value);
                // The append may have moved the vector's storage, so the iterator is taken anew.
                known = layerRemaining.end() - 1;
            }
            remaining = known->second;
        }
        if (play.fadeLength >= remaining)
        {
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            CrossFade(*play.state, play.playMode, false, play.fadeLength);
            started = true;
            // The start changed which states are enabled, so the cached times are stale. Of two
            // plays without fade queued on an idle layer, the first starts at once; the second
            // then sees the whole length of that clone and waits. The index stays put, as the
            // erase moved the next entry into this slot.
            allRemaining = kUnknown;
            layerRemaining.clear();
            continue;
        }
        ++i;
    }
    return started;
}

// Runs in a fixed order: advance and clean up, start queued plays, sample, then put the stopped
// states back. A state that ended in this step is enabled for this one sample, so that its final
// pose is written and not the one of the previous update.
void Animation::UpdateAnimation(double time)
{
    bool sampleNeeded = false;
    std::vector<AnimationState*> stopped;
    // Event handlers may queue plays, which append states: the walk goes by
    // index and re-reads the length, and holds no reference into the list
    // across a state's update.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->UpdateAnimation(*this, time) && !state->IsCleanupPending())
            stopped.push_back(state);
        if (NeedsSample(*state))
            sampleNeeded = true;
        // Taken before the cleanup test, so that the bits of a state about to be deleted still
        // count.
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
        if (state->IsCleanupPending())
        {
            m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(i));
            std::erase(stopped, state);
            LabelDeleteObject(state, kMemAnimationId);
            m_DirtyMask |= kResortNeeded;
            // m_ActiveStates may still hold the deleted pointer; a zero count hides it until the
            // re-sort requested above.
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    // Comes after the advance, so remaining times are current, and before the stopped states are
    // enabled again, so they do not count as still playing.
    if (ProcessQueue())
        sampleNeeded = true;
    for (AnimationState* state : stopped)
    {
        state->SwapStoppedWrappedTime();
        state->SaveWeight();
        state->SetWeight(kLastPoseWeight);
        state->SetEnabledFlag(true);
        sampleNeeded = true;
    }
    if (sampleNeeded)
        SampleInternal();
    for (AnimationState* state : stopped)
    {
        // Exactly undoes the loop above: the second swap restores the time, and the cleared flag
        // lets IsPlaying report the state as stopped.
        state->SwapStoppedWrappedTime();
        state->RestoreWeight();
        state->SetEnabledFlag(false);
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // Read before AddToManager, which takes the component out and puts it back. Only a component
    // that was unlisted and now is listed needs the immediate update; the others get theirs from
    // the list.
    const bool wasListed = m_UpdateList >= 0;
    AddToManager();
    if (m_UpdateList >= 0 && !wasListed)
        UpdateAnimation(CurrentTime());
}

// Walks the component's own object and everything below it with an explicit stack, taking one
// renderer from each object. A hierarchy without renderers ends up invisible, so under this
// culling type it does not animate.
void Animation::CollectCullingRenderers()
{
    ClearCullingRenderers();
    Transform* root = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (root == nullptr)
        return;
    std::vector<Transform*> pending{root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (auto* renderer = static_cast<Renderer*>(
                transform->GetGameObject().QueryComponentDerivedFrom(LegacyBindingClass::kRenderer)))
        {
            m_CullingRenderers.push_back(renderer);
            renderer->AddEvent(&Animation::OnRendererEvent, this);
        }
        // Pushed last to first, so that the children are popped in their own order.
        for (int child = transform->GetChildrenCount() - 1; child >= 0; --child)
            pending.push_back(transform->GetChild(child));
    }
    SetVisible(AnyRendererVisible());
}

// Each registration passed this component as user data, so it must be withdrawn before the
// component goes away. The callback and user data have to match those given to AddEvent.
void Animation::ClearCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

bool Animation::AnyRendererVisible() const
{
    return std::any_of(m_CullingRenderers.begin(), m_CullingRenderers.end(),
                       [](const Renderer* renderer) { return renderer->IsVisibleInScene(); });
}

void Animation::OnRendererEvent(void* userData, Object* object, int eventCode)
{
    auto* animation = static_cast<Animation*>(userData);
    switch (eventCode)
    {
    case kRendererBecameVisibleEvent:
        animation->SetVisible(true);
        break;
    case kRendererBecameInvisibleEvent:
        // Another renderer may still be in view, so all are asked again; becoming visible needs no
        // such check, as one is enough.
        animation->SetVisible(animation->AnyRendererVisible());
        break;
    case kObjectEventDestroying: {
        std::vector<Renderer*>& renderers = animation->m_CullingRenderers;
        // The dying renderer is dropped so that ClearCullingRenderers and AnyRendererVisible never
        // touch it. The last entry fills the gap, which is fine because nothing here depends on
        // the order.
        auto found = std::find(renderers.begin(), renderers.end(), object);
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        break;
    }
    default:
        break;
    }
}
