// The process-wide property name table, its queue of early registrations and
// its start-up and clean-up.
#include "Runtime/Support/FastPropertyName.h"

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <map>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
const char kNotInitializedName[] = "<noninit>";

// Custom names by position, in blocks that are never moved or freed while the
// table exists: block k holds kFirstBlockSize << k names, so the blocks cover
// every position below 2^30 and a reader needs no lock.
class CustomNameList
{
public:
    // Main or loading thread, under the table's lock.
    void Append(const char* name)
    {
        // Relaxed is enough here because appends are serialised by the table's lock, so no other
        // thread changes the count meanwhile.
        const uint32_t position = m_Count.load(std::memory_order_relaxed);
        uint32_t offset = 0;
        const int block = BlockOf(position, offset);
        if (m_Blocks[block] == nullptr)
            m_Blocks[block] = static_cast<const char**>(
                LabelAlloc(sizeof(const char*) * (size_t(kFirstBlockSize) << block), 16, kMemDynamicArray));
        m_Blocks[block][offset] = name;
        // Published last: a reader that sees the new count through its acquire load also sees the
        // block pointer and the name stored before it.
        m_Count.store(position + 1, std::memory_order_release);
    }

    // Any thread: the name, or null at or past the end.
    const char* Get(uint32_t position) const
    {
        if (position >= m_Count.load(std::memory_order_acquire))
            return nullptr;
        uint32_t offset = 0;
        const int block = BlockOf(position, offset);
        return m_Blocks[block][offset];
    }

    uint32_t Count() const { return m_Count.load(std::memory_order_acquire); }

    // Releases the blocks but not the texts they point to. Get takes no lock, so no reader may be
    // inside it while this runs.
    void Free()
    {
        for (const char**& block : m_Blocks)
        {
            LabelFree(block, kMemDynamicArray);
            block = nullptr;
        }
        m_Count.store(0, std::memory_order_release);
    }

private:
    static constexpr uint32_t kFirstBlockSize = 256;
    // Position 2^30 - 1 scales to 2^22 and so falls in block 22, which makes 23 blocks the number
    // needed for all 30 position bits.
    static constexpr int kBlockCount = 23;

    // Blocks 0 to k - 1 hold (2^k - 1) * 256 names together, so the block is the highest set bit
    // of position / 256 + 1. Position 300 scales to 2, giving block 1 and offset 300 - 256 = 44;
    // position 768 scales to 4, giving block 2 and offset 0.
    static int BlockOf(uint32_t position, uint32_t& offset)
    {
        const uint32_t scaled = position / kFirstBlockSize + 1;
        const int block = 31 - __builtin_clz(scaled);
        offset = position - ((uint32_t(1) << block) - 1) * kFirstBlockSize;
        return block;
    }

    const char** m_Blocks[kBlockCount] = {};
    std::atomic<uint32_t> m_Count{0};
};

// Orders by the text; the default comparison of the map's keys would order by address and miss
// equal names held elsewhere.
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using NameMap = std::map<const char*, int, NameLess, stl_allocator<std::pair<const char* const, int>, kMemShaderId>>;

// The keys of `names` are the table's own copies of the texts, for built-in and custom names
// alike. `custom` points to the same copies, so clean-up frees each text once, through the map.
struct PropertyNameTable
{
    NameMap names;
    CustomNameList custom;
};

// Both pointers are kept as given, so the property and its name text must stay alive and in place
// until start-up drains the queue.
struct PendingRegistration
{
    FastPropertyName* property;
    const char* name;
};

// Constant-initialised, so static constructors of any unit may queue.
// Written under the lock; read without it by GetName.
constinit std::atomic<PropertyNameTable*> g_Table{nullptr};
constinit PendingRegistration g_Pending[FastPropertyName::kPendingCapacity] = {};
constinit int g_PendingCount = 0;
constinit int g_RefusedCount = 0;

// A function-local static is built on first use, so a static constructor in another unit can lock
// it whatever the initialisation order.
Mutex& TableMutex()
{
    static Mutex mutex;
    return mutex;
}

char* CopyName(const char* name)
{
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(LabelAlloc(size, 16, kMemShader));
    std::memcpy(copy, name, size);
    return copy;
}

// Vectors are tried first, then matrices, then textures, so a name present in several gets the
// first kind. The tag goes into the top two bits: a matrix at position 5 becomes 0x80000005, a
// negative int.
int BuiltinIndexOf(const char* name)
{
    int position = 0;
    if (FindBuiltinVector(name, &position))
        return position | kBuiltinVectorPropertyTag;
    if (FindBuiltinMatrix(name, &position))
        return position | kBuiltinMatrixPropertyTag;
    if (FindBuiltinTexture(name, &position))
        return position | kBuiltinTexturePropertyTag;
    return FastPropertyName::kNotInitialized;
}

