// The user information a URL may carry: taken out of the URL before the
// request is made, so it never reaches a log or the request line, and sent
// only where it cannot be read on the way (https, or this machine).
#pragma once

#include <string>

struct URLWithoutCredentials
{
    // The URL rebuilt without user and password; the URL as given when it
    // carries no user name or does not parse.
    std::string url;
    std::string user;
    std::string password;
};

// The rebuilt URL keeps scheme, host, port, path, query and fragment.
URLWithoutCredentials SplitURLCredentials(const std::string& url);
// Whether credentials may travel to this URL: https, or a loopback host.
bool MayCarryCredentials(const std::string& url);
// The URL as a log may show it: scheme, host, port and path only (no user
// information, query or fragment); "<unreadable URL>" when it does not parse.
std::string URLForLog(const std::string& url);
