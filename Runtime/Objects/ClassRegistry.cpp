// The class registry: class and name maps, the per-class callback table and
// the 303 x 303 derivation bit table built once at engine start.
#include <cstring>
#include <map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"

// Records the classes and answers questions about their names, bases and derivation. Callbacks are
// collected by class ID first; RunClassRegistration then runs the registration ones, which fill
// the class and name maps, and turns the base links into a bit table. These two globals expose
// that table's words for direct lookup. The initialize, post-initialize and cleanup callbacks run
// from the same callback table, which is freed after cleanup.
const uint32_t* g_ClassDerivationWords = nullptr;
uint32_t g_ClassDerivationWordCount = 0;

namespace
{
struct ClassCallbacks
{
    ClassCallback registration = nullptr;
    ClassCallback initialize = nullptr;
    ClassCallback postInitialize = nullptr;
    ClassCallback cleanup = nullptr;
};

// Compares the text of the names; the default order would compare the pointers, and a lookup with
// another copy of a name would fail.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

template <class Key, class Value, class Compare = std::less<Key>>
using BaseObjectMap = std::map<Key, Value, Compare, stl_allocator<std::pair<const Key, Value>, kMemBaseObjectId>>;

// The base pointers and the keys of names point into entries of classes. That holds because a
// std::map does not move its entries when others are added.
struct ClassRegistryTables
{
    BaseObjectMap<int, ClassInfo> classes;
    BaseObjectMap<const char*, int, CStringLess> names;
    DynamicArray<uint32_t> registeredBits{kMemBaseObjectId};
    DynamicArray<uint32_t> derivationBits{kMemBaseObjectId};
};

ClassRegistryTables* g_Tables = nullptr;
DynamicArray<ClassCallbacks>* g_Callbacks = nullptr;

void CreateClassRegistryTables(void*)
{
    if (g_Tables == nullptr)
        g_Tables = LabelNewObject<ClassRegistryTables>(kMemBaseObjectId);
}

void DestroyClassRegistryTables(void*)
{
    // The words belong to derivationBits, so the global pointer is cleared before the tables are
    // freed.
    g_ClassDerivationWords = nullptr;
    g_ClassDerivationWordCount = 0;
    LabelDeleteObject(g_Tables, kMemBaseObjectId);
    g_Tables = nullptr;
}

StaticInitCleanupEntry s_ClassRegistryTablesEntry(&CreateClassRegistryTables, &DestroyClassRegistryTables, 0);

// Bit 70, for example, is bit 6 of word 2.
void SetBit(DynamicArray<uint32_t>& bits, uint32_t bit) { bits[bit >> 5] |= 1u << (bit & 31); }

void ClearBits(DynamicArray<uint32_t>& bits, uint32_t bitCount)
{
    // Emptying the array first makes the resize write zero to every word, including those of an
    // earlier run.
    bits.clear();
    // Rounds up to whole words: 303 bits take 10 words, and 303 x 303 = 91809 bits take 2870.
    bits.resize_initialized((bitCount + 31) / 32, 0u);
}

// The walk starts at the class itself, so each class counts as derived from itself.
bool WalkReaches(const ClassInfo* from, const ClassInfo* target)
{
    for (const ClassInfo* info = from; info != nullptr; info = info->base)
    {
        if (info == target)
            return true;
    }
    return false;
}

void FreeCallbackTable()
{
    LabelDeleteObject(g_Callbacks, kMemBaseObjectId);
    g_Callbacks = nullptr;
}

// The table may grow while a callback runs, so its bounds are read each step.
void RunCallbacks(ClassCallback ClassCallbacks::*member)
{
    for (size_t i = 0; g_Callbacks != nullptr && i < g_Callbacks->size(); ++i)
    {
        // The pointer is copied out before the call, because growing the table in the callback may
        // move the entries.
        ClassCallback callback = (*g_Callbacks)[i].*member;
        if (callback != nullptr)
            callback();
    }
}
}  // namespace

void Object::RegisterClassCallbacks(int classID, ClassCallback registration, ClassCallback initialize,
                                    ClassCallback postInitialize, ClassCallback cleanup)
{
    if (classID < 0 || classID >= kClassCount)
    {
        LogMessage(FormatString("ClassID: %d is outside the range of class IDs", classID).c_str(), 0, "", 1291,
                   kLogModeError);
        return;
    }
    // The label is given twice, once for the allocation of the array object and once for the
    // array's own storage.
    if (g_Callbacks == nullptr)
        g_Callbacks = LabelNewObject<DynamicArray<ClassCallbacks>>(kMemBaseObjectId, kMemBaseObjectId);
    // The table is indexed by class ID, so gaps stay as entries with four null callbacks, which
    // RunCallbacks passes over.
    if (g_Callbacks->size() <= static_cast<size_t>(classID))
        g_Callbacks->resize_initialized(static_cast<size_t>(classID) + 1);
    ClassCallbacks& entry = (*g_Callbacks)[classID];
    if (entry.registration != nullptr || entry.initialize != nullptr || entry.postInitialize != nullptr ||
        entry.cleanup != nullptr)
    {
        LogMessage(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID).c_str(), 0,
                   "", 1291, kLogModeFatal);
    }
    entry = ClassCallbacks{registration, initialize, postInitialize, cleanup};
}

