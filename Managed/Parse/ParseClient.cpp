/*
 * Passes the script side's start-up and analytics calls on to the backend's internal calls,
 * unwrapping references to raw pointers on the way. The app-opened event is an ordinary tracked
 * event without dimensions.
 */
#include "Managed/Parse/ParseClient.h"

#include "Managed/Parse/ParseAssembly.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/InternalCalls/ParseCalls.h"

namespace Parse
{
namespace
{
// The backend's name of the application-opened event.
constexpr char kAppOpenedEvent[] = "AppOpened";
}  // namespace

void ParseClient::Initialize(const ostrac::Ref<ostrac::String>& applicationId,
                             const ostrac::Ref<ostrac::String>& dotnetKey)
{
    Calls::Initialize(applicationId.Get(), dotnetKey.Get());
}

void ParseClient::SeedNewLocalStore(const ostrac::Ref<ostrac::String>& rows) { Calls::SeedNewLocalStore(rows.Get()); }

void ParseAnalytics::TrackAppOpenedAsync() { TrackEventAsync(ostrac::String::Create(kAppOpenedEvent)); }

// The internal call takes names and values as two parallel arrays, so the pair at index i must
// fill slot i of both. Without dimensions, two empty arrays are passed rather than null.
void ParseAnalytics::TrackEventAsync(const ostrac::Ref<ostrac::String>& name, const std::vector<Dimension>& dimensions)
{
    const int32_t count = static_cast<int32_t>(dimensions.size());
    ostrac::Array<ostrac::Ref<ostrac::String>> keys = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(count);
    ostrac::Array<ostrac::Ref<ostrac::String>> values = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(count);
    int32_t index = 0;
    for (const Dimension& dimension : dimensions)
    {
        keys[index] = dimension.first;
        values[index] = dimension.second;
        ++index;
    }
    Calls::TrackEvent(name.Get(), keys.GetObject(), values.GetObject());
}
}  // namespace Parse

// Both ids are registered as fields under these exact member names.
PARSE_CLASS(Parse::ParseInitializeBehaviour, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(applicationID, dotnetKey); }
