// The listener classes of the event tests and their registrations.
#include "EventTestScripts.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace eventscripts
{
// Gives the event tests their listeners, one shared log, and helpers that build stored calls and
// destroy objects. Each listener method except Boom appends one entry ending in a blank, so a test
// can compare a whole run of calls with a single string. The registrations at the end make the
// methods findable by name, which stored calls and FindMethod depend on. The log lives as long as
// the process and has to be cleared between tests.
std::string& Log()
{
    static std::string log;
    return log;
}

void Listener::Ping() { Log() += "Ping "; }
void Listener::Pong() { Log() += "Pong "; }
void Listener::Count(int32_t value) { Log() += "Count(" + std::to_string(value) + ") "; }
void Listener::Scale(float value) { Log() += "Scale(" + std::to_string(value) + ") "; }
void Listener::Name(ostrac::String* text)
{
    Log() += text != nullptr ? "Name(" + std::string(text->ToUtf8().c_str()) + ") " : "Name(null) ";
}
void Listener::Flag(bool value) { Log() += value ? "Flag(true) " : "Flag(false) "; }
void Listener::Take(MoxelEngine::Object* object)
{
    Log() += object == nullptr ? "Take(null) " : "Take(" + std::string(object->GetClass()->GetName()) + ") ";
}
// Raises without logging, so the log shows only what ran before it.
void Listener::Boom() { ostrac::Raise<ostrac::InvalidOperationException>("boom"); }
void Listener::Shared() { Log() += "Shared "; }
void Listener::Hidden() { Log() += "Hidden "; }

ostrac::Ref<Listener> Listener::CreateAlive()
{
    ostrac::Ref<Listener> listener = ostrac::New<Listener>();
    // Destroy sets this field to null, so a listener meant to be alive needs a non-null one. The
    // address is the listener's own and must not be read as a native object.
    listener->m_CachedPtr = listener.Get();
    return listener;
}

void DerivedListener::Count(int32_t value) { Log() += "DerivedCount(" + std::to_string(value) + ") "; }
void DerivedListener::Scale(ostrac::Object*) { Log() += "DerivedScale "; }

ostrac::Ref<DerivedListener> DerivedListener::CreateAlive()
{
    ostrac::Ref<DerivedListener> listener = ostrac::New<DerivedListener>();
    listener->m_CachedPtr = listener.Get();
    return listener;
}

// Target, name and mode are filled in before the call joins the event's stored list, and only then
// is the event told that it was loaded. The call is returned so that a test can still set its
// arguments before the next Invoke, as with the 5 given to Count.
ostrac::Ref<MoxelEngine::Events::PersistentCall> Store(MoxelEngine::Events::MoxelEventBase& event,
                                                       MoxelEngine::Object* target, const char* method,
                                                       MoxelEngine::Events::PersistentListenerMode mode)
{
    ostrac::Ref<MoxelEngine::Events::PersistentCall> call = ostrac::New<MoxelEngine::Events::PersistentCall>();
    call->m_Target = target;
    call->m_MethodName = ostrac::String::Create(method);
    call->m_Mode = mode;
    event.GetPersistentCalls()->m_Calls->Add(call);
    event.OnAfterDeserialize();
    return call;
}

void Destroy(MoxelEngine::Object& object) { object.m_CachedPtr = nullptr; }

// No exception and an exception with an empty message both give an empty string, so callers check
// first that something was raised.
std::string MessageOf(const ostrac::Exception* exception)
{
    return exception != nullptr ? std::string(ostrac::StringToUtf8(exception->GetMessage()).c_str()) : std::string();
}
} // namespace eventscripts

#define EVENT_TESTS "EventTests.dll"
// Hidden is left out on purpose of the list, so a lookup by name does not find it here.
OSTRAC_CLASS(eventscripts::Listener, MoxelEngine::MonoBehaviour, EVENT_TESTS, "EventTests", "Listener")
{
    OSTRAC_METHOD(Ping);
    OSTRAC_METHOD(Pong);
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Scale);
    OSTRAC_METHOD(Name);
    OSTRAC_METHOD(Flag);
    OSTRAC_METHOD(Take);
    OSTRAC_METHOD(Boom);
    OSTRAC_METHOD(Shared);
}
// Registers just the two methods it declares anew; the others stay with the base's registration.
OSTRAC_CLASS(eventscripts::DerivedListener, eventscripts::Listener, EVENT_TESTS, "EventTests", "DerivedListener")
{
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Scale);
}
OSTRAC_CLASS(eventscripts::Texture, MoxelEngine::Object, EVENT_TESTS, "EventTests", "Texture") {}
OSTRAC_CLASS(eventscripts::Other, MoxelEngine::Object, EVENT_TESTS, "EventTests", "Other") {}
