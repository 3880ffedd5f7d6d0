/*
 * Each request notes its arguments in the fixture, picks a FixtureAnswer and queues it as an
 * FBResult together with the caller's callback. The first answer put in an empty queue posts one
 * plugin message, which reaches FacebookGameObject and from there FB::DeliverAnswers, where the
 * callbacks run. All calls share the one State that Held makes on demand. Init asks for the
 * component the message is addressed to, so it belongs before the requests.
 */
#include "Managed/Facebook/FB.h"

#include <utility>

#include "Managed/Engine/PluginMessageReceiver.h"
#include "Managed/Facebook/FBAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Facebook
{
namespace
{
using ostrac::Ref;
using ostrac::String;

constexpr char kNoFixtureError[] = "The social network is not configured on this machine";

Ref<FBResult> ResultOf(const FixtureAnswer& answer)
{
    // Error stays null for an empty error text, so a callback can tell success by testing for
    // null; Text is set in both cases.
    Ref<FBResult> result = ostrac::New<FBResult>();
    if (!answer.error.empty())
        result->Error = String::Create(answer.error.c_str());
    result->Text = String::Create(answer.text.c_str());
    return result;
}

// The answer each request starts from and keeps when there is no fixture.
FixtureAnswer Unconfigured() { return FixtureAnswer{kNoFixtureError, ""}; }
}  // namespace

class FB::State : public ostrac::Object
{
public:
    // Init fills only initCallback; the other requests fill callback and result. A caller may pass
    // a null callback, which delivery skips.
    struct Answer
    {
        Ref<FacebookDelegate> callback;
        Ref<InitDelegate> initCallback;
        Ref<FBResult> result;
    };

    Ref<FacebookFixture> fixture;
    bool initialized = false;
    bool loggedIn = false;
    // While this is not empty, a plugin message for it has already been posted.
    std::vector<Answer> queued;
};

Ref<ostrac::Object> FB::s_State;

namespace
{
// One plugin message delivers every answer queued before it arrives.
void Queue(FB::State& state, FB::State::Answer answer)
{
    // Tested before push_back, which makes the queue non-empty. Three requests in a row post one
    // message, and its arrival delivers all three answers.
    if (state.queued.empty())
        MoxelEngine::QueuePluginMessage(FB::kGameObjectName, FB::kDeliverMethod, String::Create(""));
    state.queued.push_back(std::move(answer));
}
}  // namespace

FB::State& FB::Held()
{
    if (!s_State)
        s_State = ostrac::New<State>();
    // The cast holds because Held is the only place that stores a non-null object here, and it
    // stores a State.
    return *static_cast<State*>(s_State.Get());
}

void FB::SetFixture(const Ref<FacebookFixture>& fixture) { Held().fixture = fixture; }
Ref<FacebookFixture> FB::Fixture() { return Held().fixture; }

void FB::Init(InitDelegate* onInitComplete)
{
    MoxelEngine::EnsurePluginMessageReceiver<FacebookGameObject>(kGameObjectName);
    State& state = Held();
    // Set at once, so IsInitialized is already true before the completion callback runs.
    state.initialized = true;
    Queue(state, {nullptr, Ref<InitDelegate>(onInitComplete), nullptr});
}

bool FB::IsInitialized() { return Held().initialized; }

void FB::ActivateApp()
{
    // Without a fixture the activation is not counted anywhere.
    if (Ref<FacebookFixture> fixture = Held().fixture)
        ++fixture->activations;
}

void FB::Login(const Ref<String>& scope, FacebookDelegate* callback)
{
    State& state = Held();
    FixtureAnswer answer = Unconfigured();
    if (state.fixture)
    {
        // The scope is noted even when the fixture's answer is an error.
        state.fixture->scopes.push_back(Utf8(scope));
        answer = state.fixture->login;
    }
    // The login state changes now, ahead of the callback. A failed login, including one without a
    // fixture, also ends an earlier successful one.
    state.loggedIn = answer.error.empty();
    Queue(state, {Ref<FacebookDelegate>(callback), nullptr, ResultOf(answer)});
}

bool FB::IsLoggedIn() { return Held().loggedIn; }

Ref<String> FB::UserId()
{
    State& state = Held();
    // Both conditions are needed: the fixture can be set to null while loggedIn is still true.
    return String::Create(state.loggedIn && state.fixture ? state.fixture->userId.c_str() : "");
}

// Answers already queued are still delivered after a logout.
void FB::Logout() { Held().loggedIn = false; }

// The HTTP method plays no part in choosing the answer.
void FB::API(const Ref<String>& query, HttpMethod, FacebookDelegate* callback)
{
    State& state = Held();
    FixtureAnswer answer = Unconfigured();
    if (state.fixture)
    {
        const std::string text = Utf8(query);
        state.fixture->graphQueries.push_back(text);
        // The whole text has to match. With only "/me" in the map, the query "/me?fields=id" gets
        // the error "Unknown graph path: /me?fields=id".
        auto found = state.fixture->graph.find(text);
        answer = found != state.fixture->graph.end() ? found->second : FixtureAnswer{"Unknown graph path: " + text, ""};
    }
    Queue(state, {Ref<FacebookDelegate>(callback), nullptr, ResultOf(answer)});
}

// The four unnamed arguments (media source, action name, action link and reference) are accepted
// but not recorded.
void FB::Feed(const Ref<String>& toId, const Ref<String>& link, const Ref<String>& linkName,
              const Ref<String>& linkCaption, const Ref<String>& linkDescription, const Ref<String>& picture,
              const Ref<String>&, const Ref<String>&, const Ref<String>&, const Ref<String>&,
              FacebookDelegate* callback)
{
    State& state = Held();
    FixtureAnswer answer = Unconfigured();
    if (state.fixture)
    {
        state.fixture->feeds.push_back(
            {Utf8(toId), Utf8(link), Utf8(linkName), Utf8(linkCaption), Utf8(linkDescription), Utf8(picture)});
        answer = state.fixture->feed;
    }
    Queue(state, {Ref<FacebookDelegate>(callback), nullptr, ResultOf(answer)});
}

// Only the message is recorded; data and title are ignored.
void FB::AppRequest(const Ref<String>& message, const Ref<String>&, const Ref<String>&, FacebookDelegate* callback)
{
    State& state = Held();
    FixtureAnswer answer = Unconfigured();
    if (state.fixture)
    {
        state.fixture->appRequestMessages.push_back(Utf8(message));
        answer = state.fixture->appRequest;
    }
    Queue(state, {Ref<FacebookDelegate>(callback), nullptr, ResultOf(answer)});
}

void FB::DeliverAnswers()
{
    // Answers queued by the callbacks run on the next frame.
    std::vector<State::Answer> due = std::move(Held().queued);
    // A moved-from vector is not guaranteed to be empty, so it is cleared before the callbacks
    // run. A callback that makes a new request then finds an empty queue, and Queue posts a fresh
    // message for it.
    Held().queued.clear();
    for (const State::Answer& answer : due)
    {
        if (answer.initCallback)
            answer.initCallback->Invoke();
        if (answer.callback)
            answer.callback->Invoke(answer.result.Get());
    }
}

// The next call to Held starts a new State. A message posted earlier then finds no old answers to
// deliver.
void FB::ResetForTests() { s_State = nullptr; }

void FB::AppEvents::LogEvent(const Ref<String>& logEvent, float valueToSum, const Ref<Parameters>& parameters)
{
    Ref<FacebookFixture> fixture = Held().fixture;
    if (!fixture)
        return;
    // hasParameters tells a null dictionary from an empty one, as both leave the parameter list
    // empty.
    LoggedAppEvent event{Utf8(logEvent), valueToSum, parameters != nullptr, {}};
    if (parameters)
        for (const auto& [key, value] : parameters->Entries())
        {
            // A value whose cast gives null is stored as an empty string, so its key is still
            // recorded.
            const Ref<String> text = ostrac::CastTo<String>(value);
            event.parameters.emplace_back(Utf8(key), text ? Utf8(text) : std::string());
        }
    fixture->appEvents.push_back(std::move(event));
}

// The message text is ignored, because the answers wait in the State.
void FacebookGameObject::DeliverAnswers(String*) { FB::DeliverAnswers(); }
}  // namespace Facebook

FACEBOOK_CLASS(Facebook::FBResult, ostrac::Object) { OSTRAC_FIELDS(Error, Text); }
FACEBOOK_CLASS(Facebook::FacebookFixture, ostrac::Object) {}
FACEBOOK_CLASS(Facebook::FB, ostrac::Object) { OSTRAC_STATIC_FIELD(s_State).Private(); }
FACEBOOK_CLASS(Facebook::FB::State, ostrac::Object, "FB/State") {}
FACEBOOK_CLASS(Facebook::FB::AppEvents, ostrac::Object, "FB/AppEvents") {}
// The plugin message names its method by kDeliverMethod, so the method registered here has to keep
// the same name as that constant.
FACEBOOK_CLASS(Facebook::FacebookGameObject, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(DeliverAnswers); }
FACEBOOK_CLASS(Facebook::InitDelegate, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
FACEBOOK_CLASS(Facebook::FacebookDelegate, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
