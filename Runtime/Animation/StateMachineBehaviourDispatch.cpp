// Calling state-machine behaviours' script methods for an animator's states.
#include "Runtime/Animation/StateMachineBehaviourDispatch.h"

#include <algorithm>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The script method slot of a message ID; -1 for an ID outside the table.
int MessageSlot(uint32_t messageID)
{
    switch (messageID)
    {
        case kinetra::kOnStateEnter:
            return kSlotStateEnter;
        case kinetra::kOnStateExit:
            return kSlotStateExit;
        case kinetra::kOnStateUpdate:
            return kSlotStateUpdate;
        case kinetra::kOnStateMove:
            return kSlotStateMove;
        case kinetra::kOnStateIK:
            return kSlotStateIK;
        case kinetra::kOnStateMachineEnter:
            return kSlotStateMachineEnter;
        case kinetra::kOnStateMachineExit:
            return kSlotStateMachineExit;
        default:
            return -1;
    }
}

// The state ID decides and the layer breaks ties: (5, 1) comes before (7, 0), which comes before
// (7, 1). The stored entries must follow this same order, or the binary search misses keys.
bool KeyLess(const StateKey& a, const StateKey& b)
{
    return a.m_StateID != b.m_StateID ? a.m_StateID < b.m_StateID : a.m_LayerIndex < b.m_LayerIndex;
}

// The key's run of behaviour indices; empty when the key is not listed.
StateRange FindRange(const StateMachineBehaviourVectorDescription& description, const StateKey& key)
{
    const auto& entries = description.m_StateMachineBehaviourRanges.entries;
    auto found = std::lower_bound(entries.begin(), entries.end(), key, [](const auto& entry, const StateKey& wanted) {
        return KeyLess(entry.first, wanted);
    });
    // The search stops at the first entry not less than the key, so the two are equal unless the
    // key is less than that entry. With entries (5, 0) and (9, 0), the key (7, 0) stops at (9, 0),
    // is less than it, and gets an empty range.
    if (found == entries.end() || KeyLess(key, found->first))
        return StateRange{};
    return found->second;
}

// The behaviour at a position of the walk; null when the position, the
// index or the behaviour cannot run.
MonoBehaviour* BehaviourAt(kinetra::IStateMachineBehaviourSender& sender,
                           const StateMachineBehaviourVectorDescription& description, uint64_t position)
{
    const std::vector<uint32_t>& indices = description.m_StateMachineBehaviourIndices;
    if (position >= indices.size())
        return nullptr;
    const std::vector<int32_t>& instances = sender.GetBehaviourInstances();
    // There are two steps from position to behaviour: with indices {4, 2}, position 1 yields 2,
    // which selects the third instance ID. Each step has its own bounds test, since the two lists
    // come from different places.
    const uint32_t index = indices[static_cast<size_t>(position)];
    if (index >= instances.size())
        return nullptr;
    // Resolved from its ID at each step, so a behaviour that an earlier script call destroyed
    // comes back as null instead of as a stale pointer.
    auto* behaviour = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(instances[index]));
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
        return nullptr;
    return behaviour;
}
}  // namespace

void BehaviourSenderContext::Init(kinetra::IStateMachineBehaviourSender& messageSender)
{
    sender = &messageSender;
    generation = messageSender.GetBindingGeneration();
}

bool BehaviourSenderContext::IsValid() const
{
    // The sender is held by plain pointer and must outlive the context; a context that was never
    // initialised has a null sender and is simply invalid.
    return sender != nullptr && sender->IsValid() && sender->GetBindingGeneration() == generation;
}

bool DispatchStateMachineMessage(BehaviourSenderContext& context, const StateKey& key,
                                 const ScriptingArguments& arguments, uint32_t messageID)
{
    if (!context.IsValid() || context.sender->GetBehaviourDescription() == nullptr)
        return false;
    // Taken by value, so the bounds of the walk do not depend on the description once scripts
    // start to run.
    const StateRange range = FindRange(*context.sender->GetBehaviourDescription(), key);
    const int slot = MessageSlot(messageID);
    bool ran = false;
    // Summed in 64 bits so that the end cannot wrap: a start of 4294967295 and a count of 2 end at
    // 4294967297, where 32 bits would give 1. Positions past the index list are turned away in
    // BehaviourAt.
    const uint64_t end = uint64_t{range.m_StartIndex} + range.m_Count;
    // Validity is tested before every step because the previous script call may have rebound the
    // animator; only after that test may the description be read again.
    for (uint64_t position = range.m_StartIndex; position < end && context.IsValid(); ++position)
    {
        MonoBehaviour* behaviour = BehaviourAt(*context.sender, *context.sender->GetBehaviourDescription(), position);
        if (behaviour == nullptr)
            continue;
        // Tested after the behaviour is found, so an unknown message for a key without runnable
        // behaviours passes without a warning.
        if (slot < 0)
        {
            Object* owner = context.sender->GetOwner();
            LogWarning(FormatString("Unknow Message ID: %x", messageID).c_str(), 0,
                       owner != nullptr ? owner->GetInstanceID() : 0);
            continue;
        }
        MonoScriptCache* cache = behaviour->GetScriptCache();
        ScriptingMethodPtr method = cache != nullptr ? cache->GetMethod(slot) : nullptr;
        // A script that does not define this method is passed over and does not count as having
        // run.
        if (method == nullptr)
            continue;
        // The method may destroy its own behaviour (by unbinding the
        // animator); the script object lives until the call returns.
        const ScriptingObjectRef target(behaviour->GetInstance());
        ScriptingInvocation invocation(method);
        invocation.target = target.Get();
        invocation.objectInstanceID = behaviour->GetInstanceID();
        invocation.Arguments() = arguments;
        ScriptingExceptionPtr exception = nullptr;
        invocation.InvokeChecked(&exception);
        // One success is enough and a later exception does not undo it: throw, success, throw
        // still gives true.
        ran = ran || exception == nullptr;
    }
    return ran;
}

bool SendStateMessage(BehaviourSenderContext& context, const AnimatorStateInfo& info, int32_t layer, uint32_t messageID)
{
    if (!context.IsValid())
        return false;
    // Kept in a local reference so that the wrapper lasts through the whole dispatch.
    const ScriptingObjectRef animator = GetScriptingWrapper(context.sender->GetOwner());
    // AddStruct is given the address of this copy, not of the caller's const info, and the copy
    // lives until the dispatch has returned.
    AnimatorStateInfo value = info;
    ScriptingArguments arguments;
    arguments.AddObject(animator.Get());
    arguments.AddStruct(&value);
    arguments.AddInt(layer);
    // The full path is reinterpreted as unsigned to match the key's state ID, so a path of -1 is
    // looked up as 4294967295.
    return DispatchStateMachineMessage(context, StateKey{static_cast<uint32_t>(info.m_FullPath), layer}, arguments,
                                       messageID);
}

bool SendStateMachineMessage(BehaviourSenderContext& context, uint32_t pathHash, uint32_t messageID)
{
    if (!context.IsValid())
        return false;
    const ScriptingObjectRef animator = GetScriptingWrapper(context.sender->GetOwner());
    ScriptingArguments arguments;
    arguments.AddObject(animator.Get());
    // Scripts receive the hash as a signed integer with the same bits: 4294967295 arrives as -1.
    arguments.AddInt(static_cast<int32_t>(pathHash));
    // State machines are looked up under layer 0, whichever layer they run in, so the description
    // must list them there.
    return DispatchStateMachineMessage(context, StateKey{pathHash, 0}, arguments, messageID);
}
