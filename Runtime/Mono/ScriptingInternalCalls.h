// The registration of every native function of the scripting API under its
// managed name; the root domain start-up runs it before any script code.
#pragma once

void RegisterScriptingInternalCalls();
