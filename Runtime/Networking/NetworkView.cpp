// The network view: its stored form, its place in the manager's lists, the
// owner and per-player sets, and its state passes: packing and sending the
// observed state to the players that should have it, and reading a received
// state into the observed object.
#include "Runtime/Networking/NetworkView.h"

#include <algorithm>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkObservedState.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Keeps a view registered with its manager and moves the observed object's state between players.
// SendState sorts the players into those due an update and those due an initial state, SendStateTo
// packs once per group through PackState and sends the same stream to each recipient, and
// ReceiveState does the reverse into the observed object. In reliable delta mode both ends keep
// the last state as the base for the next difference, so the initial state has to come before
// updates. Changes to list membership or to the view ID invalidate the manager's view index.
constexpr int kAwakeDidLoadFromDisk = 1;

void LogViewError(const NetworkView& view, const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, kLogModeError, view.GetInstanceID());
}
}  // namespace

NetworkView::NetworkView(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// Covers a view destroyed without CleanupBeforeDestroy; after one, listed is false here and the
// index is not invalidated again.
NetworkView::~NetworkView() { LeaveViewLists(); }

void NetworkView::LeaveViewLists()
{
    // Read before the removal, which would make it false. The manager is looked up only for a view
    // that was listed.
    const bool listed = m_SyncListNode.IsInList();
    m_SyncListNode.RemoveFromList();
    m_AllViewsNode.RemoveFromList();
    if (NetworkManager* manager = listed ? GetManager() : nullptr)
        manager->InvalidateViewIndex();
}

// Besides the base class's data, only the mode, the observed reference and the ID are stored.
// Group, scope, owner and the sent and received states exist at run time only.
template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_StateSynchronization);
    TRANSFER(m_Observed);
    transfer.Transfer(m_ViewID, "m_ViewID", kMetaNotEditable);
}

IMPLEMENT_OBJECT_TRANSFERS(NetworkView)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NetworkView);

// A manager set on the view wins over the global one. The result can be null, so callers check it
// or require a manager to exist.
NetworkManager* NetworkView::GetManager() const { return m_Manager != nullptr ? m_Manager : GetNetworkManagerPtr(); }

void NetworkView::SetManager(NetworkManager* manager)
{
    // Must come before m_Manager changes: GetManager still returns the old manager here, and it is
    // that one's index that has to be invalidated.
    LeaveViewLists();
    m_Manager = manager;
    if (manager == nullptr)
        return;
    manager->AddToAllViews(*this);
    // A view not yet added joins only the list of all views; AddToManager puts it in the
    // synchronization list later.
    if (IsAddedToManager())
        manager->AddToViewList(*this);
}

void NetworkView::CleanupBeforeDestroy()
{
    LeaveViewLists();
    Super::CleanupBeforeDestroy();
}

void NetworkView::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return;
    manager->AddToAllViews(*this);
    // Only scene IDs loaded from disk take the current level prefix; other awakes keep the ID as
    // it is. The changed ID makes the index stale, hence the invalidation after it.
    if ((awakeMode & kAwakeDidLoadFromDisk) != 0 && m_ViewID.IsSceneID())
    {
        m_ViewID.SetLevelPrefix(static_cast<uint32_t>(manager->GetLevelPrefix()));
        manager->InvalidateViewIndex();
    }
}

void NetworkView::Reset()
{
    Super::Reset();
    // An observed object that still exists is kept. Otherwise the view falls back to its own game
    // object's Transform, if it has one.
    if (Object::IDToPointer(m_Observed.GetInstanceID()) != nullptr || GetGameObjectPtr() == nullptr)
        return;
    if (Transform* transform = GetGameObject().QueryTransform())
        m_Observed = PPtr<Moxel::Component>(transform->GetInstanceID());
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetManager())
        manager->AddToViewList(*this);
}

