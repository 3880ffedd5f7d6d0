/*
 * Swaps characters one for one, so applying it twice changes nothing more.
 */
#include "Platform/Host/PlayerPrefsKey.h"

#include <algorithm>

std::string ApplyPlayerPrefsKeyRule(std::string key)
{
    std::replace(key.begin(), key.end(), '@', '_');
    return key;
}
