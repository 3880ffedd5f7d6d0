// Tollfen.LocalServices: this machine's stand-ins for the social network and
// the ad networks. When the run asks for it (PELLMORA_LOCAL_SERVICES=1), the
// social SDK answers from the fixture shipped as the text resource
// "Fixtures/Social" (JSON); the ad networks answer what the "networks"
// entry of the ad folder's manifest (PELLMORA_AD_FOLDER) configures. The
// social fixture's "backend" rows (other players' users, scores and gifts)
// go into the backend's local store when this run makes it.
// Otherwise they answer nothing and nothing leaves the machine.
#pragma once

#include <string>

#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/Facebook/FB.h"

namespace Tollfen
{
class LocalServices
{
public:
    static constexpr char kSocialFixturePath[] = "Fixtures/Social";

    static bool isEnabled();
    // Sets the social fixture from the shipped resource when enabled and the
    // ad networks' from the ad folder's manifest; a fixture that is missing
    // or no JSON object is logged and leaves its SDK without one.
    static void ApplyFixtures();

    // The fixtures a JSON text describes; null (logged) for text that is no
    // JSON object.
    static ostrac::Ref<Facebook::FacebookFixture> SocialFixtureFrom(const std::string& json);
    static ostrac::Ref<AdNetworks::AdNetworkFixture> AdsFixtureFrom(const std::string& json);
    // The social fixture's "backend" rows as JSON text, which the backend
    // writes into a local store this run made; empty for none (logged
    // when they are no array).
    static std::string BackendRowsFrom(const std::string& json);
};
}  // namespace Tollfen
