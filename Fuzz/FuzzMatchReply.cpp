// Fuzz target: a match-making reply read as the client reads it: the JSON
// reader, then the selected response type's Parse over the decoded value.
// Script exceptions (format, overflow, cast) are the expected refusals;
// anything else, or a reader answer that breaks its own contract, stops
// the run.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Engine/Networking/Response.h"
#include "Managed/Engine/Networking/SimpleJson.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace
{
namespace match = MoxelEngine::Networking::Match;

template <class T>
void ParseAs(ostrac::Object* value)
{
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript(
        [&] {
            ostrac::Ref<T> response = ostrac::New<T>();
            response->Parse(value);
            return response->ToString();
        },
        &raised);
}
}  // namespace

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    ostrac::Ref<ostrac::Object> value;
    const bool parsed =
        MoxelEngine::SimpleJson::TryDeserializeObject(reinterpret_cast<const char*>(input.bytes), input.size, value);
    FuzzCheck(parsed || value.Get() == nullptr);
    switch (input.selector % 4)
    {
    case 0:
        ParseAs<match::CreateMatchResponse>(value.Get());
        break;
    case 1:
        ParseAs<match::JoinMatchResponse>(value.Get());
        break;
    case 2:
        ParseAs<match::ListMatchResponse>(value.Get());
        break;
    default:
        ParseAs<match::BasicResponse>(value.Get());
        break;
    }
}
