// The internal calls of MonoBehaviour.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Declares the calls that start and stop coroutines on a script object, picked out by enumerator,
// by string or by Coroutine object. Each pairs a C++ signature, receiver first, with the full
// managed name, whose parentheses leave the receiver out.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::MonoBehaviour
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(Object*, Object*)> StartCoroutine_Auto{
    "MoxelEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)"};
inline const DeclaredCall<Ref<Object>(Object*, String*, Object*)> StartCoroutine{
    "MoxelEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)"};
inline const DeclaredCall<void(Object*, String*)> StopCoroutine{
    "MoxelEngine.MonoBehaviour::StopCoroutine(System.String)"};
inline const DeclaredCall<void(Object*)> StopAllCoroutines{"MoxelEngine.MonoBehaviour::StopAllCoroutines()"};
// A running coroutine stopped by its enumerator or by its Coroutine.
inline const DeclaredCall<void(Object*, Object*)> StopCoroutineViaEnumerator_Auto{
    "MoxelEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)"};
// Has the same C++ signature as the enumerator form above, so the compiler cannot notice the two
// being swapped; only the name text tells them apart.
inline const DeclaredCall<void(Object*, Object*)> StopCoroutine_Auto{
    "MoxelEngine.MonoBehaviour::StopCoroutine_Auto(MoxelEngine.Coroutine)"};
}  // namespace MoxelEngine::Calls::MonoBehaviour
