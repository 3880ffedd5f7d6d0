// Tollfen.LocalServices: this machine's stand-ins for the social network and
// the ad networks. When the run asks for them (PELLMORA_LOCAL_SERVICES=1),
// the SDKs answer from the fixtures shipped as the text resources
// "Fixtures/Social" and "Fixtures/Ads" (JSON); otherwise they answer
// nothing and nothing leaves the machine.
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
    static constexpr char kAdsFixturePath[] = "Fixtures/Ads";

    static bool isEnabled();
    // Sets the SDKs' fixtures from the shipped resources when enabled; a
    // resource that is missing or no JSON object is logged and leaves its
    // SDK without a fixture.
    static void ApplyFixtures();

    // The fixtures a JSON text describes; null (logged) for text that is no
    // JSON object.
    static ostrac::Ref<Facebook::FacebookFixture> SocialFixtureFrom(const std::string& json);
    static ostrac::Ref<AdNetworks::AdNetworkFixture> AdsFixtureFrom(const std::string& json);
};
}  // namespace Tollfen
