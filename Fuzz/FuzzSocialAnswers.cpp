// Fuzz target: the social network controller's handlers of graph and
// invitation answers on any text, as the SDK hands them over. The selector
// picks the handler (the player's data, a picture answer, an invitation's
// answer) and whether the answer carries an error. Text that is no JSON
// object takes the handler's error branch: the login ends with its callback
// told false, the invitation's callback is told false, no picture address
// is read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Framework/FacebookSocial.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

#include <nlohmann/json.hpp>

namespace
{
using ostrac::Ref;
using ostrac::String;

// What the pending callback was told: -1 nothing, 0 false, 1 true.
int g_Told = -1;
void Tell(bool succeeded) { g_Told = succeeded ? 1 : 0; }

bool IsJsonObject(const std::string& text) { return nlohmann::json::parse(text, nullptr, false).is_object(); }
}  // namespace

void FuzzSetUp()
{
    StartFuzzScripting();
    Facebook::FB::SetFixture(ostrac::New<Facebook::FacebookFixture>());
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    Ref<Facebook::FBResult> result = ostrac::New<Facebook::FBResult>();
    result->Text = String::Create(text.c_str(), text.size());
    if ((input.selector & 0x80) != 0)
        result->Error = String::Create("fuzzed error");
    const bool readable = IsJsonObject(text) && !result->Error;

    Ref<Tollfen::FacebookSocial> controller = ostrac::New<Tollfen::FacebookSocial>();
    g_Told = -1;
    ostrac::Ref<ostrac::Exception> raised;
    switch (input.selector % 3)
    {
    case 0:
        controller->isLoading = true;
        controller->loginCallback = Tollfen::SocialSuccessCallback::Create(&Tell);
        ostrac::CallScript([&] { controller->SetMyData(result.Get()); }, &raised);
        // Unreadable data ends the login, told false, whatever else raised.
        if (!readable && (g_Told != 0 || controller->isLoading))
            std::abort();
        break;
    case 1:
        if (!IsJsonObject(text) && Tollfen::FacebookSocial::GetPictureUrl(result->Text))
            std::abort();
        break;
    default:
        controller->inviteCallback = Tollfen::SocialSuccessCallback::Create(&Tell);
        ostrac::CallScript([&] { controller->InviteCallback(result.Get()); }, &raised);
        if (!IsJsonObject(text) && (g_Told != 0 || controller->inviteCallback))
            std::abort();
        break;
    }
}
