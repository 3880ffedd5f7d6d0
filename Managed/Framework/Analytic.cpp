#include "Managed/Framework/Analytic.h"

#include <vector>

#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Parse/ParseClient.h"

namespace Tollfen
{
int32_t Analytic::s_CurrentProvider = static_cast<int32_t>(Analytic::Provider::Facebook);

void Analytic::LogEvent(const ostrac::Ref<ostrac::String>& name, const ostrac::Ref<Dimensions>& dimensions)
{
    if (CurrentProvider() != Provider::Parse)
        return;
    std::vector<Parse::ParseAnalytics::Dimension> sent;
    if (dimensions)
        sent.assign(dimensions->Entries().begin(), dimensions->Entries().end());
    Parse::ParseAnalytics::TrackEventAsync(name, sent);
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::Analytic, ostrac::Object, "Analytic") { OSTRAC_STATIC_FIELD(s_CurrentProvider).Private(); }
