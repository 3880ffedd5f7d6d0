// The social network's SDK as the framework calls it: start with a
// completion callback, activation reporting, login with a comma-separated
// permission list, the login state and user id, graph queries by path, feed
// posts, app requests and app events. Answers come from the fixture of this
// machine (a test or a local configuration sets it) and complete on a later
// frame, delivered through the plugin message queue to the SDK's component
// on its own object. Without a fixture a login fails and graph queries
// answer an error: nothing leaves the machine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Facebook
{
enum class HttpMethod : int32_t
{
    GET = 0,
    POST = 1,
    DELETE = 2,
};

// What a request answered: an error text (null when it succeeded) and the
// answer's text, JSON for graph queries.
class FBResult : public ostrac::Object
{
public:
    ostrac::Ref<ostrac::String> Error;
    ostrac::Ref<ostrac::String> Text = ostrac::String::Create("");
};

class InitDelegate : public MoxelEngine::Events::TypedDelegate<InitDelegate>
{
};
class FacebookDelegate : public MoxelEngine::Events::TypedDelegate<FacebookDelegate, FBResult*>
{
};

// One answer of the fixture: an empty error means success.
struct FixtureAnswer
{
    std::string error;
    std::string text;
};

// A feed post as the SDK received it.
struct FeedPost
{
    std::string toId, link, linkName, linkCaption, linkDescription, picture;
};

// An app event as the SDK received it; parameters in the order given.
struct LoggedAppEvent
{
    std::string name;
    float valueToSum = 0.0f;
    bool hasParameters = false;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class FacebookFixture : public ostrac::Object
{
public:
    // An empty error logs the user in with userId.
    FixtureAnswer login;
    std::string userId;
    // Graph answers by the whole query text (path and query); a query
    // without one answers an error.
    std::map<std::string, FixtureAnswer> graph;
    FixtureAnswer feed;
    FixtureAnswer appRequest;

    // What the SDK was asked, in order.
    std::vector<std::string> scopes;
    std::vector<std::string> graphQueries;
    std::vector<FeedPost> feeds;
    std::vector<std::string> appRequestMessages;
    std::vector<LoggedAppEvent> appEvents;
    int activations = 0;
};

class FB : public ostrac::Object
{
public:
    static constexpr char kGameObjectName[] = "FacebookGameObject";

    // The fixture answering the SDK's requests; null: none.
    static void SetFixture(const ostrac::Ref<FacebookFixture>& fixture);
    static ostrac::Ref<FacebookFixture> Fixture();

    // The completion callback runs on a later frame.
    static void Init(InitDelegate* onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void Login(const ostrac::Ref<ostrac::String>& scope, FacebookDelegate* callback);
    static bool IsLoggedIn();
    // Empty while logged out.
    static ostrac::Ref<ostrac::String> UserId();
    static void Logout();
    static void API(const ostrac::Ref<ostrac::String>& query, HttpMethod method, FacebookDelegate* callback);
    static void Feed(const ostrac::Ref<ostrac::String>& toId, const ostrac::Ref<ostrac::String>& link,
                     const ostrac::Ref<ostrac::String>& linkName, const ostrac::Ref<ostrac::String>& linkCaption,
                     const ostrac::Ref<ostrac::String>& linkDescription, const ostrac::Ref<ostrac::String>& picture,
                     const ostrac::Ref<ostrac::String>& mediaSource, const ostrac::Ref<ostrac::String>& actionName,
                     const ostrac::Ref<ostrac::String>& actionLink, const ostrac::Ref<ostrac::String>& reference,
                     FacebookDelegate* callback);
    static void AppRequest(const ostrac::Ref<ostrac::String>& message, const ostrac::Ref<ostrac::String>& data,
                           const ostrac::Ref<ostrac::String>& title, FacebookDelegate* callback);

    class AppEvents : public ostrac::Object
    {
    public:
        using Parameters = ostrac::Dictionary<ostrac::Ref<ostrac::String>, ostrac::Ref<ostrac::Object>>;
        // parameters may be null.
        static void LogEvent(const ostrac::Ref<ostrac::String>& logEvent, float valueToSum,
                             const ostrac::Ref<Parameters>& parameters);
    };

    // Runs the answers queued before this frame; the SDK's component calls it
    // when the plugin message queue delivers kDeliverMethod.
    static constexpr char kDeliverMethod[] = "DeliverAnswers";
    static void DeliverAnswers();
    // Drops the fixture, the state and the queued answers (tests).
    static void ResetForTests();

    class State;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static State& Held();
    static ostrac::Ref<ostrac::Object> s_State;
};

// The SDK's component on "FacebookGameObject", which survives scene loads.
class FacebookGameObject : public MoxelEngine::MonoBehaviour
{
public:
    void DeliverAnswers(ostrac::String* message);
};
}  // namespace Facebook
