// RuntimeStaticSlot: a lazily created global object. Units never depend on
// the order of static construction; instead the slot registers its creation
// and destruction with the start-up/shutdown registry.
#pragma once

#include <new>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"

enum RuntimeStaticMode : int
{
    kRuntimeStaticCreateNow = 0,
    kRuntimeStaticCreateAtInit = 1,
    kRuntimeStaticCreateOnFirstUse = 2,
};

constexpr int kRuntimeStaticNameSize = 32;

// Copies a name into a slot's fixed field: none counts as empty, longer
// names keep their first 31 characters.
void CopyRuntimeStaticName(char (&destination)[kRuntimeStaticNameSize], const char* name);

template <class T>
class RuntimeStaticSlot
{
public:
    constexpr RuntimeStaticSlot(MemLabelIdentifier label, int alignment = 16) : m_Label(label), m_Alignment(alignment) {}
    RuntimeStaticSlot(const RuntimeStaticSlot&) = delete;
    RuntimeStaticSlot& operator=(const RuntimeStaticSlot&) = delete;

    // In every mode the slot's destruction joins the clean-up pass; mode 1
    // also creates the object in the init pass, mode 0 creates it now and
    // mode 2 leaves creation to the first user.
    void Register(const char* areaName, const char* objectName, RuntimeStaticMode mode, int order)
    {
        CopyRuntimeStaticName(m_AreaName, areaName);
        CopyRuntimeStaticName(m_ObjectName, objectName);
        if (mode == kRuntimeStaticCreateNow)
            Create();
        RegisterStaticInitCleanup(mode == kRuntimeStaticCreateAtInit ? &InitIfMissing : nullptr, &Cleanup, order, this);
    }

    // An existing object is kept: creating again would lose it.
    void Create()
    {
        if (m_Object != nullptr)
            return;
        void* memory = LabelAlloc(sizeof(T), static_cast<size_t>(m_Alignment), m_Label);
        if (memory != nullptr)
            m_Object = new (memory) T();
    }

    void Destroy()
    {
        if (m_Object == nullptr)
            return;
        m_Object->~T();
        LabelFree(m_Object, m_Label);
        m_Object = nullptr;
    }

    // None before creation and after the clean-up pass.
    T* Get() const { return m_Object; }
    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }

private:
    static void InitIfMissing(void* slot) { static_cast<RuntimeStaticSlot*>(slot)->Create(); }
    static void Cleanup(void* slot) { static_cast<RuntimeStaticSlot*>(slot)->Destroy(); }

    T* m_Object = nullptr;
    MemLabelIdentifier m_Label;
    int m_Alignment;
    char m_AreaName[kRuntimeStaticNameSize] = {};
    char m_ObjectName[kRuntimeStaticNameSize] = {};
};

// Registers a slot from a static constructor, for units that create their
// globals in the init pass.
struct RuntimeStaticSlotRegistration
{
    template <class T>
    RuntimeStaticSlotRegistration(RuntimeStaticSlot<T>& slot, const char* areaName, const char* objectName,
                                  RuntimeStaticMode mode, int order)
    {
        slot.Register(areaName, objectName, mode, order);
    }
};