void NetworkView::RemoveFromManager()
{
    // Leaves the synchronization list only; the view stays in the list of all views, unlike in
    // LeaveViewLists.
    if (!m_SyncListNode.IsInList())
        return;
    m_SyncListNode.RemoveFromList();
    if (NetworkManager* manager = GetManager())
        manager->InvalidateViewIndex();
}

// Needs a manager, since the owner is worked out from the ID: this peer if the ID is its own, the
// player found by the allocator on a server, and an address of 0 on a client that cannot tell.
void NetworkView::SetViewID(const NetworkViewID& id)
{
    NetworkManager* manager = GetManager();
    MOXEL_ASSERT(manager != nullptr);
    manager->LogFull("Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                     id.ToString().c_str());
    if (manager->IsViewIDMine(id))
        m_OwnerAddress = manager->GetOwnAddress();
    else if (manager->IsServer())
        m_OwnerAddress = manager->PlayerAddress(manager->GetViewIDAllocator().FindOwner(id));
    else
        m_OwnerAddress.binaryAddress = 0;
    // Starts the scope afresh with every used slot in scope, so earlier SetScope choices are lost.
    m_Scope.assign(manager->GetUsedPlayerSlots().size(), true);
    m_ViewID = id;
    manager->InvalidateViewIndex();
}

void NetworkView::SetGroup(int32_t group)
{
    // With kGroupCount groups the last valid one is kGroupCount - 1. A refused value is logged and
    // the old group stays.
    if (group < 0 || group >= kGroupCount)
    {
        LogViewError(*this,
                     FormatString("A network view's group must lie in 0-%d; %d was refused", kGroupCount - 1, group));
        return;
    }
    m_Group = group;
}

void NetworkView::SetStateSynchronization(int32_t mode)
{
    if (mode != kSyncOff && mode != kSyncReliableDelta && mode != kSyncUnreliable)
    {
        LogViewError(*this, FormatString("%d is not a state synchronization mode of a network view", mode));
        return;
    }
    m_StateSynchronization = mode;
}

// Resolved from the instance ID at each call, so callers must handle null when nothing is observed
// or the object is gone.
Object* NetworkView::GetObserved() const { return Object::IDToPointer(m_Observed.GetInstanceID()); }

void NetworkView::SetObserved(Moxel::Component* observed)
{
    m_Observed = PPtr<Moxel::Component>(observed != nullptr ? observed->GetInstanceID() : 0);
}

// Not const, because a slot beyond the known ones is recorded as in scope when first asked about.
bool NetworkView::IsInScope(int32_t slot)
{
    MOXEL_ASSERT(slot >= 0);
    if (static_cast<size_t>(slot) < m_Scope.size())
        return m_Scope[slot];
    SetScope(slot, true);
    return true;
}

void NetworkView::SetScope(int32_t slot, bool inScope)
{
    MOXEL_ASSERT(slot >= 0);
    const NetworkManager* manager = GetManager();
    const char* state = inScope ? "in" : "out of";
    if (static_cast<size_t>(slot) < m_Scope.size())
    {
        m_Scope[slot] = inScope;
        if (manager != nullptr)
            manager->LogInfo("Scope index %d is now %s scope for %s", slot, state, m_ViewID.ToString().c_str());
        return;
    }
    m_Scope.resize(slot + 1, false);
    m_Scope[slot] = inScope;
    if (manager != nullptr)
        manager->LogInfo("New scope index %d is now %s scope for %s", slot, state, m_ViewID.ToString().c_str());
}

void NetworkView::SetInitialStateSent(int32_t slot, bool sent)
{
    MOXEL_ASSERT(slot >= 0);
    if (static_cast<size_t>(slot) < m_InitialStateSent.size())
    {
        m_InitialStateSent[slot] = sent;
        if (const NetworkManager* manager = GetManager())
            manager->LogInfo("Initial state being sent to index %d", slot);
        return;
    }
    // Nothing to store: HasInitialStateBeenSent already answers false for a slot past the end.
    if (!sent)
        return;
    m_InitialStateSent.resize(slot + 1, false);
    m_InitialStateSent[slot] = true;
}

bool NetworkView::HasInitialStateBeenSent(int32_t slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_InitialStateSent.size() && m_InitialStateSent[slot];
}

// With the marks gone, each player counts as new and the next SendState gives it an initial state.
// The owner address is reset as well.
void NetworkView::ClearInitialState()
{
    m_InitialStateSent.clear();
    m_InitialStateSent.shrink_to_fit();
    m_OwnerAddress.binaryAddress = 0;
}

// Returns whether the packed state differs from previousState, or in plain mode whether any value
// was written. A null previousState selects plain mode; an empty one selects delta mode against
// zeros, where an int32 of 0 costs one bit and one of 5 costs 33. The header is already in the
// stream when a missing or unsupported observed object makes it return false.
bool NetworkView::PackState(RakNet::BitStream& stream, const std::vector<uint8_t>* previousState,
                            unsigned char identifier, std::vector<uint8_t>& newState)
{
    // The stream belongs to the manager and is reused, so what an earlier pass left must go first.
    stream.Reset();
    stream.WriteBigEndian<uint8_t>(RakNet::kKitTimestamp);
    stream.WriteBigEndian<uint64_t>(RakNet::GetTime());
    stream.WriteBigEndian<uint8_t>(identifier);
    m_ViewID.Write(stream);
    Object* observed = GetObserved();
    if (observed == nullptr)
        return false;
    const NetworkObservedKind kind = FindObservedKind(*observed);
    if (kind == NetworkObservedKind::kUnsupported)
    {
        LogViewError(*this, FormatString("Network view %s observes a %s, whose state cannot be synchronised",
                                         m_ViewID.ToString().c_str(), observed->GetClassName()));
        return false;
    }
    // A sender knows no timestamp or sender of its own.
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    if (previousState != nullptr)
    {
        NetworkStatePacker packer(&stream, previousState->data(), previousState->size(), &newState, false);
        WriteObservedState(kind, *observed, packer, info);
        return packer.HasChanged();
    }
    // A plain packer never touches newState, so it is emptied here rather than left holding an
    // older state.
    newState.clear();
    NetworkStatePacker packer(&stream, false);
    WriteObservedState(kind, *observed, packer, info);
    return packer.HasChanged();
}

void NetworkView::SendStateTo(const std::vector<RakNet::SystemAddress>& recipients, unsigned char identifier,
                              bool broadcast)
{
    NetworkManager& manager = *GetManager();
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    const bool initial = identifier == kInitialState;
    static const std::vector<uint8_t> kNoState;
    // Plain mode has no previous state even for an initial one. In delta mode an initial state is
    // compared with an empty state, because the recipient has nothing to apply a difference to.
    const std::vector<uint8_t>* previous = !delta ? nullptr : initial ? &kNoState : &m_LastSentState;
    RakNet::BitStream& stream = manager.GetStateStream();
    const bool changed = PackState(stream, previous, identifier, m_PackedState);
    // An initial state goes out even without a change: an object whose values are all zero matches
    // the empty state, yet in delta mode the recipient ignores updates until an initial state has
    // arrived.
    if (!initial && !changed)
        return;
    // A delta makes sense only on top of the one before it, so none may be lost or reordered. An
    // unreliable update carries every value whole, so the next one makes up for a lost one.
    const RakNet::PacketReliability reliability =
        delta || initial ? RakNet::kReliableOrdered : RakNet::kUnreliableSequenced;
    for (const RakNet::SystemAddress& recipient : recipients)
        if (!manager.GetPeer().Send(&stream, RakNet::kHighPriority, reliability, 0, recipient, false))
            manager.LogNetworkError(initial ? "Failed to send initial update" : "Failed to send state update");
    if (manager.LogsFullDetail())
        manager.LogFull(initial ? "Sending generic initial state update, broadcast %s, view ID '%s'\n"
                                : "Sending generic state update, broadcast %s, view ID '%s'\n",
                        broadcast ? "on" : "off", m_ViewID.ToString().c_str());
    // The buffers trade places, so a pass allocates no state.
    if (delta)
        m_LastSentState.swap(m_PackedState);
}

// With broadcast on, target is the one player left out; with it off, target is the only one
// served. In one pass a player gets either an update or an initial state, not both.
void NetworkView::SendState(const RakNet::SystemAddress& target, bool broadcast)
{
    NetworkManager& manager = *GetManager();
    std::vector<RakNet::SystemAddress>& updates = m_UpdateRecipients;
    std::vector<RakNet::SystemAddress>& initials = m_InitialRecipients;
    updates.clear();
    initials.clear();
    for (const ConnectedPlayer& player : manager.GetPlayers())
    {
        const bool matches = broadcast ? player.address != target : player.address == target;
        // On a client neither the group nor the target narrows the choice; the scope test below
        // still applies.
        const bool recipient = (manager.MaySendToPlayer(player.address, m_Group) && matches) || manager.IsClient();
        if (!recipient || !IsInScope(player.playerSlot))
            continue;
        if (HasInitialStateBeenSent(player.playerSlot))
        {
            updates.push_back(player.address);
            continue;
        }
        initials.push_back(player.address);
        SetInitialStateSent(player.playerSlot, true);
    }
    // In delta mode updates must go before initial states, since SendStateTo replaces
    // m_LastSentState. If a value went from 5 to 7, the update is found by comparing 7 with 5;
    // after an initial state it would compare 7 with 7 and not be sent.
    if (!updates.empty())
        SendStateTo(updates, kStateUpdate, broadcast);
    if (!initials.empty())
        SendStateTo(initials, kInitialState, broadcast);
}

void NetworkView::ReceiveState(RakNet::BitStream& stream, const NetworkMessageInfo& info, unsigned char identifier)
{
    NetworkManager& manager = *GetManager();
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    const bool initial = identifier == kInitialState;
    // Without the initial state there is no base for the difference. Unreliable updates are whole
    // and are accepted without one.
    if (!initial && delta && !m_InitialStateReceived)
    {
        manager.LogNetworkError(
            "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
            m_ViewID.ToString().c_str());
        return;
    }
    Object* observed = GetObserved();
    if (observed == nullptr)
    {
        LogMessage("Receiving state for an object whose network view exists but the observed object no longer exists",
                   0, "", 0, kLogModeLog, GetInstanceID());
        return;
    }
    const NetworkObservedKind kind = FindObservedKind(*observed);
    if (kind == NetworkObservedKind::kUnsupported)
    {
        LogViewError(*this, "Network View synchronization error. Received packet but the observed class is not "
                            "supported as a synchronization type");
        return;
    }
    // An initial state is read against nothing: every value comes in full.
    std::vector<uint8_t> received;
    ObservedStateRead result;
    if (delta)
    {
        // The packer counts the previous size as 0 when the pointer is null, so the old size
        // passed with an initial state has no effect. The new state needs its own buffer, as the
        // packer empties it at the start while still reading the previous one.
        NetworkStatePacker packer(&stream, initial ? nullptr : m_LastReceivedState.data(), m_LastReceivedState.size(),
                                  &received, true);
        result = ReadObservedState(kind, *observed, packer, info);
    }
    else
    {
        NetworkStatePacker packer(&stream, true);
        result = ReadObservedState(kind, *observed, packer, info);
    }
    // A state that cannot be applied whole leaves the view as it was, the
    // last received state and the initial-state mark included.
    if (result == ObservedStateRead::kNotFinite)
    {
        manager.LogInfo("Dropped a state for view ID %s from player %d: it holds a value that is not finite",
                        m_ViewID.ToString().c_str(), info.sender);
        return;
    }
    // Set only once the state has been read into the object, since it is what lets later delta
    // updates through.
    if (initial)
        m_InitialStateReceived = true;
    if (manager.LogsFullDetail())
        manager.LogFull("Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // This state becomes the base for the next update. Plain mode builds no such record, so there
    // is nothing to keep.
    if (delta)
        m_LastReceivedState.swap(received);
}
