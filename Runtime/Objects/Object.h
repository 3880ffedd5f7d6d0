// Object: the root of every engine object. It carries the instance ID, a flag
// word (memory label, hide flags, persistent bit, cached class ID), the event
// list and the managed wrapper; its static members are the class registry and
// the instance-ID lifetime operations every other object relies on.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

class BinaryWriteTransfer;
class ConvertingReadTransfer;
class Object;
class PPtrRemapTransfer;
class ScriptingObject;
class TypeTreeTransfer;
template <bool kSwap>
class StreamedBinaryRead;
struct ClassInfo;
struct ObjectEventNode;

// How a factory's object enters the instance-ID map.
enum ObjectCreationMode : int
{
    kCreateAndRegister = 0,
    kCreateOnLoadingThread = 1,
    kCreateCallerHoldsLock = 2,
};

using ObjectFactory = Object* (*)(MemLabelIdentifier label, ObjectCreationMode mode);
using ClassCallback = void (*)();
using ObjectEventCallback = void (*)(void* userData, Object* object, int eventCode);

enum ObjectEventCode : int
{
    kObjectEventDestroying = 2,
};

// Class IDs run from 0 to kClassCount - 1.
constexpr int kClassCount = 303;

// The derivation bit table, published for the inline class test.
extern const uint32_t* g_ClassDerivationWords;
extern uint32_t g_ClassDerivationWordCount;

using ObjectPointerList = std::vector<Object*, stl_allocator<Object*>>;
using InstanceIDList = std::vector<int32_t, stl_allocator<int32_t>>;
using ClassIDList = std::vector<int32_t, stl_allocator<int32_t>>;

