// Fuzz target: the bundle's key-value file reader. The selector's bit 0 puts
// the opening of a settings file in front of the input, so mutations reach
// the keys and values without first having to find the root elements. A
// refused file leaves an empty dictionary and a reason; an accepted one reads
// the same way twice.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/BundleInfo.h"

namespace
{
const std::string kBundleInfoOpening = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string bytes = (input.selector & 1) != 0 ? kBundleInfoOpening : std::string();
    bytes.append(reinterpret_cast<const char*>(input.bytes), input.size);
    DictionaryValue info;
    std::string error;
    if (!ParseBundleInfo(bytes.data(), bytes.size(), &info, &error))
    {
        FuzzCheck(info.GetCount() == 0 && !error.empty());
        return;
    }
    DictionaryValue again;
    FuzzCheck(ParseBundleInfo(bytes.data(), bytes.size(), &again, &error) && again.GetCount() == info.GetCount());
}
