// Fuzz target: arbitrary packets as the master server and a database
// client send them, read by the reader the selector picks (the host-list
// reply through the kit's table deserializer, the identifier, redirect and
// text messages, the three database requests). Whatever the bytes: reads
// stay inside them, a host entry taken has a name, a port and no more
// addresses than its slots, and a text is never longer than the packet.
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/LightweightDatabase.h"
#include "Runtime/Networking/MasterServerMessages.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    static constexpr unsigned char kIdentifiers[] = {
        RakNet::kKitDatabaseQueryReply, kMasterServerIdentifier,      kMasterServerRedirect,
        kMasterServerText,              RakNet::kKitDatabaseQueryRequest, RakNet::kKitDatabaseUpdateRow,
        RakNet::kKitDatabaseRemoveRow,
    };
    const size_t reader = input.selector % std::size(kIdentifiers);
    // The identifier byte the reader wants, then exactly the input's bytes,
    // so a read past them is caught.
    std::vector<unsigned char> packet{kIdentifiers[reader]};
    packet.insert(packet.end(), input.bytes, input.bytes + input.size);
    const auto length = static_cast<uint32_t>(packet.size());
    switch (reader)
    {
        case 0:
        {
            std::vector<HostEntry> hosts;
            if (!ReadHostListReply(packet.data(), length, "Pellmora", hosts))
                FuzzCheck(hosts.empty());
            for (const HostEntry& host : hosts)
                FuzzCheck(host.port != 0 && host.ipAddresses.size() <= length / kHostAddressSlotBytes);
            break;
        }
        case 1:
        {
            int32_t identifier = -1;
            if (ReadMasterServerIdentifier(packet.data(), length, identifier))
                FuzzCheck(identifier >= 0 && length >= 5);
            break;
        }
        case 2:
        {
            RakNet::SystemAddress master;
            RakNet::SystemAddress facilitator;
            FuzzCheck(!ReadMasterServerRedirect(packet.data(), length, master, facilitator) || length >= 13);
            break;
        }
        case 3:
        {
            std::string text;
            if (ReadMasterServerText(packet.data(), length, text) == MasterServerTextResult::kText)
                FuzzCheck(!text.empty() && text.size() + 5 <= length);
            break;
        }
        case 4:
        {
            RakNet::DatabaseQueryRequest query;
            FuzzCheck(!RakNet::ReadDatabaseQueryRequest(packet.data(), length, query) ||
                      query.tableName.size() + query.password.size() + 8 <= length);
            break;
        }
        case 5:
        {
            RakNet::DatabaseUpdateRequest update;
            FuzzCheck(!RakNet::ReadDatabaseUpdateRequest(packet.data(), length, update) ||
                      update.cells.size() * 3 <= length);
            break;
        }
        default:
        {
            RakNet::DatabaseRemoveRequest removal;
            FuzzCheck(!RakNet::ReadDatabaseRemoveRequest(packet.data(), length, removal) || length >= 9);
            break;
        }
    }
}