class NonCopyable
{
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;

public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

// The virtual transfer operations, one per transfer kind.
#define DECLARE_OBJECT_TRANSFERS(Prefix, Suffix)                                                                     \
    Prefix void VirtualTransferWrite(BinaryWriteTransfer& transfer) Suffix;                                          \
    Prefix void VirtualTransferRead(StreamedBinaryRead<false>& transfer) Suffix;                                     \
    Prefix void VirtualTransferTypeTree(TypeTreeTransfer& transfer) Suffix;                                          \
    Prefix void VirtualTransferSwappedRead(StreamedBinaryRead<true>& transfer) Suffix;                               \
    Prefix void VirtualTransferConvertingRead(ConvertingReadTransfer& transfer) Suffix;                              \
    Prefix void VirtualTransferPPtrRemap(PPtrRemapTransfer& transfer) Suffix;

// Declares what the registry and the class test need of a class: its base,
// ID, abstract flag and name, and its transfer operations (defined in its
// source file with IMPLEMENT_OBJECT_TRANSFERS). Each class's constructor
// takes (label, mode).
#define DECLARE_OBJECT_CLASS(ClassName, BaseName, ClassIDValue, IsAbstract)                                          \
public:                                                                                                              \
    using Super = BaseName;                                                                                          \
    static constexpr int kClassID = ClassIDValue;                                                                    \
    static constexpr bool kIsAbstract = IsAbstract;                                                                  \
    static const char* GetTypeString() { return #ClassName; }                                                        \
    int GetClassIDVirtual() const override { return kClassID; }                                                      \
    DECLARE_OBJECT_TRANSFERS(, override)

class Object : public NonCopyable
{
public:
    static constexpr int kClassID = 0;
    static constexpr bool kIsAbstract = true;
    static const char* GetTypeString() { return "Object"; }

    // Flag word layout.
    static constexpr uint32_t kLabelBits = 12;
    static constexpr uint32_t kHideFlagsShift = 14;
    static constexpr uint32_t kHideFlagsMask = 0x3F;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr uint32_t kClassIDShift = 21;

    Object(MemLabelIdentifier label, ObjectCreationMode mode);

    // Virtual operations in slot order.
    virtual ~Object();
    virtual void CleanupBeforeDestroy() {}
    virtual void AwakeFromLoad(int /*awakeMode*/) {}
    virtual void AwakeFromLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void SmartReset() {}
    virtual const char* GetName() const;
    virtual void SetName(const char* /*name*/) {}
    virtual bool ShouldIgnoreInDependencyTracking() const { return false; }
    virtual void SetHideFlags(uint32_t flags);
    virtual int64_t GetRuntimeMemorySize() const { return 0; }
    virtual int GetClassIDVirtual() const { return 0; }
    virtual void SetCachedScriptingObject(ScriptingObject* wrapper);
    virtual bool IsScriptInstance() const { return false; }
    DECLARE_OBJECT_TRANSFERS(virtual, )

    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    int GetCachedClassID() const { return static_cast<int>(m_Bits >> kClassIDShift); }
    MemLabelIdentifier GetMemoryLabel() const
    {
        return static_cast<MemLabelIdentifier>(m_Bits & ((1u << kLabelBits) - 1));
    }
    uint32_t GetHideFlags() const { return (m_Bits >> kHideFlagsShift) & kHideFlagsMask; }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    // Inline: every object a file reads is marked on the way.
    void SetIsPersistent(bool persistent)
    {
        m_Bits = persistent ? (m_Bits | kPersistentBit) : (m_Bits & ~kPersistentBit);
    }
    const char* GetClassName() const { return ClassIDToString(GetCachedClassID()); }
    ScriptingObject* GetCachedScriptingObject() const { return m_ScriptingObject; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

    // The class test every safe down-cast uses.
    bool IsDerivedFrom(int classID) const { return ClassDerivesFrom(GetCachedClassID(), classID); }
    template <class T>
    bool IsDerivedFrom() const
    {
        return IsDerivedFrom(T::kClassID);
    }

    // Class registry.
    static void RegisterClassCallbacks(int classID, ClassCallback registration, ClassCallback initialize,
                                       ClassCallback postInitialize, ClassCallback cleanup);
    static void RegisterClassInfo(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                                  bool isAbstract, bool extraFlag);
    static const ClassInfo* ClassIDToClassInfo(int classID);
    static const char* ClassIDToString(int classID);
    static int StringToClassID(const char* name);
    static int GetBaseClassID(int classID);
    // False for IDs outside 0..302 and before the table is built.
    static bool ClassDerivesFrom(int derivedClassID, int baseClassID)
    {
        const uint32_t derived = static_cast<uint32_t>(derivedClassID);
        const uint32_t base = static_cast<uint32_t>(baseClassID);
        if (derived >= kClassCount || base >= kClassCount)
            return false;
        const uint32_t bit = derived * kClassCount + base;
        if ((bit >> 5) >= g_ClassDerivationWordCount)
            return false;
        return ((g_ClassDerivationWords[bit >> 5] >> (bit & 31)) & 1) != 0;
    }
    static void FindAllDerivedClasses(int baseClassID, ClassIDList& output, bool onlyNonAbstract);
    static void RunClassRegistration();
    static void RunInitializeCallbacks();
    static void RunPostInitializeCallbacks();
    static void RunCleanupCallbacks();

    // Events.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool ContainsEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int eventCode);

    // Instance IDs and the instance-ID map.
    static void AllocateAndAssignInstanceID(Object* object);
    void CacheClassID();
    static void InsertInstanceIDNoLock(Object* object);
    static void InsertInstanceID(Object* object);
    static void CacheClassIDAndInsertNoLock(Object* object);
    static void SkipReservedInstanceIDs();
    // Only for objects not yet entered in the map (a loading thread's).
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    static Object* Produce(int classID, int32_t instanceID, MemLabelIdentifier label, ObjectCreationMode mode);

    // The map alone: no lock, nothing loaded (main thread).
    static Object* IDToPointer(int32_t instanceID);
    static Object* IDToPointerForThread(int32_t instanceID, int flags);
    static bool IsObjectAvailable(int32_t instanceID);
    // The number of objects in the instance-ID map.
    static size_t GetLoadedObjectCount();
    static void ZeroLoadedInstanceIDs(int32_t* instanceIDs, int count);

    static int FindAllDerivedObjects(int classID, ObjectPointerList* output, bool sort);
    static int FindAllDerivedObjectIDs(int classID, InstanceIDList* output, bool sort);
    static int FindAllDerivedObjectsArray(int classID, DynamicArray<Object*>& output, bool sort);

    static void DestroyByInstanceID(int32_t instanceID);
    static void DestroyUnderLock(Object* object);
    static void PrepareForDestroy(Object* object);
    static void DeleteAfterPrepare(Object* object);

private:
    void ReleaseEvents();

    int32_t m_InstanceID = 0;
    uint32_t m_Bits = 0;
    ObjectEventNode* m_EventIndex = nullptr;
    uint32_t m_ScriptingGCHandle = 0;
    ScriptingObject* m_ScriptingObject = nullptr;
};

// The object if its class derives from T, else null. The class ID alone
// would pass an object of another type registered under T's ID (a
// placeholder), so the object's own type decides too.
template <class T>
T* DynamicObjectCast(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // An object of exactly T, the common case, is settled by its type's
    // address alone: no class table, no name comparison, no walk of the bases.
    if (&typeid(*object) == &typeid(T))
        return static_cast<T*>(object);
    if (!object->IsDerivedFrom<T>())
        return nullptr;
    return dynamic_cast<T*>(object);
}

// The object creation lock guards the instance-ID map and every destruction.
void LockObjectCreation();
void UnlockObjectCreation();

// The main-thread dereference: 0 gives null, then the map, then a load
// through the persistent manager.
Object* InstanceIDToObject(int32_t instanceID);
// Loading thread: visits the object of the ID while no other thread can
// destroy it (PersistentManagerInterface::VisitForThread); without a
// persistent manager only the map is searched. False when there is none.
bool VisitObjectForThread(int32_t instanceID, bool produce, ThreadedVisit visit, void* user);
// Null for 0 and run-time (negative) IDs.
Object* ReadObjectFromPersistentManager(int32_t instanceID);

// True while a load still reads the member: the target's destruction is
// then carried out by destroy(target, delay) once the load has handed the
// member over, and the caller touches neither meanwhile. Main thread.
bool DeferDestroyWhileRead(Object& member, int32_t targetID, DeferredDestroy destroy, float delay);
// A completed object the load has not handed over leaves it. Callers do not
// hold the object creation lock.
void ReleaseFromLoadBeforeDestroy(Object& object);
void DestroySingleObject(Object* object);

void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();
