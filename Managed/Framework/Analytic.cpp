/*
 * Sends a named event to the one provider currently selected, converting the dimensions into the
 * form that provider's SDK takes. The choice is read anew for each event, so SelectProvider takes
 * effect from the next call on.
 */
#include "Managed/Framework/Analytic.h"

#include <vector>

#include "Managed/Facebook/FB.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Parse/ParseClient.h"

namespace Tollfen
{
int32_t Analytic::s_CurrentProvider = static_cast<int32_t>(Analytic::Provider::Facebook);

void Analytic::LogEvent(const ostrac::Ref<ostrac::String>& name, const ostrac::Ref<Dimensions>& dimensions)
{
    if (CurrentProvider() == Provider::Parse)
    {
        std::vector<Parse::ParseAnalytics::Dimension> sent;
        // Null dimensions leave the list empty, and the event is still sent.
        if (dimensions)
            sent.assign(dimensions->Entries().begin(), dimensions->Entries().end());
        Parse::ParseAnalytics::TrackEventAsync(name, sent);
        return;
    }
    // A stored number that matches neither provider also ends here, and the event is dropped.
    if (CurrentProvider() != Provider::Facebook || !Facebook::FB::IsInitialized())
        return;
    // Stays null when there are no dimensions, so the event goes out without parameters.
    ostrac::Ref<Facebook::FB::AppEvents::Parameters> parameters;
    if (dimensions)
    {
        parameters = Facebook::FB::AppEvents::Parameters::Create();
        for (const auto& [key, value] : dimensions->Entries())
            parameters->set_Item(key, value);
    }
    Facebook::FB::AppEvents::LogEvent(name, 0.0f, parameters);
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::Analytic, ostrac::Object) { OSTRAC_STATIC_FIELD(s_CurrentProvider).Private(); }
