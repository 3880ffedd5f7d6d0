// Fuzz target: the routing table reader behind the reachability answer, on
// any text after the column names. The answer is one of the three, it is
// reachable with the device's cellular interfaces exactly when it is
// without them, and a table that gains a default route up over an interface
// of its own is reachable; when nothing else was, over that route alone.
// The selector picks the metric of the added route.
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/NetworkReachability.h"

namespace
{
const std::string kColumns = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
constexpr const char* kAddedInterface = "fuzz0";
constexpr long kMetrics[] = {LONG_MIN, -1, 0, 100, LONG_MAX};

bool IsAnswer(NetworkReachability answer)
{
    return answer == NotReachable || answer == ReachableViaCarrierDataNetwork || answer == ReachableViaLocalAreaNetwork;
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string table = kColumns + std::string(reinterpret_cast<const char*>(input.bytes), input.size);
    const std::vector<std::string> none;
    const std::vector<std::string> cellular = {"rmnet0", "pdp_ip0", kAddedInterface};

    const NetworkReachability plain = ReachabilityFromRouteTable(table, none);
    const NetworkReachability withCellular = ReachabilityFromRouteTable(table, cellular);
    FuzzCheck(IsAnswer(plain) && IsAnswer(withCellular));
    FuzzCheck(plain != ReachableViaCarrierDataNetwork);
    FuzzCheck((plain == NotReachable) == (withCellular == NotReachable));

    const long metric = kMetrics[input.selector % std::size(kMetrics)];
    const std::string added = table + "\n" + kAddedInterface + "\t00000000\t00000000\t0001\t0\t0\t" +
                              std::to_string(metric) + "\t00000000\t0\t0\t0\n";
    const NetworkReachability gained = ReachabilityFromRouteTable(added, {kAddedInterface});
    FuzzCheck(gained != NotReachable);
    if (plain == NotReachable)
        FuzzCheck(gained == ReachableViaCarrierDataNetwork);
}
