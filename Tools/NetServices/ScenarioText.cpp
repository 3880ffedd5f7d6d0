// Scenario lines and endpoints.
#include "Tools/NetServices/ScenarioText.h"

#include <arpa/inet.h>

#include <algorithm>
#include <sstream>

bool ReadScenarioLines(const std::string& text, std::string& error,
                       const std::function<bool(const std::string& key, const std::string& value)>& take)
{
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in error is the line's place in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // '#' cuts the line wherever it stands, so a value cannot contain one.
        line = TrimmedScenarioText(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // Only the first colon splits, which leaves the colon of an endpoint in the value. A line
        // without a colon becomes a key with an empty value, for take to judge.
        const size_t colon = line.find(':');
        const std::string key = colon == std::string::npos ? line : line.substr(0, colon);
        const std::string value =
            colon == std::string::npos ? std::string() : TrimmedScenarioText(line.substr(colon + 1));
        if (!take(key, value))
        {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    return true;
}

std::string TrimmedScenarioText(const std::string& text)
{
    // '\r' is trimmed so that files with Windows line endings read the same. For "  open\r" first
    // is 2 and the last kept index 5, so 5 - 2 + 1 = 4 characters remain.
    const size_t first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ParseScenarioEndpoint(const std::string& text, RakNet::SystemAddress& address)
{
    const size_t colon = text.rfind(':');
    in_addr parsed{};
    // Takes dotted IPv4 only; a host name is refused, not looked up.
    if (colon == std::string::npos || inet_pton(AF_INET, text.substr(0, colon).c_str(), &parsed) != 1)
        return false;
    const std::string port = text.substr(colon + 1);
    // The digit and length checks come before std::stoi, which would throw on text or on a number
    // too large for int. "70000" passes them and fails the range test.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) || std::stoi(port) > 65535)
        return false;
    // inet_pton gives network byte order, while SystemAddress is filled in host order. address is
    // written only here, so a refused text leaves it as it was.
    address = RakNet::SystemAddress{ntohl(parsed.s_addr), static_cast<uint16_t>(std::stoi(port))};
    return true;
}
