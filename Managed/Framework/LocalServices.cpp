/*
 * Turns JSON text into the fixtures that the social and ad SDKs answer from. ApplyFixtures drives
 * it: the ad networks come first and do not depend on the enabled flag, then the social resource
 * is loaded and its text parsed twice, once for the fixture and once for the backend rows. Parsing
 * runs without exceptions, so malformed text ends as a null fixture, and a missing or mistyped
 * entry falls back to a default.
 */
#include "Managed/Framework/LocalServices.h"

#include <nlohmann/json.hpp>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Framework/FrameworkText.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/InternalCalls/LocalServicesCalls.h"

namespace Tollfen
{
namespace
{
using nlohmann::json;
using ostrac::Ref;
using ostrac::String;

json ObjectIn(const std::string& text, const char* what)
{
    // The false turns parse exceptions off. Malformed text gives a discarded value, which is no
    // object either, so it takes the same path as a top-level array.
    json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object())
    {
        LogError(std::string("The ") + what + " fixture is no JSON object; its SDK answers nothing");
        // Discarded is the failure mark because an empty object is valid input and must still
        // produce a fixture.
        return json(json::value_t::discarded);
    }
    return parsed;
}

bool FlagAt(const json& object, const char* key, bool fallback)
{
    // Only a JSON boolean counts: an entry of 1 or "true" gives the fallback, as a missing key
    // does.
    auto found = object.find(key);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// {"error": "...", "text": "..."}; a plain text is a successful answer.
Facebook::FixtureAnswer AnswerAt(const json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end())
        return {};
    // The short form: "login": "abc" becomes an answer with an empty error and the text "abc". A
    // number, an array or null gives the default answer, like a missing key.
    if (found->is_string())
        return {"", found->get<std::string>()};
    if (!found->is_object())
        return {};
    return {TextAt(*found, "error"), TextAt(*found, "text")};
}

std::string ResourceText(const char* path)
{
    Ref<MoxelEngine::TextAsset> asset = ostrac::CastTo<MoxelEngine::TextAsset>(
        MoxelEngine::Resources::Load(String::Create(path), ostrac::TypeOf<MoxelEngine::TextAsset>()));
    if (!asset)
    {
        // The empty result makes ApplyFixtures stop. An asset whose text is empty stops it as
        // well, but without a log line.
        LogError(std::string("The data holds no fixture \"") + path + "\"; its SDK answers nothing");
        return "";
    }
    return Utf8(asset->text());
}
}  // namespace

bool LocalServices::isEnabled() { return Calls::LocalServices::get_isEnabled(); }

void LocalServices::ApplyFixtures()
{
    const Ref<String> ads = Calls::LocalServices::get_adNetworks();
    // Stands before the enabled check, so ad fixtures work with the local services off. Text that
    // is no JSON object sets a null fixture; empty text leaves the current one alone.
    if (ads && ads->GetLength() > 0)
        AdNetworks::AdNetworkFixture::Set(AdsFixtureFrom(ads->ToUtf8().c_str()));
    if (!isEnabled())
        return;
    const std::string social = ResourceText(kSocialFixturePath);
    if (social.empty())
        return;
    Facebook::FB::SetFixture(SocialFixtureFrom(social));
    const std::string rows = BackendRowsFrom(social);
    // An empty "backend" array arrives here as "[]", which is not an empty string, so it is still
    // handed on.
    if (!rows.empty())
        Parse::ParseClient::SeedNewLocalStore(String::Create(rows.c_str()));
}

std::string LocalServices::BackendRowsFrom(const std::string& text)
{
    const json object = json::parse(text, nullptr, false);
    // Text that is no object counts as having no rows and is not logged here, since
    // SocialFixtureFrom logs it for the same text.
    const auto rows = object.is_object() ? object.find("backend") : object.end();
    if (rows == object.end())
        return "";
    if (!rows->is_array())
    {
        LogError("The social network's fixture's \"backend\" is no JSON array; no rows are written");
        return "";
    }
    // Written compactly, without indentation. The replace handler substitutes invalid UTF-8, where
    // the default handler would throw.
    return rows->dump(-1, ' ', false, json::error_handler_t::replace);
}

Ref<Facebook::FacebookFixture> LocalServices::SocialFixtureFrom(const std::string& text)
{
    const json object = ObjectIn(text, "social network's");
    if (object.is_discarded())
        return nullptr;
    Ref<Facebook::FacebookFixture> fixture = ostrac::New<Facebook::FacebookFixture>();
    fixture->userId = TextAt(object, "userId");
    fixture->login = AnswerAt(object, "login");
    fixture->feed = AnswerAt(object, "feed");
    fixture->appRequest = AnswerAt(object, "appRequest");
    auto graph = object.find("graph");
    if (graph != object.end() && graph->is_object())
    {
        // The entries take the same two forms as "login" and "feed", so a bare string is enough
        // for a successful answer.
        for (auto entry = graph->begin(); entry != graph->end(); ++entry)
            fixture->graph[entry.key()] = AnswerAt(*graph, entry.key().c_str());
    }
    return fixture;
}

Ref<AdNetworks::AdNetworkFixture> LocalServices::AdsFixtureFrom(const std::string& text)
{
    const json object = ObjectIn(text, "ad networks'");
    if (object.is_discarded())
        return nullptr;
    Ref<AdNetworks::AdNetworkFixture> fixture = ostrac::New<AdNetworks::AdNetworkFixture>();
    // Three flags start as true (moxelSupported, chartboostVideoCompleted, adColonyShown) and must
    // be named to turn them off; the other five must be named to turn them on.
    fixture->admobInterstitial = FlagAt(object, "admobInterstitial", false);
    fixture->chartboostInterstitial = FlagAt(object, "chartboostInterstitial", false);
    fixture->chartboostVideo = FlagAt(object, "chartboostVideo", false);
    fixture->moxelSupported = FlagAt(object, "moxelSupported", true);
    fixture->moxelVideo = FlagAt(object, "moxelVideo", false);
    fixture->adColonyVideo = FlagAt(object, "adColonyVideo", false);
    fixture->chartboostVideoCompleted = FlagAt(object, "chartboostVideoCompleted", true);
    fixture->adColonyShown = FlagAt(object, "adColonyShown", true);
    fixture->chartboostMoreApps = TextAt(object, "chartboostMoreApps");
    auto result = object.find("moxelResult");
    // A value such as 1.0 parses as a floating-point number, not an integer, and leaves the
    // fixture's own starting value.
    if (result != object.end() && result->is_number_integer())
        fixture->moxelResult = result->get<int>();
    return fixture;
}
}  // namespace Tollfen
