// The network manager's remote procedure calls: the one handler every
// script call shares, the server's relaying to the other players, the buffer
// of calls replayed to players who connect later, and its removal command.
// The script side (writing a call, running the method) is not part of this
// program; a received call is relayed and buffered, never run.
#include <algorithm>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"

namespace
{
// The width of the int32_t player index that follows a set target bit.
constexpr uint32_t kPlayerIndexBits = 32;

// The payload's bits as a stream of their own, the last partial byte's bits
// where the kit keeps them: in its high bits.
RakNet::BitStream PayloadOf(const RakNet::RPCParameters& parameters)
{
    RakNet::BitStream payload;
    payload.WriteBits(parameters.input, parameters.numberOfBitsOfData, false);
    return payload;
}

// The width and alignment must match the write of the mode in OnScriptRPC, or a forwarded call
// would arrive with another mode.
bool ReadMode(RakNet::BitStream& payload, uint8_t& mode) { return payload.ReadBits(&mode, kRPCModeBits, true); }
}  // namespace

void NetworkManager::RegisterRPCName(const char* name)
{
    MOXEL_ASSERT(name != nullptr);
    // The handler captures this manager, so the manager has to outlive the registration. One
    // handler serves all the names and tells them apart by the parameters' functionName.
    m_Peer->RegisterAsRemoteProcedureCall(name,
                                          [this](const RakNet::RPCParameters& parameters) { OnScriptRPC(parameters); });
}

// The limits are tested only when a call is added. Lowering them removes nothing: with ten calls
// held and a limit of five, new ones are refused until fewer than five remain.
void NetworkManager::SetBufferedRPCLimits(size_t calls, size_t bytes)
{
    m_MaxBufferedRPCs = calls;
    m_MaxBufferedRPCBytes = bytes;
}

// Reads the call's header in the order it was written: view ID, mode and, for a call to one
// player, a target bit that may be followed by a player index. A set bit means the call is passed
// on to that player; otherwise the view and its group decide whether the call goes on to
// RelayAndBufferRPC.
void NetworkManager::OnScriptRPC(const RakNet::RPCParameters& parameters)
{
    const char* name = parameters.functionName;
    // Text only for a log line: a relayed call is on the busiest path.
    const auto sender = [&parameters] { return parameters.sender.ToString(); };
    RakNet::BitStream payload = PayloadOf(parameters);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Read(payload) || !ReadMode(payload, mode))
    {
        LogNetworkError("Received RPC '%s' from %s without its view ID and mode", name, sender().c_str());
        return;
    }
    // The mode carries the buffered flag beside the target, so the target is masked out before it
    // is compared.
    const int target = mode & kRPCTargetMask;
    if (LogsFullDetail())
        LogFull("Received RPC '%s'- mode %d - sender %s", name, target, sender().c_str());
    // Points into the parameters, so it is valid only during this handler; null stands for a call
    // without a timestamp.
    const uint64_t* timestamp = parameters.hasTimestamp ? &parameters.remoteTimestamp : nullptr;

    uint8_t targetFollows = 0;
    // Only a call to one player has this bit. For other targets nothing is read and the zero sends
    // them on to the view lookup.
    if (target == kRPCToPlayer && !payload.ReadBits(&targetFollows, 1, true))
    {
        LogNetworkError("Received RPC '%s' from %s for one player without its target bit", name, sender().c_str());
        return;
    }
    if (targetFollows != 0)
    {
        int32_t playerIndex = 0;
        if (payload.GetNumberOfUnreadBits() < kPlayerIndexBits || !payload.ReadBigEndian(playerIndex))
        {
            LogNetworkError("Received RPC '%s' from %s for one player without the player", name, sender().c_str());
            return;
        }
        // The header is written anew with a clear target bit and no player index, so the recipient
        // takes the call as its own instead of forwarding it again. The set bit and the 32-bit
        // index become one zero bit, which makes the call 32 bits shorter; the arguments follow
        // unchanged.
        RakNet::BitStream forwarded;
        viewID.Write(forwarded);
        forwarded.WriteBits(&mode, kRPCModeBits, true);
        forwarded.Write0();
        forwarded.WriteUnreadBitsOf(payload);
        SendRPCToPlayer(name, forwarded, playerIndex);
        // A forwarded call ends here and is neither broadcast nor buffered by this handler.
        return;
    }

    // The group used below is that of the local view, not something the message states, so the
    // view has to exist here.
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        LogNetworkError("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                        viewID.ToString().c_str());
        return;
    }
    if (!MayReceiveFromPlayer(parameters.sender, view->GetGroup()))
    {
        LogInfo("RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // The header has been read off by now; rewinding lets the relay start from the view ID again,
    // as later recipients need the complete payload.
    payload.ResetReadPointer();
    RelayAndBufferRPC(name, mode, viewID, view->GetGroup(), timestamp, parameters.sender, payload);
}

void NetworkManager::RelayAndBufferRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                                       const uint64_t* timestamp, const RakNet::SystemAddress& sender,
                                       const RakNet::BitStream& payload)
{
    const int target = mode & kRPCTargetMask;
    if (LogsFullDetail())
        LogFull("Relay RPC - name: %s - mode %d - sender %s", name, target, sender.ToString().c_str());
    // Only a server relays or buffers; on other peers the call ends here.
    if (!IsServer())
        return;
    // The sender is left out for both targets, kRPCToAll included.
    if (target == kRPCToOthers || target == kRPCToAll)
        BroadcastRPC(name, payload, RakNet::kHighPriority, sender, timestamp, group);
    // The flag is tested apart from the target, so a call can be buffered without being broadcast.
    // A refusal by BufferRPC does not undo the broadcast above. The player's index is stored
    // because RemoveRPCs matches on it.
    if ((mode & kRPCBuffered) != 0)
        BufferRPC(name, PlayerIndexFromAddress(sender), viewID, group, payload);
}

