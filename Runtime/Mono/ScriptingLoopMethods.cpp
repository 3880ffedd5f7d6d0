/*
 * Hands out one shared table, created on first use, with its methods null.
 */
#include "Runtime/Mono/ScriptingLoopMethods.h"

ScriptingLoopMethods& GetScriptingLoopMethods()
{
    static ScriptingLoopMethods s_Methods;
    return s_Methods;
}
