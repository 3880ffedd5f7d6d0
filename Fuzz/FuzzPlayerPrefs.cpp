// Fuzz target: the preferences file decoder, both versions. The selector's
// bits 0 and 1 put the newest or the first version's header line in front
// of the input, so mutations reach the entries without first having to find
// a header. A newest-version file that decodes is exactly what the encoder
// writes for its entries; a first-version one, written again, decodes to
// the same entries.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
std::string g_Header;
const std::string kFirstHeader = "pellmora-prefs 1\n";
}  // namespace

void FuzzSetUp() { g_Header = EncodePlayerPrefs({}); }

void FuzzOneInput(const FuzzInput& input)
{
    std::string bytes;
    if ((input.selector & 1) != 0)
        bytes = g_Header;
    else if ((input.selector & 2) != 0)
        bytes = kFirstHeader;
    bytes.append(reinterpret_cast<const char*>(input.bytes), input.size);
    PlayerPrefsEntries entries;
    if (!DecodePlayerPrefs(bytes, entries))
    {
        FuzzCheck(entries.empty());
        return;
    }
    const std::string written = EncodePlayerPrefs(entries);
    if (bytes.compare(0, g_Header.size(), g_Header) == 0)
    {
        FuzzCheck(written == bytes);
        return;
    }
    PlayerPrefsEntries reread;
    FuzzCheck(DecodePlayerPrefs(written, reread) && reread == entries);
}
