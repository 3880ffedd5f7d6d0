// Fuzz target: the preferences file decoder. With the selector's bit 0 set
// the input follows the file's header line, so mutations reach the entries
// without first having to find the header. A file that decodes is exactly
// what the encoder writes for its entries.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
std::string g_Header;
}

void FuzzSetUp() { g_Header = EncodePlayerPrefs({}); }

void FuzzOneInput(const FuzzInput& input)
{
    std::string bytes = (input.selector & 1) != 0 ? g_Header : std::string();
    bytes.append(reinterpret_cast<const char*>(input.bytes), input.size);
    PlayerPrefsEntries entries;
    if (!DecodePlayerPrefs(bytes, entries))
    {
        FuzzCheck(entries.empty());
        return;
    }
    FuzzCheck(EncodePlayerPrefs(entries) == bytes);
}
