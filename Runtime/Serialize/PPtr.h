// PPtr<T>: a persistent reference to an engine object, held as its instance
// ID (0 for none). Stored as int32 m_FileID then int64 m_PathID (12 bytes,
// no padding); in type trees as "PPtr<" + T's type name + ">".
#pragma once

#include <cstdint>
#include <cstdio>

#include "Runtime/Serialize/SerializeTraitsBase.h"

// "PPtr<" + T's type name + ">", built once per T: the stored type name of
// every kind of reference to a T.
template <class T>
const char* PPtrTypeString()
{
    struct TypeName
    {
        char text[128];
        TypeName() { snprintf(text, sizeof(text), "PPtr<%s>", T::GetTypeString()); }
    };
    static const TypeName name;
    return name.text;
}

template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString() { return PPtrTypeString<T>(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_InstanceID);
    }

private:
    int32_t m_InstanceID = 0;
};

template <class T>
struct SerializeTraits<PPtr<T>>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 12;
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

    template <class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};
