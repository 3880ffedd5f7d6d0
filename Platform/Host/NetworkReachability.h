// Whether the internet can be reached, and over what, decided from the
// kernel's IPv4 routing table: no default route means not reachable; a
// default route over an interface the device profile calls cellular means
// the carrier's network; any other default route the local network.
#pragma once

#include <string>
#include <vector>

enum NetworkReachability
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The system's table; tests point it at a table of their own.
extern const char* kRouteTablePath;

// The answer for a routing table in the text form of kRouteTablePath. Of
// several default routes the one with the lowest metric counts; malformed
// lines are skipped.
NetworkReachability ReachabilityFromRouteTable(const std::string& table,
                                               const std::vector<std::string>& cellularInterfaces);

// Reads the system's table; NotReachable when it cannot be read.
NetworkReachability GetInternetReachability();
