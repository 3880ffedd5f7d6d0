// What the master server sends the engine, read with every length checked:
// the host-list reply (the kit's table of one game type) into host entries,
// and the master server's own identifier, redirect and text messages. Each
// reader takes the whole packet, its identifier byte included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/NetworkKit/SystemAddress.h"

namespace RakNet
{
class BitStream;
}  // namespace RakNet

// The master server's own messages.
enum MasterServerMessageID : unsigned char
{
    kMasterServerIdentifier = 200,
    kMasterServerRedirect = 201,
    kMasterServerText = 202,
};

// One registered host of the last host-list reply.
struct HostEntry
{
    int32_t natAssisted = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ipAddresses;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string serverTag;
};

// The reply's columns as read: 0-3 are the master server's own, 4-11 the
// registration row's eight cells, 12 the master server's tag.
enum HostListColumn : size_t
{
    kHostListNATColumn = 4,
    kHostListGameNameColumn,
    kHostListConnectedPlayersColumn,
    kHostListPlayerLimitColumn,
    kHostListPasswordColumn,
    kHostListAddressColumn,
    kHostListPortColumn,
    kHostListCommentColumn,
    kHostListServerTagColumn,
    kHostListColumnCount,
};

// The size of one address slot of the registration row's address cell.
constexpr size_t kHostAddressSlotBytes = 16;

// Fills hostList (emptied first) with the reply's valid rows in their
// order; a malformed row is logged as an error and left out, a row whose
// address cell is not whole slots is logged and kept without addresses.
// False, with hostList empty, when the table itself cannot be read.
bool ReadHostListReply(const unsigned char* data, uint32_t length, const std::string& gameType,
                       std::vector<HostEntry>& hostList);

// The addresses of an address cell's 16-byte slots, up to the first empty
// slot; false for a cell that is not whole slots.
bool SplitHostAddresses(const std::string& cell, std::vector<std::string>& addresses);

// 200: false for a short message or an identifier of 2^31 or more, which
// the engine's signed row identifier cannot hold.
bool ReadMasterServerIdentifier(const unsigned char* data, uint32_t length, int32_t& identifier);
// 201: the new master server's and facilitator's addresses, each four
// bit-inverted IPv4 bytes and a port; false when short.
bool ReadMasterServerRedirect(const unsigned char* data, uint32_t length, RakNet::SystemAddress& masterServer,
                              RakNet::SystemAddress& facilitator);
enum class MasterServerTextResult
{
    kText,
    // n <= 0: nothing to show.
    kEmpty,
    // Short, or n beyond the bytes left.
    kMalformed,
};
// 202: an int32 length n, then n bytes of text.
MasterServerTextResult ReadMasterServerText(const unsigned char* data, uint32_t length, std::string& text);
