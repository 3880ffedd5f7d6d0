// DirectReference<T>: a reference held as a pointer in memory (the hierarchy
// links), serialized like an instance-ID reference: the referenced object's
// instance ID goes through the transfer's reference operation, and a read or
// remapped ID is resolved back to an object of class T.
#pragma once

#include <cstdint>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFlags.h"

// The object of the ID when its class derives from the class ID; null, with a
// logged error for an object of another class, otherwise.
Object* ResolveReferencedObject(int32_t instanceID, uint32_t transferFlags, int classID);
// The error of a read reference that names an object of another class than
// its field's; the caller clears the reference.
void LogReferenceOfAnotherClass(const char* expectedClass, int32_t instanceID, const char* objectClass);

template <class T>
class DirectReference
{
public:
    DirectReference() = default;
    DirectReference(T* object) : m_Object(object) {}
    DirectReference& operator=(T* object)
    {
        m_Object = object;
        return *this;
    }

    operator T*() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T* Get() const { return m_Object; }

    static const char* GetTypeString() { return PPtrTypeString<T>(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = m_Object != nullptr ? m_Object->GetInstanceID() : 0;
        const int32_t previous = instanceID;
        transfer.TransferPPtr(instanceID);
        if (instanceID != previous)
            m_Object = static_cast<T*>(ResolveReferencedObject(instanceID, transfer.GetFlags(), T::kClassID));
    }

private:
    T* m_Object = nullptr;
};
