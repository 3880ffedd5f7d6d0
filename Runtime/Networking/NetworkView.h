// NetworkView: the component that makes its game object known to every peer
// (class 148). It carries the object's view ID, names the component whose
// state is synchronised and how, remembers which peer owns the object, and
// keeps per player slot whether the object is in that player's scope and
// whether the player has had its initial state. The network manager keeps
// the views in its lists, finds them by ID and drives their state passes.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetworkKit/SystemAddress.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class NetworkManager;
struct NetworkMessageInfo;

namespace RakNet
{
class BitStream;
}  // namespace RakNet

class NetworkView : public Behaviour
{
    DECLARE_OBJECT_CLASS(NetworkView, Behaviour, 148, false)
public:
    // m_StateSynchronization's values.
    enum StateSyncMode : int32_t
    {
        kSyncOff = 0,
        kSyncReliableDelta = 1,
        kSyncUnreliable = 2,
    };
    static constexpr int kGroupCount = 32;

    NetworkView(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NetworkView() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    // Observes the game object's transform when nothing is observed.
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The manager whose lists hold this view: the one in slot 13 unless a
    // caller (a test running several peers in one process) names another;
    // the view moves to the named manager's lists at once.
    void SetManager(NetworkManager* manager);
    NetworkManager* GetManager() const;

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Takes the ID and its owner: this peer when the ID is its own, on a
    // server the player whose batch holds it, else nobody.
    void SetViewID(const NetworkViewID& id);
    const RakNet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    int32_t GetGroup() const { return m_Group; }
    // A group outside 0-31 is logged and refused.
    void SetGroup(int32_t group);
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    // Takes effect the next time the view is enabled; an unknown mode is
    // logged and refused.
    void SetStateSynchronization(int32_t mode);
    Object* GetObserved() const;
    void SetObserved(Moxel::Component* observed);

    // True and remembered when slot lies beyond the scope set.
    bool IsInScope(int32_t slot);
    void SetScope(int32_t slot, bool inScope);
    void SetInitialStateSent(int32_t slot, bool sent);
    bool HasInitialStateBeenSent(int32_t slot) const;
    // After a disconnect: no player has had the initial state, and no peer
    // owns the object.
    void ClearInitialState();
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }

    // Sends the observed state to the player at target, or with broadcast to
    // every player but the one at target: an initial state to those that
    // never had one, an update to the others when something moved.
    void SendState(const RakNet::SystemAddress& target, bool broadcast);
    // Writes the whole message for identifier (timestamp, identifier, view
    // ID, state) against previousState (null: every value in full) and keeps
    // the packed state in newState. Whether any value changed.
    bool PackState(RakNet::BitStream& stream, const std::vector<uint8_t>* previousState, unsigned char identifier,
                   std::vector<uint8_t>& newState);
    // Reads the state after the view ID and applies it to the observed object.
    void ReceiveState(RakNet::BitStream& stream, const NetworkMessageInfo& info, unsigned char identifier);

    ListNode<NetworkView>& GetSyncListNode() { return m_SyncListNode; }
    ListNode<NetworkView>& GetAllViewsNode() { return m_AllViewsNode; }

private:
    // Out of the manager's lists, its lookup index told.
    void LeaveViewLists();
    void SendStateTo(const std::vector<RakNet::SystemAddress>& recipients, unsigned char identifier, bool broadcast);

    NetworkViewID m_ViewID;
    PPtr<Moxel::Component> m_Observed;
    RakNet::SystemAddress m_OwnerAddress{0, 0, 0};
    int32_t m_Group = 0;
    int32_t m_StateSynchronization = kSyncReliableDelta;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    // Kept from pass to pass, so a pass allocates nothing: the state being
    // packed and the players it goes to.
    std::vector<uint8_t> m_PackedState;
    std::vector<RakNet::SystemAddress> m_UpdateRecipients;
    std::vector<RakNet::SystemAddress> m_InitialRecipients;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    ListNode<NetworkView> m_SyncListNode{this};
    ListNode<NetworkView> m_AllViewsNode{this};
    bool m_InitialStateReceived = false;
    NetworkManager* m_Manager = nullptr;
};
