// The command lists of one script class, built together the first time any
// instance of the class is transferred and published into its
// MonoScriptCache with one compare-and-swap; never rebuilt afterwards, so
// any number of threads can run them.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

struct MonoScriptCache;
struct ScriptFieldKindRoutines;

struct ScriptFieldCommandCacheEntry
{
    TransferKey key = 0;
    ScriptFieldCommandArray commands;
};

struct ScriptFieldCommandCache
{
    static constexpr int kEntryCount = 7;
    int32_t count = 0;
    ScriptFieldCommandCacheEntry entries[kEntryCount];
};

// The routines of the kind of a key (any cached or the byte-swapped one).
const ScriptFieldKindRoutines& GetScriptFieldKindRoutines(TransferKey key);

// The cached list of the key; null for a null script cache or a key never
// cached. Builds and publishes the class's cache on first use; the flag is
// set when that build logged the depth-limit error.
const ScriptFieldCommandArray* GetScriptFieldCommandList(MonoScriptCache* scriptCache, TransferKey key,
                                                         bool& depthErrorReported);
const ScriptFieldCommandArray* FindCommandList(const ScriptFieldCommandCache& cache, TransferKey key);
void DestroyScriptFieldCommandCache(ScriptFieldCommandCache* cache);
