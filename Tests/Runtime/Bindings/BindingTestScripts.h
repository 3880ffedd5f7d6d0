// Script classes of the binding tests: a receiver of messages, one with
// coroutines, and a chain of classes declaring component rules.
#pragma once

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace bindingscripts
{
// Notes "ping" for the registered OnPing; Unlisted is a C++ method its
// class did not register, so nothing may call it by name.
class Receiver : public MoxelEngine::MonoBehaviour
{
public:
    void OnPing();
    void Unlisted();
};

class Runner : public MoxelEngine::MonoBehaviour
{
public:
    // Notes "ended" and ends in its first step.
    ostrac::Enumerator EndsAtOnce();
    // Notes "waiting", yields a frame, notes "resumed".
    ostrac::Enumerator WaitsAFrame();
};

// Rules through a class chain: Door requires a Hinge (declared on its base
// Panel), and Hinge allows one of its kind per game object, which its
// subclass SpringHinge inherits.
class Hinge : public MoxelEngine::MonoBehaviour
{
};
class SpringHinge : public Hinge
{
};
class Panel : public MoxelEngine::MonoBehaviour
{
};
class Door : public Panel
{
};
}  // namespace bindingscripts

// The bindings of the script class written on the class forms
// (ScriptClassFormTests.cpp), installed with the engine's.
void RegisterScriptClassFormBindings();
