// What each match-making request sends: the path under the service's base
// address, the log line's label and the form fields in wire order. Also the
// base address rule: https only (plain http to a loopback host only when
// tests allow it), no user information.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Managed/Engine/Networking/Request.h"

namespace MoxelEngine::Networking::Match
{
struct MatchForm
{
    const char* logLabel = "";
    const char* path = "";
    std::vector<std::pair<std::string, std::string>> fields;
};

MatchForm BuildMatchForm(const CreateMatchRequest& request);
MatchForm BuildMatchForm(const JoinMatchRequest& request);
MatchForm BuildMatchForm(const DestroyMatchRequest& request);
MatchForm BuildMatchForm(const DropConnectionRequest& request);
MatchForm BuildMatchForm(const ListMatchRequest& request);

// Whether the text may serve as the service's base address.
bool IsAcceptedBaseUri(const std::string& baseUri, bool allowLoopbackHttp);
// The base address's scheme and authority followed by the path (the path
// replaces any path, query or fragment of the base).
std::string MatchRequestUri(const std::string& baseUri, const char* path);
}  // namespace MoxelEngine::Networking::Match
