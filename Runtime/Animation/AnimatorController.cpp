// The controller asset's stored form (class version 5), its validation,
// binding set, clip links and name table.
#include "Runtime/Animation/AnimatorController.h"

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/BlobRootTransfer.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Takes a controller's constant from stored data to use and back out again. Transfer reads it into
// the arena as m_StoredController; AwakeFromLoad validates it, makes it m_Controller, links the
// clips and builds the binding set in the same arena. AdoptConstant follows that path for a
// constant built in memory, while SetController puts one in use directly. The binding set has to
// be dropped before the constant, the clips or the arena under it change.
constexpr uint64_t kControllerBlobBlockSize = 4096;
}

AnimatorController::AnimatorController(MemLabelIdentifier label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_BlobAllocator(kControllerBlobBlockSize)
{}

void AnimatorController::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidModifyMotion,
        +[](Object* receiver, int, MessageData&) {
            // The cast holds because the handler is registered under this class's own ID.
            static_cast<AnimatorController*>(receiver)->NotifyControllerUsers();
        },
        kOnDidModifyMotion.parameterType);
}

void AnimatorController::CleanupBeforeDestroy()
{
    ClearController();
    RuntimeAnimatorController::CleanupBeforeDestroy();
}

void AnimatorController::AwakeFromLoad(int /*awakeMode*/)
{
    // A built set ends the wake here, so a second wake does no work twice. Whatever replaces the
    // constant or the clips drops the set first, which lets the next wake build a new one.
    if (m_ClipBindingSet != nullptr)
        return;
    // A refused constant leaves m_Controller null, so it is checked again at the next wake.
    if (m_Controller == nullptr && m_StoredController != nullptr)
        ValidateStoredController();
    if (m_Controller == nullptr)
        return;
    RelinkClipDependencies();
    m_ClipBindingSet = CreateClipBindingSet(m_Controller, m_AnimationClips, m_BlobAllocator);
}

namespace
{
// Empty when the behaviours' keys rise strictly (state ID, then layer), as
// their lower-bound search needs, and every run lies inside the index list.
std::string CheckBehaviourDescription(const StateMachineBehaviourVectorDescription& description)
{
    const auto& ranges = description.m_StateMachineBehaviourRanges.entries;
    const uint64_t indexCount = description.m_StateMachineBehaviourIndices.size();
    for (size_t r = 0; r < ranges.size(); ++r)
    {
        const StateKey& key = ranges[r].first;
        const StateRange& range = ranges[r].second;
        if (r != 0)
        {
            // Equal keys are refused too: state 7 layer 0 before state 7 layer 1 passes, but state
            // 7 layer 1 twice does not.
            const StateKey& previous = ranges[r - 1].first;
            if (std::make_pair(previous.m_StateID, previous.m_LayerIndex) >=
                std::make_pair(key.m_StateID, key.m_LayerIndex))
                return FormatString("behaviour range %zu of state %u, layer %d is out of order", r, key.m_StateID,
                                    key.m_LayerIndex);
        }
        // The 64-bit sum keeps a large start from wrapping to a small end. With 10 indices, start
        // 8 and count 2 ends at 10 and passes; count 3 ends at 11 and fails.
        if (uint64_t(range.m_StartIndex) + range.m_Count > indexCount)
            return FormatString("behaviour range %zu of state %u, layer %d passes the %llu behaviour indices", r,
                                key.m_StateID, key.m_LayerIndex, static_cast<unsigned long long>(indexCount));
    }
    return std::string();
}
}  // namespace

void AnimatorController::ValidateStoredController()
{
    std::vector<uint32_t> dropped;
    std::string fault = kinetra::ValidateControllerConstant(*m_StoredController,
                                                            static_cast<uint32_t>(m_AnimationClips.size()), dropped);
    // The behaviour ranges are looked at only when the constant itself has passed, so one fault at
    // most is logged.
    if (fault.empty())
        fault = CheckBehaviourDescription(m_StateMachineBehaviourVectorDescription);
    // Dropped transitions are reported whether or not a fault was found, and do not by themselves
    // refuse the constant.
    for (uint32_t transition : dropped)
        LogError(FormatString("AnimatorController '%s': transition %u leads to no state or selector and is dropped",
                              GetName(), transition)
                     .c_str(),
                 0, GetInstanceID());
    if (!fault.empty())
    {
        LogError(FormatString("AnimatorController '%s' has no usable constant: %s", GetName(), fault.c_str()).c_str(),
                 0, GetInstanceID());
        return;
    }
    m_Controller = m_StoredController;
}

std::string AnimatorController::GetNameFromID(uint32_t id)
{
    // A lookup with find adds no entry for an unknown ID, which gives an empty name.
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

void AnimatorController::SetController(const kinetra::ControllerConstant* constant, AnimationClipList clips,
                                       std::map<uint32_t, std::string> names)
{
    DropClipBindingSet();
    // The stored constant and its arena stay as they are; only the pointer in use moves.
    m_Controller = constant;
    m_AnimationClips = std::move(clips);
    m_TOS = std::move(names);
}

void AnimatorController::ClearController()
{
    // Comes first because the set is destroyed through the arena that Reset empties below.
    DropClipBindingSet();
    m_Controller = nullptr;
    m_StoredController = nullptr;
    m_AnimationClips.clear();
    m_TOS.clear();
    m_StateMachineBehaviourVectorDescription = {};
    m_StateMachineBehaviours.clear();
    // Comes last, when the members that could point into the arena's blocks are already null.
    m_BlobAllocator.Reset();
}

kinetra::memory::ChainedAllocator& AnimatorController::ResetArena(uint32_t size)
{
    ClearController();
    m_BlobAllocator.Reserve(size);
    return m_BlobAllocator;
}

void AnimatorController::AdoptConstant(kinetra::ControllerConstant* constant, uint32_t size, AnimationClipList clips,
                                       std::map<uint32_t, std::string> names)
{
    m_StoredController = constant;
    m_ControllerSize = size;
    m_AnimationClips = std::move(clips);
    m_TOS = std::move(names);
    // The clips must be in place by now, as validation takes their count. It runs only because
    // ResetArena left m_Controller null.
    AwakeFromLoad(0);
}

void AnimatorController::DropClipBindingSet()
{
    DestroyClipBindingSet(m_ClipBindingSet, m_BlobAllocator);
    // AwakeFromLoad reads a non-null pointer as a set already built.
    m_ClipBindingSet = nullptr;
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    // A failure is logged but does not end the transfer; the fields after it still follow in their
    // stored order.
    if (!kinetra::TransferBlobRoot(transfer, m_BlobAllocator, m_StoredController, m_ControllerSize, "m_ControllerSize",
                                   "m_Controller"))
        LogError(FormatString("AnimatorController '%s': its constant does not fit its stored data; the controller has "
                              "no constant",
                              GetName())
                     .c_str(),
                 0, GetInstanceID());
    TRANSFER(m_TOS);
    TRANSFER(m_AnimationClips);
    TRANSFER(m_StateMachineBehaviourVectorDescription);
    TRANSFER(m_StateMachineBehaviours);
    TRANSFER_WITH_FLAGS(m_MultiThreadedStateMachine, kMetaHidden);
    transfer.Align();
}

// Transfer is a template defined in a source file, so its instantiations have to be made here as
// well.
IMPLEMENT_OBJECT_TRANSFERS(AnimatorController)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AnimatorController);
