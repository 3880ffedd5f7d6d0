// The engine library's managed methods that the player loop calls when the
// scripting manager has found them: the mouse-event pass and the network
// identities' static update. Null while unresolved; the loop then skips them.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingLoopMethods
{
    ScriptingMethodPtr doSendMouseEvents = nullptr;
    ScriptingMethodPtr networkStaticUpdate = nullptr;
};

ScriptingLoopMethods& GetScriptingLoopMethods();