void NetworkManager::BroadcastRPC(const char* name, const RakNet::BitStream& payload, RakNet::PacketPriority priority,
                                  const RakNet::SystemAddress& excluded, const uint64_t* timestamp, int group)
{
    // Framed once for every player, as the kit would frame it for each.
    RakNet::BitStream call;
    if (!RakNet::WriteRemoteCall(call, name, &payload, timestamp))
    {
        LogNetworkError("Couldn't send RPC function '%s'\n", name);
        return;
    }
    for (const ConnectedPlayer& player : m_Players)
    {
        // Passes over the excluded address, players whose group setting forbids sending, and
        // records already marked as disconnected.
        if (player.address == excluded || !MaySendToPlayer(player.address, group) || player.disconnected)
            continue;
        // A failed send is logged and the loop goes on, so one player's failure does not cost the
        // others the call.
        if (!m_Peer->Send(&call, priority, RakNet::kReliableOrdered, 0, player.address, false))
            LogNetworkError("Couldn't send RPC function '%s'\n", name);
    }
}

void NetworkManager::SendRPCToPlayer(const char* name, const RakNet::BitStream& payload, int32_t playerIndex)
{
    const RakNet::SystemAddress address = PlayerAddress(playerIndex);
    if (address == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
    {
        LogNetworkError("Couldn't relay RPC call '%s' because the player %d is not connected", name, playerIndex);
        return;
    }
    // Stamped with this machine's present time, unlike a broadcast, which carries the timestamp it
    // was given.
    const uint64_t now = RakNet::GetTime();
    if (!m_Peer->RPC(name, &payload, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, address, false, &now))
        LogNetworkError("Couldn't relay RPC call '%s'", name);
}

bool NetworkManager::BufferRPC(const char* name, int32_t sender, const NetworkViewID& viewID, int group,
                               const RakNet::BitStream& payload)
{
    // Whole bytes, rounded up: a payload of 13 bits counts as 2.
    const size_t bytes = payload.GetNumberOfBytesUsed();
    // Both limits can be reached exactly. With 90 bytes held and a limit of 100, a payload of 10
    // bytes is taken and one of 11 refused.
    if (m_RPCBuffer.size() >= m_MaxBufferedRPCs || m_RPCBufferBytes + bytes > m_MaxBufferedRPCBytes)
    {
        LogNetworkError("Refused to buffer RPC '%s' of player %d: the buffer holds its most calls (%zu) or bytes (%zu)",
                        name, sender, m_MaxBufferedRPCs, m_MaxBufferedRPCBytes);
        return false;
    }
    BufferedRPC& entry = m_RPCBuffer.emplace_back();
    entry.name = name;
    entry.viewID = viewID;
    entry.sender = sender;
    entry.group = group;
    // The bits are copied, so the entry does not depend on the received packet. It ends up with
    // the payload's bit count, which is why RemoveRPCs can subtract the entry's own size and keep
    // m_RPCBufferBytes exact.
    entry.data.WriteBits(payload.GetData(), payload.GetNumberOfBitsUsed(), false);
    m_RPCBufferBytes += bytes;
    LogInfo("Added RPC '%s' to buffer.", name);
    return true;
}

void NetworkManager::SendBufferedRPCs(const ConnectedPlayer& player)
{
    const uint64_t now = RakNet::GetTime();
    // Goes from the oldest call to the newest, all on ordered channel 0, so the player gets them
    // in the order they were buffered. Their timestamp is the time of this replay, not of the
    // original call.
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (!m_Peer->RPC(entry.name.c_str(), &entry.data, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                         player.address, false, &now))
            LogMessage("Couldn't send buffered RPCs to client", 0, "", 0, kLogModeError);
}

void NetworkManager::RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client changes nothing locally: it sends the request to the server. After the message byte
    // come player, view and mask, the order in which ReadRemoveBufferedCalls reads them.
    if (IsClient())
    {
        m_ScratchStream.Reset();
        m_ScratchStream.WriteBigEndian<uint8_t>(kRemoveBufferedCalls);
        m_ScratchStream.WriteBigEndian<int32_t>(playerIndex);
        viewID.Write(m_ScratchStream);
        m_ScratchStream.WriteBigEndian<uint32_t>(groupMask);
        if (m_Peer->Send(&m_ScratchStream, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, m_ServerAddress, false))
            LogInfo("Sent remove RPCs player command to server");
        else
            LogNetworkError("Failed to send remove RPCs command to network");
        return;
    }
    // A default view ID stands for every view, as -1 does for every player.
    const NetworkViewID anyView;
    int removed = 0;
    const auto matches = [&](const BufferedRPC& entry) {
        // The range is tested before the shift, so an entry whose group is out of range never
        // matches. A mask of 5, binary 101, selects groups 0 and 2 but not 1.
        const bool groupMatches =
            entry.group >= 0 && entry.group < NetworkView::kGroupCount && (groupMask >> entry.group & 1u) != 0;
        return groupMatches && (viewID == anyView || viewID == entry.viewID) &&
               (playerIndex == -1 || playerIndex == entry.sender);
    };
    // The loop header has no increment: a kept entry is stepped over by hand, while erase already
    // returns the one after the removed entry.
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();)
    {
        if (!matches(*entry))
        {
            ++entry;
            continue;
        }
        LogInfo("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry->name.c_str(),
                entry->viewID.ToString().c_str(), entry->sender, entry->group);
        // Has to come before the erase, which destroys the entry whose size is needed.
        m_RPCBufferBytes -= entry->data.GetNumberOfBytesUsed();
        entry = m_RPCBuffer.erase(entry);
        ++removed;
    }
    LogInfo("%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::ReadRemoveBufferedCalls()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    // Tested before the packet is parsed, so a command from an address without a player record is
    // not even read.
    if (!IsServer() || FindPlayer(sender) == nullptr)
    {
        LogNetworkError("Ignored a remove RPCs command from %s: only a server takes one, from its players",
                        sender.ToString().c_str());
        return;
    }
    ReadPacketIntoScratchStream();
    int32_t playerIndex = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    // Each read runs only if the one before it succeeded, and a command cut short removes nothing,
    // so the zeros set above are never used as a request.
    if (!m_ScratchStream.ReadBigEndian(playerIndex) || !viewID.Read(m_ScratchStream) ||
        !m_ScratchStream.ReadBigEndian(groupMask))
    {
        LogNetworkError("Ignored a remove RPCs command from %s that ends early", sender.ToString().c_str());
        return;
    }
    RemoveRPCs(playerIndex, viewID, groupMask);
}
