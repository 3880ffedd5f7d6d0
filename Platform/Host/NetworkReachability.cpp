/*
 * Splits the routing table's text into lines, keeps the best default route and looks its interface
 * up in the cellular list. GetInternetReachability only supplies the system's text and the device
 * profile's names. Nothing is kept between calls, so each answer reflects the table at that
 * moment.
 */
#include "Platform/Host/NetworkReachability.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "Platform/Host/DeviceProfile.h"

const char* kRouteTablePath = "/proc/net/route";

namespace
{
constexpr unsigned long kRouteUp = 0x1;

struct Route
{
    std::string interface;
    unsigned long destination = 0;
    unsigned long flags = 0;
    long metric = 0;
    unsigned long mask = 0;
};

bool ParseRoute(const std::string& line, Route* route)
{
    std::istringstream fields(line);
    std::string gateway;
    long references = 0;
    long uses = 0;
    // The columns are read by position, and hex and dec stay in force until changed. The metric
    // must be read as decimal: 100 taken as hex would be 256. The gateway is read only to step
    // over it.
    fields >> route->interface >> std::hex >> route->destination >> gateway >> route->flags >> std::dec >>
        references >> uses >> route->metric >> std::hex >> route->mask;
    return !fields.fail();
}
}  // namespace

NetworkReachability ReachabilityFromRouteTable(const std::string& table,
                                               const std::vector<std::string>& cellularInterfaces)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the column names
    const Route* best = nullptr;
    Route candidate;
    Route chosen;
    while (std::getline(lines, line))
    {
        if (!ParseRoute(line, &candidate))
            continue;
        // Destination 0 with mask 0 matches every address. Flags of 3 have the up bit set, flags
        // of 2 do not.
        const bool isDefault = candidate.destination == 0 && candidate.mask == 0 && (candidate.flags & kRouteUp);
        // The strict comparison keeps the earlier of two routes with equal metrics. chosen is
        // compared only once best shows that it has been filled.
        if (isDefault && (best == nullptr || candidate.metric < chosen.metric))
        {
            chosen = candidate;
            best = &chosen;
        }
    }
    if (best == nullptr)
        return NotReachable;
    const bool cellular = std::find(cellularInterfaces.begin(), cellularInterfaces.end(), chosen.interface) !=
                          cellularInterfaces.end();
    return cellular ? ReachableViaCarrierDataNetwork : ReachableViaLocalAreaNetwork;
}

NetworkReachability GetInternetReachability()
{
    std::ifstream file(kRouteTablePath);
    if (!file)
        return NotReachable;
    std::stringstream table;
    table << file.rdbuf();
    return ReachabilityFromRouteTable(table.str(), GetDeviceProfile().cellularInterfaces);
}
