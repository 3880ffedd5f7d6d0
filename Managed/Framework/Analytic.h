// Tollfen.Analytic: named game events with text dimensions, sent to one
// analytics provider, the social network's app events unless the game
// selects the backend's analytics.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class Analytic : public ostrac::Object
{
public:
    enum class Provider : int32_t
    {
        Facebook = 0,
        Parse = 1,
    };
    using Dimensions = ostrac::Dictionary<ostrac::Ref<ostrac::String>, ostrac::Ref<ostrac::String>>;

    static Provider CurrentProvider() { return static_cast<Provider>(s_CurrentProvider); }
    static void SelectProvider(Provider provider) { s_CurrentProvider = static_cast<int32_t>(provider); }
    // Fire and forget; dimensions may be null. The social network's app
    // events drop the event while its SDK is not initialised.
    static void LogEvent(const ostrac::Ref<ostrac::String>& name, const ostrac::Ref<Dimensions>& dimensions);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // A Provider value, kept as its number for the script runtime.
    static int32_t s_CurrentProvider;
};
}  // namespace Tollfen