void Object::RegisterClassInfo(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                               bool isAbstract, bool extraFlag)
{
    // The first registration wins. A derived class may already have registered its base through
    // RegisterClassInfoOf, and the base's own callback then changes nothing.
    if (g_Tables == nullptr || g_Tables->classes.count(classID) != 0)
        return;
    ClassInfo& info = g_Tables->classes[classID];
    // The link is resolved once, here, so the base has to be in the map already; otherwise it
    // stays null and derivation walks end at this class.
    info.base = ClassIDToClassInfo(baseClassID);
    info.factory = factory;
    info.classID = classID;
    info.name = name;
    info.size = size;
    info.isAbstract = isAbstract;
    info.extraFlag = extraFlag;
    // The key is the text of the stored copy, not the caller's pointer, so it lives as long as the
    // entry.
    g_Tables->names.emplace(info.name.c_str(), classID);
}

const ClassInfo* Object::ClassIDToClassInfo(int classID)
{
    if (g_Tables == nullptr)
        return nullptr;
    auto found = g_Tables->classes.find(classID);
    return found == g_Tables->classes.end() ? nullptr : &found->second;
}

const char* Object::ClassIDToString(int classID)
{
    static const char* const kEmpty = "";
    const ClassInfo* info = ClassIDToClassInfo(classID);
    return info == nullptr ? kEmpty : info->name.c_str();
}

int Object::StringToClassID(const char* name)
{
    if (g_Tables == nullptr || name == nullptr)
        return -1;
    auto found = g_Tables->names.find(name);
    return found == g_Tables->names.end() ? -1 : found->second;
}

int Object::GetBaseClassID(int classID)
{
    const ClassInfo* info = ClassIDToClassInfo(classID);
    // The result 0 stands both for an unknown class and for one without a base, so callers cannot
    // tell them apart.
    return info == nullptr || info->base == nullptr ? 0 : info->base->classID;
}

void Object::FindAllDerivedClasses(int baseClassID, ClassIDList& output, bool onlyNonAbstract)
{
    if (g_Tables == nullptr)
        return;
    // Matches are appended to whatever output already holds, in ascending class ID order.
    for (const auto& [classID, info] : g_Tables->classes)
    {
        if (ClassDerivesFrom(classID, baseClassID) && !(onlyNonAbstract && info.isAbstract))
            output.push_back(classID);
    }
}

void Object::RunClassRegistration()
{
    // Must come first, since the bit table below is built from the classes these callbacks enter.
    RunCallbacks(&ClassCallbacks::registration);
    if (g_Tables == nullptr)
        return;

    ClearBits(g_Tables->derivationBits, kClassCount * kClassCount);
    ClearBits(g_Tables->registeredBits, kClassCount);
    for (const auto& [derived, derivedInfo] : g_Tables->classes)
    {
        if (derived < 0 || derived >= kClassCount)
            continue;
        SetBit(g_Tables->registeredBits, static_cast<uint32_t>(derived));
        for (const auto& [base, baseInfo] : g_Tables->classes)
        {
            // One row per derived class, one column per base: derived 2 and base 1 give bit 2 *
            // 303 + 1 = 607, which is bit 31 of word 18.
            if (base >= 0 && base < kClassCount && WalkReaches(&derivedInfo, &baseInfo))
                SetBit(g_Tables->derivationBits, static_cast<uint32_t>(derived * kClassCount + base));
        }
    }
    // Published once the table is filled. A class registered later has no bits until this function
    // runs again.
    g_ClassDerivationWords = g_Tables->derivationBits.data();
    g_ClassDerivationWordCount = static_cast<uint32_t>(g_Tables->derivationBits.size());
}

void Object::RunInitializeCallbacks() { RunCallbacks(&ClassCallbacks::initialize); }

void Object::RunPostInitializeCallbacks() { RunCallbacks(&ClassCallbacks::postInitialize); }

void Object::RunCleanupCallbacks()
{
    // The callbacks are read from the table, so it is freed only after the last one has run.
    RunCallbacks(&ClassCallbacks::cleanup);
    FreeCallbackTable();
}

// Ends the recursion of RegisterClassInfoOf through the bases, as this form uses no Super. The
// base ID -1 is there to find no entry, which leaves the base null.
template <>
void RegisterClassInfoOf<Object>()
{
    Object::RegisterClassInfo(Object::kClassID, -1, "Object", static_cast<int>(sizeof(Object)), nullptr, true, false);
}
