// The handles the engine holds of script runtime entities, and the one place
// where a script object and the engine's opaque ScriptingObject (the wrapper
// an engine Object caches) are converted into each other: same address.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

class ScriptingObject;

namespace ostrac
{
class ArrayBase;
class Class;
class Domain;
class Exception;
class Field;
class Image;
class Method;
class String;
class Thread;
struct Type;
} // namespace ostrac

using ScriptingObjectPtr = ostrac::Object*;
using ScriptingClassPtr = ostrac::Class*;
using ScriptingMethodPtr = ostrac::Method*;
using ScriptingFieldPtr = ostrac::Field*;
using ScriptingTypePtr = const ostrac::Type*;
using ScriptingImagePtr = ostrac::Image*;
using ScriptingDomainPtr = ostrac::Domain*;
using ScriptingStringPtr = ostrac::String*;
using ScriptingArrayPtr = ostrac::ArrayBase*;
using ScriptingExceptionPtr = ostrac::Exception*;
using ScriptingThreadPtr = ostrac::Thread*;
// New objects come back counted: the caller's reference keeps them alive.
using ScriptingObjectRef = ostrac::Ref<ostrac::Object>;

inline ScriptingObject* ToEngineWrapper(ScriptingObjectPtr object) { return reinterpret_cast<ScriptingObject*>(object); }
inline ScriptingObjectPtr FromEngineWrapper(ScriptingObject* wrapper)
{
    return reinterpret_cast<ScriptingObjectPtr>(wrapper);
}
