// Reachability from routing tables in the kernel's text form.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/NetworkReachability.h"

namespace
{
// Columns are separated by tabs. The rows below follow this order, and the cases turn on the
// destination, the flags and the metric.
const std::string kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const std::string kLocalOnly = "eth0\t0010A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// A destination and mask of zero make this the default route. Flags 0003 are the up bit (1) and
// the gateway bit (2).
const std::string kDefaultOverEthernet = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
const std::string kDefaultOverModem = "wwan0\t00000000\t01000A0A\t0003\t0\t0\t50\t00000000\t0\t0\t0\n";
// Flags 0002 lack the up bit. Its metric of 10 is the lowest here, but a route that is down must
// not count.
const std::string kDefaultDown = "wwan0\t00000000\t01000A0A\t0002\t0\t0\t10\t00000000\t0\t0\t0\n";
}  // namespace

TEST(NetworkReachability, FollowsTheDefaultRouteAndItsInterface)
{
    struct Case
    {
        const char* name;
        std::string table;
        NetworkReachability expected;
    };
    // When both default routes are up, the modem's metric of 50 beats the ethernet's 100, although
    // its line comes second.
    const Case cases[] = {
        {"empty file", "", NotReachable},
        {"flight mode: no routes", kHeader, NotReachable},
        {"no default route", kHeader + kLocalOnly, NotReachable},
        {"default route down", kHeader + kLocalOnly + kDefaultDown, NotReachable},
        {"default over ethernet", kHeader + kLocalOnly + kDefaultOverEthernet, ReachableViaLocalAreaNetwork},
        {"default over the modem", kHeader + kDefaultOverModem, ReachableViaCarrierDataNetwork},
        {"the lower metric wins", kHeader + kDefaultOverEthernet + kDefaultOverModem,
         ReachableViaCarrierDataNetwork},
        {"malformed lines skipped", kHeader + "garbage\n\t\t\n" + kDefaultOverEthernet,
         ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ReachabilityFromRouteTable(c.table, {"wwan0", "rmnet0"})) << c.name;
    // The same table with no cellular interfaces listed answers local network: the name wwan0
    // alone decides nothing.
    EXPECT_EQ(ReachableViaLocalAreaNetwork, ReachabilityFromRouteTable(kHeader + kDefaultOverModem, {}))
        << "only the profile's interfaces are cellular";
}
