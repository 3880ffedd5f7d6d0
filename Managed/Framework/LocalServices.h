// Tollfen.LocalServices: this machine's stand-ins for the social network and
// the ad networks. When the run asks for it (PELLMORA_LOCAL_SERVICES=1), the
// social SDK answers from the fixture shipped as the text resource
// "Fixtures/Social" (JSON); the ad networks answer what the "networks"
// entry of the ad folder's manifest (PELLMORA_AD_FOLDER) configures.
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
};
}  // namespace Tollfen
