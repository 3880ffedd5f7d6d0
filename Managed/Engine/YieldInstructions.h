// What a coroutine may yield to say when it runs again. The engine's
// scheduler recognises these classes and reads their fields; they do
// nothing themselves.
//
//   ostrac::Enumerator Lamp::Blink()
//   {
//       co_yield MoxelEngine::WaitForSeconds::Create(0.5f);
//       co_yield MoxelEngine::WaitForEndOfFrame::Create();
//   }
#pragma once

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class YieldInstruction : public ostrac::Object
{
};

// Resumes after this many seconds of frame time; 0 or less means the next frame.
class WaitForSeconds : public YieldInstruction
{
public:
    WaitForSeconds() = default;
    explicit WaitForSeconds(float seconds) : m_Seconds(seconds) {}
    static ostrac::Ref<WaitForSeconds> Create(float seconds);

    float m_Seconds = 0.0f;
};

// Resumes after the next fixed-step update.
class WaitForFixedUpdate : public YieldInstruction
{
public:
    static ostrac::Ref<WaitForFixedUpdate> Create();
};

// Resumes in the same frame, after rendering.
class WaitForEndOfFrame : public YieldInstruction
{
public:
    static ostrac::Ref<WaitForEndOfFrame> Create();
};

// A running coroutine, as starting one returns it; yielding it waits until
// that coroutine has finished. The engine sets m_Ptr when it makes the
// handle, and the finalizer hands the native coroutine back.
class Coroutine : public YieldInstruction
{
public:
    void* m_Ptr = nullptr;

private:
    friend struct CoroutineAccess;
    void ReleaseCoroutine();
    void Finalize();
};

// An operation that finishes later (loading, bundles); m_Ptr is the engine's
// reference-counted operation, set by the engine code that makes the
// object, and the finalizer drops that reference when there is one.
class AsyncOperation : public YieldInstruction
{
public:
    void* m_Ptr = nullptr;

private:
    friend struct AsyncOperationAccess;
    // A null m_Ptr raises NullReferenceException "GetRef".
    void InternalDestroy();
    void Finalize();
};
}  // namespace MoxelEngine
