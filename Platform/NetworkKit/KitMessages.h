// The networking kit's vocabulary shared by the peer and its callers: the
// identifiers of the messages the kit itself produces (the first byte of a
// received packet), send priorities and reliabilities, and the packet record
// the peer hands out.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetworkKit/SystemAddress.h"

namespace RakNet
{
enum KitMessageID : unsigned char
{
    kKitRemoteProcedureCall = 11,
    // At the connecting side once the other end has admitted it.
    kKitConnectionAccepted = 14,
    // A connect that ran out of its attempts.
    kKitConnectionAttemptFailed = 15,
    // A connect to a peer this one is already connected or connecting to.
    kKitAlreadyConnected = 16,
    // At the accepting side once a new peer is admitted.
    kKitNewIncomingConnection = 17,
    kKitNoFreeIncomingConnections = 18,
    // The other end closed the connection.
    kKitDisconnectionNotification = 19,
    // The other end stopped answering.
    kKitConnectionLost = 20,
    kKitConnectionBanned = 22,
    kKitInvalidPassword = 23,
    // Followed by 64 bits of the sender's kit time, then the message itself.
    kKitTimestamp = 27,
    // The lightweight database's requests and replies.
    kKitDatabaseQueryRequest = 75,
    kKitDatabaseUpdateRow = 76,
    kKitDatabaseRemoveRow = 77,
    // Followed by the table.
    kKitDatabaseQueryReply = 78,
    kKitDatabaseUnknownTable = 79,
    kKitDatabaseIncorrectPassword = 80,
    // The NAT-kind detection's request, and its answer: the kind as one byte.
    kKitNatTypeDetectionRequest = 107,
    kKitNatTypeDetectionResult = 108,
};

// Within one service of the peer, queued sends leave in this order.
enum PacketPriority : int
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3,
    kPriorityCount = 4,
};

enum PacketReliability : int
{
    kUnreliable = 0,
    // Unreliable; an older packet of the channel arriving late is dropped.
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
};

// Ordering channels a send may name: 0..kOrderingChannelCount - 1.
constexpr unsigned char kOrderingChannelCount = 32;

// One received message, owned by the peer until DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    unsigned char* data = nullptr;

    std::vector<unsigned char> bytes;
};
}  // namespace RakNet
