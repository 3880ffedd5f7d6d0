// Script classes that listen to events in the tests: each method writes
// what it was called with to a shared log.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace eventscripts
{
// What the listeners were called with, in order, each entry followed by a blank.
std::string& Log();

class Listener : public MoxelEngine::MonoBehaviour
{
public:
    void Ping();
    void Pong();
    void Count(int32_t value);
    void Scale(float value);
    void Name(ostrac::String* text);
    void Flag(bool value);
    void Take(MoxelEngine::Object* object);
    void Boom();
    static void Shared();
    // Not registered: reached only through delegates bound to it directly.
    void Hidden();

    // A listener that is alive: the engine sets the address of its native object.
    static ostrac::Ref<Listener> CreateAlive();
};

// Declares Count over the base's, and Scale with a parameter of a class where a primitive is asked.
class DerivedListener : public Listener
{
public:
    void Count(int32_t value);
    void Scale(ostrac::Object* value);
    static ostrac::Ref<DerivedListener> CreateAlive();
};

class Texture : public MoxelEngine::Object
{
};
class Other : public MoxelEngine::Object
{
};

// Adds a stored call to the event as a loaded scene holds it; the load
// marks the event's listeners for a rebuild.
ostrac::Ref<MoxelEngine::Events::PersistentCall> Store(MoxelEngine::Events::MoxelEventBase& event,
                                                       MoxelEngine::Object* target, const char* method,
                                                       MoxelEngine::Events::PersistentListenerMode mode);

// Marks the engine object destroyed, as the engine does.
void Destroy(MoxelEngine::Object& object);

// The exception the call raised, null when it raised none.
template <class F> ostrac::Ref<ostrac::Exception> Raised(F&& call)
{
    ostrac::Ref<ostrac::Exception> exception;
    ostrac::CallScript(
        [&] {
            call();
            return 0;
        },
        &exception);
    return exception;
}
std::string MessageOf(const ostrac::Exception* exception);
} // namespace eventscripts
