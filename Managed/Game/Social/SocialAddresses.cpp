/*
 * Turns a SocialAddress into its configured text, builds query addresses from such texts and hands
 * finished ones to the browser. Callers usually go from SocialSetting through AddressWithQuery,
 * which encodes each value, to OpenCheckedAddress, the one step here with an outside effect.
 * Nothing is cached, so each call looks its setting up again.
 */
#include "Managed/Game/Social/SocialAddresses.h"

#include <iterator>

#include "Managed/Engine/Application.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
struct SocialSettingName
{
    const char* key;
    const char* environmentVariable;
};
// Rows are found by the enum's number, so they must stand in the order of SocialAddress:
// MicroblogShare is 3 and reads the fourth row.
constexpr SocialSettingName kSocialSettingNames[] = {
    {"PellmoraSocialPageURL", "PELLMORA_SOCIAL_PAGE_URL"},
    {"PellmoraSocialRedirectURL", "PELLMORA_SOCIAL_REDIRECT_URL"},
    {"PellmoraMicroblogPageURL", "PELLMORA_MICROBLOG_PAGE_URL"},
    {"PellmoraMicroblogShareURL", "PELLMORA_MICROBLOG_SHARE_URL"},
    {"PellmoraFeedDialogURL", "PELLMORA_FEED_DIALOG_URL"},
    {"PellmoraSocialHomeURL", "PELLMORA_SOCIAL_HOME_URL"},
    {"PellmoraShareIconURL", "PELLMORA_SHARE_ICON_URL"},
    {"PellmoraSocialGraphURL", "PELLMORA_SOCIAL_GRAPH_URL"},
    {"PellmoraSocialAppID", "PELLMORA_SOCIAL_APP_ID"},
};
// Catches a row or enum value added on one side only. It compares counts, so two swapped rows
// still pass.
static_assert(std::size(kSocialSettingNames) == static_cast<size_t>(SocialAddress::Count));

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool HasBlankOrControl(const std::string& text)
{
    // The bytes are taken as unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (const unsigned char c : text)
    {
        if (c <= ' ' || c == 0x7f)
            return true;
    }
    return false;
}
}  // namespace

std::string SocialSetting(SocialAddress which)
{
    // Count is the table's length, not a setting, and would index one past its end.
    MOXEL_ASSERT(which < SocialAddress::Count);
    const SocialSettingName& name = kSocialSettingNames[static_cast<size_t>(which)];
    return ostrac::Utf8(Application::GetConfiguredAddress(Str(name.key), Str(name.environmentVariable)));
}

std::string PercentEncoded(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const unsigned char c : text)
    {
        if (Unreserved(c))
        {
            encoded.push_back(static_cast<char>(c));
            continue;
        }
        // The high four bits give the first digit and the low four the second. A space (0x20)
        // becomes "%20", and "é", two bytes in UTF-8, becomes "%C3%A9".
        encoded.push_back('%');
        encoded.push_back(kHex[c >> 4]);
        encoded.push_back(kHex[c & 0xf]);
    }
    return encoded;
}

// Only values are encoded, so keys must already be plain, and base must not hold a "?" of its own.
// With {"a", "x y"} and {"b", "1&2"} the result ends in "?a=x%20y&b=1%262". An empty query returns
// base unchanged.
std::string AddressWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query)
{
    std::string address(base);
    for (size_t i = 0; i < query.size(); ++i)
    {
        address += i == 0 ? '?' : '&';
        address += query[i].first + "=" + PercentEncoded(query[i].second);
    }
    return address;
}

bool OpenCheckedAddress(const std::string& address, const char* purpose)
{
    // Both tests must pass. An empty setting is refused here as well, so callers need not check
    // for one first.
    if (!IsWebAddress(Str(address)) || HasBlankOrControl(address))
    {
        Debug::LogError(Str(std::string(purpose) + ": the address '" + address +
                            "' is no web address the browser may open; nothing is opened.")
                            .Get());
        return false;
    }
    Application::OpenURL(Str(address));
    return true;
}
}  // namespace bookstore
