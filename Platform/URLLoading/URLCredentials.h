// The user information a URL may carry: taken out of the URL before the
// request is made, so it never reaches a log or the request line, and sent
// only where it cannot be read on the way (https, or this machine).
#pragma once

#include <string>
#include <string_view>

struct URLWithoutCredentials
{
    // The URL rebuilt without user and password; the URL as given when it
    // carries no user information or does not parse.
    std::string url;
    std::string user;
    std::string password;
};

// The rebuilt URL keeps scheme, host, port, path, query and fragment.
URLWithoutCredentials SplitURLCredentials(const std::string& url);
// Whether a host names this machine and nothing else: "localhost" (in any
// case), "::1" (bracketed as in a URL or not), or an IPv4 dotted quad in
// 127.0.0.0/8 written in decimal. Short and octal forms ("127.1") are not
// taken here; libcurl's parser rewrites them to the dotted quad it connects
// to, so a URL holding one is judged by the address it reaches. Names that
// merely start like one ("127.attacker.example", "localhost.evil") and
// IPv4-mapped IPv6 addresses are not this machine.
bool IsLoopbackHost(std::string_view host);
// Whether credentials may travel to this URL: https, or a loopback host.
bool MayCarryCredentials(const std::string& url);
// The URL as a log may show it: scheme, host, port and path only (no user
// information, query or fragment); "<unreadable URL>" when it does not parse.
std::string URLForLog(const std::string& url);
