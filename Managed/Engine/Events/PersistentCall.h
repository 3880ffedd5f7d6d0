// The stored listeners of an event, as scene data holds them: a target
// object, a method name, how the method is called and a cached argument.
// The script-field serialization reads and writes their fields.
#pragma once

#include <cstdint>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/BaseInvokableCall.h"
#include "Platform/ScriptRuntime/EnumNames.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Events
{
class InvokableCallList;
class MoxelEventBase;

enum class PersistentListenerMode : int32_t
{
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};
inline constexpr ostrac::EnumValueName kPersistentListenerModeNames[] = {
    {"EventDefined", static_cast<int64_t>(PersistentListenerMode::EventDefined)},
    {"Void", static_cast<int64_t>(PersistentListenerMode::Void)},
    {"Object", static_cast<int64_t>(PersistentListenerMode::Object)},
    {"Int", static_cast<int64_t>(PersistentListenerMode::Int)},
    {"Float", static_cast<int64_t>(PersistentListenerMode::Float)},
    {"String", static_cast<int64_t>(PersistentListenerMode::String)},
    {"Bool", static_cast<int64_t>(PersistentListenerMode::Bool)}};

enum class MoxelEventCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};
inline constexpr ostrac::EnumValueName kMoxelEventCallStateNames[] = {
    {"Off", static_cast<int64_t>(MoxelEventCallState::Off)},
    {"EditorAndRuntime", static_cast<int64_t>(MoxelEventCallState::EditorAndRuntime)},
    {"RuntimeOnly", static_cast<int64_t>(MoxelEventCallState::RuntimeOnly)}};

class ArgumentCache : public ostrac::Object
{
public:
    MoxelEngine::Object* moxelObjectArgument() const { return m_ObjectArgument.Get(); }
    ostrac::String* moxelObjectArgumentAssemblyTypeName() const { return m_ObjectArgumentAssemblyTypeName.Get(); }
    int32_t intArgument() const { return m_IntArgument; }
    float floatArgument() const { return m_FloatArgument; }
    ostrac::String* stringArgument() const { return m_StringArgument.Get(); }
    bool boolArgument() const { return m_BoolArgument; }

    void OnBeforeSerialize() { TidyAssemblyTypeName(); }
    void OnAfterDeserialize() { TidyAssemblyTypeName(); }

    ostrac::Ref<MoxelEngine::Object> m_ObjectArgument;
    ostrac::Ref<ostrac::String> m_ObjectArgumentAssemblyTypeName;
    int32_t m_IntArgument = 0;
    float m_FloatArgument = 0.0f;
    ostrac::Ref<ostrac::String> m_StringArgument;
    bool m_BoolArgument = false;

private:
    // Keeps only the type's full name and assembly name: version, culture
    // and key differ between builds.
    void TidyAssemblyTypeName();
};

class PersistentCall : public ostrac::Object
{
public:
    PersistentCall();

    MoxelEngine::Object* target() const { return m_Target.Get(); }
    ostrac::String* methodName() const { return m_MethodName.Get(); }
    PersistentListenerMode mode() const { return m_Mode; }
    ArgumentCache* arguments() const { return m_Arguments.Get(); }

    // A live target and a method name.
    bool IsValid() const;
    // The callable listener, or null when the call is off or its method is
    // not found.
    ostrac::Ref<BaseInvokableCall> GetRuntimeCall(MoxelEventBase* theEvent);

    ostrac::Ref<MoxelEngine::Object> m_Target;
    ostrac::Ref<ostrac::String> m_MethodName;
    PersistentListenerMode m_Mode = PersistentListenerMode::EventDefined;
    ostrac::Ref<ArgumentCache> m_Arguments;
    MoxelEventCallState m_CallState = MoxelEventCallState::RuntimeOnly;

private:
    static ostrac::Ref<BaseInvokableCall> GetObjectCall(MoxelEngine::Object* target, const ostrac::Method* method,
                                                        ArgumentCache* arguments);
};

class PersistentCallGroup : public ostrac::Object
{
public:
    PersistentCallGroup();

    // Appends the listener of every valid stored call, in order; clears nothing.
    void Initialize(InvokableCallList* invokableList, MoxelEventBase* moxelEventBase);

    ostrac::Ref<ostrac::List<ostrac::Ref<PersistentCall>>> m_Calls;
};

// The class an object-argument call passes: the class named by the stored
// assembly-qualified name when it resolves, else MoxelEngine.Object.
ostrac::Class* GetObjectArgumentClass(const ArgumentCache& arguments);
} // namespace MoxelEngine::Events
