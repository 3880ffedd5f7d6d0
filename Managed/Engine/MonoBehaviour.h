// MoxelEngine.MonoBehaviour: the base of script components, with their
// coroutines. A coroutine is a method written as ostrac::Enumerator; one
// started by name must be registered by the script class.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace MoxelEngine
{
class Coroutine;

class MonoBehaviour : public Behaviour
{
public:
    // Runs the first step at once; the handle while the coroutine still
    // runs after it, else null. Null on an inactive game object (logged).
    ostrac::Ref<Coroutine> StartCoroutine(const ostrac::Enumerator& routine);
    ostrac::Ref<Coroutine> StartCoroutine_Auto(ostrac::Object* routine);
    ostrac::Ref<Coroutine> StartCoroutine(const ostrac::Ref<ostrac::String>& methodName,
                                          ostrac::Object* value = nullptr);
    // Stops the first running coroutine started under that name.
    void StopCoroutine(const ostrac::Ref<ostrac::String>& methodName);
    void StopCoroutine(const ostrac::Enumerator& routine);
    void StopCoroutine(const ostrac::Ref<Coroutine>& routine);
    void StopAllCoroutines();

    static void print(const char* message);
};
}  // namespace MoxelEngine
