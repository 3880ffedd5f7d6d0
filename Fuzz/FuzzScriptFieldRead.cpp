/*
 * Brings up the object model, the script runtime and the script manager once, then fills a script
 * object's fields from raw bytes through the reader a selector picks. ScriptFieldTree describes a
 * class by running the same field walk without an instance, and the converting reader takes that
 * tree as the description of the bytes. The trees are cached in unguarded statics, so the calls
 * belong on one thread. Each read ends by checking that no lock on its memory is left.
 */
#include "Fuzz/FuzzScriptFieldRead.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
// More classes than any target reads.
constexpr size_t kMaxFieldTrees = 8;

// The script manager with the game assembly loaded, as the player has it.
void LoadScriptManager()
{
    DynamicArray<uint8_t> stored;
    const int32_t scriptCount = 0;
    // The game's assembly and the UI library's, whose nested stored classes
    // (the event trigger's entries) are read only from a loaded assembly.
    const char* const names[] = {"Game.dll", "MoxelEngine.UI.dll"};
    const int32_t nameCount = static_cast<int32_t>(std::size(names));
    // Built by hand as the manager's stored form: a script count of 0, a name count of 2, then the
    // names. The numbers are copied as they lie in memory, so they have the host's byte order,
    // which the plain reader takes.
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    put(&scriptCount, 4);
    put(&nameCount, 4);
    for (const char* name : names)
    {
        // The length counts neither a terminator nor the padding. After the two counts, "Game.dll"
        // ends at byte 20 and needs no padding; the 18 characters of the second name end at 42 and
        // are padded to 44.
        const int32_t nameLength = static_cast<int32_t>(std::strlen(name));
        put(&nameLength, 4);
        put(name, static_cast<size_t>(nameLength));
        // Strings are padded to four bytes.
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
    }
    stored.assign(bytes.begin(), bytes.end());

    MonoManager* manager = ProduceObject<MonoManager>();
    MemoryCacheReader reader(stored);
    BinaryReadTransfer transfer(0, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, stored.size());
    manager->VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    SetManagerPtrInContext(5, manager);
    manager->AwakeFromLoad(0);
}

// No tree describes the bytes here, so they are taken in the order of the class's fields. The
// Transfer type alone decides the byte order.
template <class Transfer>
void ReadStreamed(const DynamicArray<uint8_t>& bytes, ostrac::Object* instance, ostrac::Class* klass)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    TransferScriptFields(transfer, instance, klass, nullptr);
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
}

void ReadConverting(const DynamicArray<uint8_t>& bytes, ostrac::Object* instance, ostrac::Class* klass, bool swapped)
{
    MemoryCacheReader reader(bytes);
    ConvertingReadTransfer transfer(ScriptFieldTree(klass).Root(), 0, swapped ? uint32_t(kTransferSwapByteOrder) : 0u,
                                    kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    ConversionFunction converter = nullptr;
    // Enters the root under the same name and type that ScriptFieldTree gave it, so that the
    // script's fields are looked up beneath it.
    transfer.BeginField("Base", "MonoBehaviour", &converter, true);
    TransferScriptFields(transfer, instance, klass, nullptr);
    transfer.EndField();
    transfer.GetCachedReader().End();
    FuzzCheck(reader.GetLockCount() == 0);
}
}  // namespace

void StartFuzzScriptFields()
{
    // The classes are registered before the object model starts, and the manager comes last
    // because it is produced as a registered class and loads script assemblies.
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterMonoBehaviourClass();
    RegisterMonoManagerClass();
    RegisterMonoScriptClass();
    StartObjectModel();
    StartFuzzScripting();
    LoadScriptManager();
}

const TypeTree& ScriptFieldTree(ostrac::Class* klass)
{
    // Plain storage, never destroyed: the trees stay reachable for the leak
    // check at exit, as the script manager's objects do.
    struct ClassTree
    {
        ostrac::Class* klass;
        TypeTree* tree;
    };
    static ClassTree trees[kMaxFieldTrees];
    static size_t count = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (trees[i].klass == klass)
            return *trees[i].tree;
    }
    // Checked before the store below: a ninth distinct class fails here instead of writing past
    // the array.
    FuzzCheck(count < kMaxFieldTrees);
    TypeTree* tree = new TypeTree();
    TypeTreeTransfer transfer(*tree, 0, nullptr, 0);
    transfer.BeginField("Base", "MonoBehaviour", nullptr, kNoTransferMetaFlags);
    // The instance is null because only the class's field names and types are wanted, not values.
    TransferScriptFields(transfer, nullptr, klass, nullptr);
    transfer.EndField();
    trees[count++] = {klass, tree};
    return *tree;
}

void ReadScriptFields(uint8_t selector, const DynamicArray<uint8_t>& bytes, ostrac::Object* instance,
                      ostrac::Class* klass)
{
    // For example, 7 & 3 is 3, which takes the default case with bit 0 set: converting, swapped. A
    // 2 converts without swapping.
    switch (selector & 3)
    {
        case 0:
            ReadStreamed<BinaryReadTransfer>(bytes, instance, klass);
            break;
        case 1:
            ReadStreamed<SwappedBinaryReadTransfer>(bytes, instance, klass);
            break;
        default:
            ReadConverting(bytes, instance, klass, (selector & 1) != 0);
            break;
    }
}
