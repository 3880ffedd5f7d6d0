// MonoScriptCache: one per script class in use, shared by every script asset
// and script component of that class: the class's kind and its table of
// engine message methods, built once by name and checked against each
// message's signature, so that sending a message is an indexed read.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/ScriptMethodNameCache.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;
struct ScriptFieldCommandCache;

// Kinds of script class; values other than 0 and 1 are failures.
enum ScriptType : int32_t
{
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeNoCache = -1,
    kScriptTypeNotDerived = -2,
    kScriptTypeAbstract = -4,
    kScriptTypeGeneric = -6,
    kScriptTypeClassNotFound = -7,
};

inline bool IsValidScriptType(int type) { return type == kScriptTypeMonoBehaviour || type == kScriptTypeScriptableObject; }
// The owner's report for a failed kind ("Unknown" for an empty name; a
// missing class names the class only when a name is given); empty for a
// valid kind.
std::string FormatScriptTypeError(int type, const char* className);

// The fixed message slots; engine message i sent to scripts is slot
// kScriptMessageSlotCount + i.
enum ScriptMessageSlot : int
{
    kSlotUpdate,
    kSlotLateUpdate,
    kSlotFixedUpdate,
    kSlotAwake,
    kSlotStart,
    kSlotMain,
    kSlotRenderObject,
    kSlotOnEnable,
    kSlotOnDisable,
    kSlotOnDisableInternal,
    kSlotCoroutineStart,
    kSlotCoroutineMain,
    kSlotRenderImage,
    kSlotDrawGizmos,
    kSlotGUI,
    kSlotValidate,
    kSlotSerializeNetView,
    kSlotNetworkInstantiate,
    kSlotOnDestroy,
    kSlotAudioFilterRead,
    kSlotDidApplyAnimationProperties,
    kSlotStateEnter,
    kSlotStateExit,
    kSlotStateUpdate,
    kSlotStateMove,
    kSlotStateIK,
    kSlotStateMachineEnter,
    kSlotStateMachineExit,
    kScriptMessageSlotCount,
};

using ScriptCacheKey = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemScriptManagerId>>;

struct MonoScriptCache
{
    // 1 at creation: the registry's reference.
    std::atomic<int32_t> refCount{1};
    ScriptingClassPtr klass = nullptr;
    std::vector<ScriptingMethodPtr, stl_allocator<ScriptingMethodPtr, kMemDynamicArrayId>> methods;
    int32_t scriptType = kScriptTypeNoCache;
    uint32_t hash = 0;
    // The registry answers a hash only for a cache of the same key.
    ScriptCacheKey key;
    bool isStateMachineBehaviour = false;
    bool sharedBetweenAnimators = false;
    // The class's script field command lists: null until the first field
    // transfer installs them (compare-and-swap); never replaced, and freed
    // with this cache.
    std::atomic<ScriptFieldCommandCache*> fieldCommands{nullptr};

    // Adds a reference and enters the cache in the registry when it is not there.
    void Retain();
    // Drops a reference; when only the registry's is left, it goes too.
    void Release();

    // Null for a slot out of range or left empty.
    ScriptingMethodPtr GetMethod(int slot) const;
    // The class's instance method of that name (any parameter count), as
    // FindScriptingMethod finds it; null when there is none. Each name is
    // looked up once: a class's methods do not change while its cache lives.
    // Main thread only (the calls by name are main-thread entry points).
    ScriptingMethodPtr FindInstanceMethod(const char* name);

private:
    // The lookups so far, misses included.
    ScriptMethodNameCache m_InstanceMethodsByName;
};

// "ClassNotFound" for null, else "image:namespace:class".
ScriptCacheKey MakeScriptCacheKey(ScriptingClassPtr klass);
uint32_t HashScriptCacheKey(const ScriptCacheKey& key);

// The registered cache of the class, its count unchanged, or a new one
// (count 1) built and registered at once, so that threads building one
// class's cache end with the same cache. The owner gives the instance ID of
// the reports (may be null).
MonoScriptCache* GetMonoScriptCache(ScriptingClassPtr klass, const Object* owner);
// GetMonoScriptCache and Retain as one step, so no release comes between.
MonoScriptCache* AcquireMonoScriptCache(ScriptingClassPtr klass, const Object* owner);

// The method's parameters against the expected classes; false after a report.
bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, const Object* owner);
// The first method of the name declared by the class or a base below the
// stop class, any parameter count.
ScriptingMethodPtr FindMethodBelowBase(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
