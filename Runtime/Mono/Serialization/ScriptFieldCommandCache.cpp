/*
 * Hands out the command list of a class for a transfer key, building the lists for all cached keys
 * together on first use. GetScriptFieldCommandList loads the published cache, or builds one and
 * tries to install it, and then searches it by key. Once published, a cache is only read here.
 */
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldBuilder.h"

namespace
{
// The cached kinds, in the order their lists are built.
constexpr TransferKey kCachedKeys[] = {kTransferKeyRead, kTransferKeyWrite, kTransferKeyTypeTree, kTransferKeyRemap,
                                       kTransferKeyConvertingRead};

// The depth-error flag runs through all the builds, so a list built later starts out knowing that
// an earlier one logged the error.
ScriptFieldCommandCache* BuildScriptFieldCommandCache(ScriptingClassPtr klass, const CommonScriptingClasses& common,
                                                      bool& depthErrorReported)
{
    ScriptFieldCommandCache* cache = LabelNewObject<ScriptFieldCommandCache>(kMemMonoId);
    for (TransferKey key : kCachedKeys)
    {
        ScriptFieldCommandList list;
        list.depthErrorReported = depthErrorReported;
        const ScriptFieldBuildContext context{klass, klass, &common, 0, key};
        BuildScriptFieldCommands(GetScriptFieldKindRoutines(key), context, list, false);
        // count is both the next free slot and the number of filled ones; the five cached keys fit
        // into the seven entries.
        ScriptFieldCommandCacheEntry& entry = cache->entries[cache->count++];
        entry.key = key;
        entry.commands = list.commands;
        depthErrorReported |= list.depthErrorReported;
    }
    return cache;
}
} // namespace

const ScriptFieldCommandArray* FindCommandList(const ScriptFieldCommandCache& cache, TransferKey key)
{
    // Looks at filled entries only. kTransferKeySwappedRead is not among the cached keys, so it
    // yields null.
    for (int32_t i = 0; i < cache.count; ++i)
    {
        if (cache.entries[i].key == key)
            return &cache.entries[i].commands;
    }
    return nullptr;
}

void DestroyScriptFieldCommandCache(ScriptFieldCommandCache* cache)
{
    if (cache != nullptr)
        LabelDeleteObject(cache, kMemMonoId);
}

const ScriptFieldCommandArray* GetScriptFieldCommandList(MonoScriptCache* scriptCache, TransferKey key,
                                                         bool& depthErrorReported)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (scriptCache == nullptr || scriptCache->klass == nullptr || manager == nullptr)
        return nullptr;
    ScriptFieldCommandCache* installed = scriptCache->fieldCommands.load(std::memory_order_seq_cst);
    if (installed == nullptr)
    {
        ScriptFieldCommandCache* built =
            BuildScriptFieldCommandCache(scriptCache->klass, manager->GetCommonClasses(), depthErrorReported);
        // Builders do not lock: one compare-and-swap publishes exactly one
        // cache, and every other builder uses it and frees its own.
        if (scriptCache->fieldCommands.compare_exchange_strong(installed, built, std::memory_order_seq_cst))
            installed = built;
        else
            DestroyScriptFieldCommandCache(built);
    }
    // installed is non-null on every path: loaded at the start, set to the own cache after a
    // successful exchange, or filled with the winner's pointer by the failed one.
    return FindCommandList(*installed, key);
}
