// The scripting API's bindings register their internal calls from here, one
// call per binding group, as the groups are written.
#include "Runtime/Mono/ScriptingInternalCalls.h"

#include "Runtime/Mono/CoroutineBindings.h"

void RegisterScriptingInternalCalls() { RegisterCoroutineBindings(); }
