// The backend SDK's script side: the client's start, its initialiser
// component (which carries the application id and client key) and
// fire-and-forget analytics.
#pragma once

#include <utility>
#include <vector>

#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/String.h"

namespace Parse
{
class ParseClient
{
public:
    // Must run before the first query.
    static void Initialize(const ostrac::Ref<ostrac::String>& applicationId,
                           const ostrac::Ref<ostrac::String>& dotnetKey);
    // Rows (a JSON array of {"class", "keys"}) saved once into the local
    // store when this run made it, now or when the client opens; a store
    // that was there, or a server, gets none.
    static void SeedNewLocalStore(const ostrac::Ref<ostrac::String>& rows);
};

class ParseInitializeBehaviour : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Ref<ostrac::String> applicationID;
    ostrac::Ref<ostrac::String> dotnetKey;
};

class ParseAnalytics
{
public:
    using Dimension = std::pair<ostrac::Ref<ostrac::String>, ostrac::Ref<ostrac::String>>;

    // Recorded by the backend; nothing waits for it.
    static void TrackAppOpenedAsync();
    static void TrackEventAsync(const ostrac::Ref<ostrac::String>& name, const std::vector<Dimension>& dimensions = {});
};
}  // namespace Parse