// Under the table's lock, with the table present.
int RegisterName(const char* name)
{
    PropertyNameTable& table = *g_Table.load(std::memory_order_relaxed);
    NameMap::const_iterator found = table.names.find(name);
    if (found != table.names.end())
        return found->second;
    const char* copy = CopyName(name);
    int index = BuiltinIndexOf(copy);
    if (index == FastPropertyName::kNotInitialized)
    {
        // The count before the append is the new name's position, and with no tag bits set it is
        // also the index.
        index = static_cast<int>(table.custom.Count());
        table.custom.Append(copy);
    }
    // The key must be the copy, since the caller's text may not outlive the call. Built-in names
    // are entered too, so the next lookup ends at the map.
    table.names.emplace(copy, index);
    return index;
}

StaticInitCleanupEntry s_PropertyNamesEntry([](void*) { InitializePropertyNames(); },
                                            [](void*) { CleanupPropertyNames(); }, 0);
}  // namespace

// Once the table exists, the index is set before this returns; until then the property keeps -1,
// and GetName gives the placeholder.
void FastPropertyName::Init(const char* name)
{
    Mutex::AutoLock lock(TableMutex());
    if (g_Table == nullptr)
    {
        if (g_PendingCount < kPendingCapacity)
            g_Pending[g_PendingCount++] = {this, name};
        else
            ++g_RefusedCount;
        return;
    }
    index = RegisterName(name);
}

const char* FastPropertyName::GetName() const
{
    // Must come before the tag switch: -1 has both top bits set and would otherwise be taken for a
    // built-in texture.
    if (index == kNotInitialized)
        return kNotInitializedName;
    const uint32_t bits = static_cast<uint32_t>(index);
    const int position = static_cast<int>(bits & kPositionMask);
    const char* name = nullptr;
    switch (bits & kTagMask)
    {
    case static_cast<uint32_t>(kBuiltinVectorPropertyTag):
        name = position < kBuiltinVectorCount ? GetBuiltinVectorName(position) : nullptr;
        break;
    case static_cast<uint32_t>(kBuiltinMatrixPropertyTag):
        name = position < kBuiltinMatrixCount ? GetBuiltinMatrixName(position) : nullptr;
        break;
    case static_cast<uint32_t>(kBuiltinTexturePropertyTag):
        name = position < kBuiltinTextureCount ? GetBuiltinTextureName(position) : nullptr;
        break;
    default:
    {
        // Pairs with the release store at start-up, so a non-null pointer leads to a fully built
        // table without taking the lock.
        const PropertyNameTable* table = g_Table.load(std::memory_order_acquire);
        name = table != nullptr ? table->custom.Get(static_cast<uint32_t>(position)) : nullptr;
        break;
    }
    }
    return name != nullptr ? name : kNotInitializedName;
}

// There is no property object to fill in later, so an early call returns -1 instead of queueing.
int GetPropertyNameIndex(const char* name)
{
    Mutex::AutoLock lock(TableMutex());
    if (g_Table == nullptr)
        return FastPropertyName::kNotInitialized;
    return RegisterName(name);
}

uint32_t CRC28(const char* name)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name)));
    return static_cast<uint32_t>(crc) & 0x0FFFFFFFu;
}

// Hashes are not stored, so each call rehashes every registered name with the lock held; the cost
// grows with the table.
void FindPropertyNameIDByCRC28(int& outIndex, uint32_t hash)
{
    outIndex = FastPropertyName::kNotInitialized;
    Mutex::AutoLock lock(TableMutex());
    const PropertyNameTable* table = g_Table.load(std::memory_order_relaxed);
    if (table == nullptr)
        return;
    for (const auto& [name, index] : table->names)
    {
        if (CRC28(name) == hash)
            outIndex = index;
    }
}

void InitializePropertyNames()
{
    Mutex::AutoLock lock(TableMutex());
    if (g_Table != nullptr)
        return;
    // RegisterName consults the built-in names, so their lookup must be ready before the queue is
    // drained.
    InitBuiltinNameLookup();
    // Stored before the loop because RegisterName reads g_Table itself. The lock is held
    // throughout, so other registrations wait until the queue is drained.
    g_Table.store(LabelNewObject<PropertyNameTable>(kMemShader), std::memory_order_release);
    // Drained in queue order, which fixes the positions of early custom names; properties queued
    // with the same text share one index.
    for (int i = 0; i < g_PendingCount; ++i)
        g_Pending[i].property->index = RegisterName(g_Pending[i].name);
    g_PendingCount = 0;
    if (g_RefusedCount > 0)
    {
        LogError(FormatString("%d property names registered before start-up were refused: the queue holds %d.",
                              g_RefusedCount, FastPropertyName::kPendingCapacity)
                     .c_str());
        g_RefusedCount = 0;
    }
}

void CleanupPropertyNames()
{
    Mutex::AutoLock lock(TableMutex());
    PropertyNameTable* table = g_Table.load(std::memory_order_relaxed);
    if (table == nullptr)
        return;
    // Withdrawn before anything is freed, so later calls find no table and return the placeholder
    // or -1.
    g_Table.store(nullptr, std::memory_order_release);
    // The map's keys dangle after this loop, so no lookup may follow; destroying the map does not
    // compare keys.
    for (auto& entry : table->names)
        LabelFree(const_cast<char*>(entry.first), kMemShader);
    // CustomNameList has no destructor, so its blocks would leak if the table were deleted without
    // this call.
    table->custom.Free();
    LabelDeleteObject(table, kMemShader);
    CleanupBuiltinNameLookup();
}
