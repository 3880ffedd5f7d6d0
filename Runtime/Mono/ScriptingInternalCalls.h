// The registration of every native function of the scripting API under its
// managed name; the root domain start-up runs it before any script code.
// The bindings of the engine classes sit above the glue and put their
// registration into the start-up through SetBindingsRegistration.
#pragma once

void RegisterScriptingInternalCalls();
// Null removes it.
void SetBindingsRegistration(void (*registerBindings)());
