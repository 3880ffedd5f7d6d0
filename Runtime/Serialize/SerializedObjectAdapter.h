// SerializedObjectAdapter: reads a value of any class with its own Transfer
// template and GetTypeString out of a serialized file, as the object of the
// given class ID. Persistence and hide flags are kept in the adapter.
#pragma once

#include <type_traits>

#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializedObjectTarget.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class T>
class SerializedObjectAdapter : public SerializedObjectTarget
{
public:
    SerializedObjectAdapter(T& object, int classID) : m_Object(object), m_ClassID(classID) {}

    int GetClassID() const override { return m_ClassID; }
    const char* GetClassName() const override { return T::GetTypeString(); }
    // Copied from defaults made once, so that containers keep their storage
    // for the converting read that follows.
    void Reset() override
    {
        if constexpr (kKeepsDefaults)
            m_Object = m_Defaults;
        else
            m_Object = T();
    }
    void SetIsPersistent(bool persistent) override { m_IsPersistent = persistent; }
    void SetHideFlags(uint32_t flags) override { m_HideFlags = flags; }
    void GenerateTypeTree(TypeTree& tree, uint32_t flags) override { ::GenerateTypeTree(m_Object, tree, flags); }

    void TransferRead(BinaryReadTransfer& transfer, bool persistent) override
    {
        m_IsPersistent = persistent;
        Read(transfer);
    }
    void TransferSwappedRead(SwappedBinaryReadTransfer& transfer, bool persistent) override
    {
        m_IsPersistent = persistent;
        Read(transfer);
    }
    void TransferConvertingRead(ConvertingReadTransfer& transfer) override { Read(transfer); }

    bool IsPersistent() const { return m_IsPersistent; }
    uint32_t GetHideFlags() const { return m_HideFlags; }
    // The flags of the last read, as the file chose them.
    uint32_t GetLastTransferFlags() const { return m_LastTransferFlags; }

private:
    template <class TransferFunction>
    void Read(TransferFunction& transfer)
    {
        m_LastTransferFlags = transfer.GetFlags();
        if constexpr (requires { transfer.TransferObject(m_Object); })
            transfer.TransferObject(m_Object);
        else
            transfer.Transfer(m_Object, "Base");
    }

    static constexpr bool kKeepsDefaults = std::is_copy_assignable_v<T>;
    struct NoDefaults
    {
    };

    T& m_Object;
    [[no_unique_address]] const std::conditional_t<kKeepsDefaults, T, NoDefaults> m_Defaults{};
    int m_ClassID;
    bool m_IsPersistent = false;
    uint32_t m_HideFlags = 0;
    uint32_t m_LastTransferFlags = 0;
};
