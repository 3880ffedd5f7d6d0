// Fuzz target: an event's stored calls as scene data delivers them (target,
// method name, mode, call state, stored argument type name and cached
// arguments), tidied after the read, resolved against a small set of
// listener classes and invoked. Whatever the data, only registered
// instance methods of the listener classes run, a stored type name is
// never longer after tidying, and the invocation raises nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace fuzzevents
{
int g_Calls = 0;

class Listener : public MoxelEngine::MonoBehaviour
{
public:
    void Ping() { ++g_Calls; }
    void Count(int32_t) { ++g_Calls; }
    void Scale(float) { ++g_Calls; }
    void Name(ostrac::String*) { ++g_Calls; }
    void Flag(bool) { ++g_Calls; }
    void Take(MoxelEngine::Object*) { ++g_Calls; }
    static void Shared() { __builtin_trap(); }
    // Not registered: no stored call may reach it.
    void Hidden() { __builtin_trap(); }
};

class Shelf : public Listener
{
public:
    void Count(float) { ++g_Calls; }
    void Take(Shelf*) { ++g_Calls; }
};
} // namespace fuzzevents

OSTRAC_GAME_CLASS(fuzzevents::Listener, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Ping);
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Scale);
    OSTRAC_METHOD(Name);
    OSTRAC_METHOD(Flag);
    OSTRAC_METHOD(Take);
    OSTRAC_METHOD(Shared);
}
OSTRAC_GAME_CLASS(fuzzevents::Shelf, fuzzevents::Listener)
{
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Take);
}

namespace
{
using MoxelEngine::Events::PersistentCall;

// Reads the stored calls' fields from the bytes in order.
class PersistentCallsReader
{
public:
    PersistentCallsReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    bool AtEnd() const { return m_Position >= m_Size; }
    uint8_t Byte() { return AtEnd() ? 0 : m_Bytes[m_Position++]; }
    int32_t Int()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    // A length byte (two for the selector's long texts) and that many characters.
    std::string Text(bool longText)
    {
        size_t length = Byte();
        if (longText)
            length = length * 256 + Byte();
        std::string text;
        while (text.size() < length && !AtEnd())
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
};

ostrac::Ref<MoxelEngine::Object> Alive(ostrac::Ref<MoxelEngine::Object> object)
{
    object->m_CachedPtr = object.Get();
    return object;
}

void RunStoredCalls(const FuzzInput& input)
{
    ostrac::Ref<MoxelEngine::Object> targets[] = {
        nullptr,
        Alive(ostrac::New<fuzzevents::Listener>()),
        Alive(ostrac::New<fuzzevents::Shelf>()),
        ostrac::New<fuzzevents::Listener>(), // destroyed: no native object
    };
    const bool longTexts = (input.selector & 1) != 0;
    ostrac::Ref<MoxelEngine::Events::MoxelEvent<int32_t>> event =
        ostrac::New<MoxelEngine::Events::MoxelEvent<int32_t>>();
    PersistentCallsReader reader(input.bytes, input.size);
    while (!reader.AtEnd())
    {
        ostrac::Ref<PersistentCall> call = ostrac::New<PersistentCall>();
        call->m_Target = targets[reader.Byte() % 4];
        call->m_MethodName = ostrac::String::Create(reader.Text(false).c_str());
        call->m_Mode = static_cast<MoxelEngine::Events::PersistentListenerMode>(reader.Byte() % 9);
        call->m_CallState = static_cast<MoxelEngine::Events::MoxelEventCallState>(reader.Byte() % 4);
        MoxelEngine::Events::ArgumentCache& arguments = *call->m_Arguments;
        const std::string typeName = reader.Text(longTexts);
        arguments.m_ObjectArgumentAssemblyTypeName = ostrac::String::Create(typeName.c_str(), typeName.size());
        arguments.m_ObjectArgument = targets[reader.Byte() % 4];
        arguments.m_IntArgument = reader.Int();
        const int32_t bits = reader.Int();
        __builtin_memcpy(&arguments.m_FloatArgument, &bits, sizeof(bits));
        arguments.m_StringArgument = ostrac::String::Create(reader.Text(false).c_str());
        arguments.m_BoolArgument = (reader.Byte() & 1) != 0;
        arguments.OnAfterDeserialize();
        FuzzCheck(arguments.moxelObjectArgumentAssemblyTypeName()->GetLength() <=
                  static_cast<int32_t>(typeName.size()));
        event->GetPersistentCalls()->m_Calls->Add(call);
    }
    event->OnAfterDeserialize();
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript(
        [&] {
            event->Invoke(7);
            return 0;
        },
        &raised);
    FuzzCheck(!raised);
}
} // namespace

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    fuzzevents::g_Calls = 0;
    RunStoredCalls(input);
}
