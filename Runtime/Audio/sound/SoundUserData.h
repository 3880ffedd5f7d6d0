// The record every sound instance and channel puts into its kit object's
// user data, and the weak pointers sound handles and channels are made of.
// A record is trusted only when its type tag is the expected type's: the
// CRC-32 (zlib's) of the type's signature string.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/ThreadSharedObject.h"

struct SoundUserData
{
    uint32_t typeTag = 0;
    void* owner = nullptr;
    const char* typeName = nullptr;
};

namespace SoundUserDataGeneric
{
// "static const char *SoundUserDataGeneric::GetUserDataString() [T = ...]".
template <class T> const char* GetUserDataString();
// The CRC-32 of the string, computed once.
template <class T> uint32_t GetTypeTag()
{
    static const uint32_t tag = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(GetUserDataString<T>()),
                                                            static_cast<uInt>(std::strlen(GetUserDataString<T>()))));
    return tag;
}
// The record naming owner as a T.
template <class T> SoundUserData Make(T* owner)
{
    return SoundUserData{GetTypeTag<T>(), owner, GetUserDataString<T>()};
}
// The owner when the record is a T's, else null.
template <class T> T* OwnerOf(const void* userData)
{
    const auto* record = static_cast<const SoundUserData*>(userData);
    if (record == nullptr || record->typeTag != GetTypeTag<T>())
        return nullptr;
    return static_cast<T*>(record->owner);
}
}  // namespace SoundUserDataGeneric

// A weak pointer to a T that owns one SharedData: the count starts at the
// target's own reference; the target clears the pointer when it goes.
template <class T> class WeakPtr
{
public:
    class SharedData : public WeakPtrSharedData
    {
    public:
        explicit SharedData(T* target) : WeakPtrSharedData(kMemAudioId) { SetTarget(target); }
        void* GetTarget() const override { return m_Target; }
        T* Target() const { return static_cast<T*>(m_Target); }
    };

    WeakPtr() = default;
    explicit WeakPtr(SharedData* data) : m_Data(data)
    {
        if (m_Data != nullptr)
            m_Data->AddRef();
    }
    WeakPtr(const WeakPtr& other) : WeakPtr(other.m_Data) {}
    WeakPtr& operator=(const WeakPtr& other)
    {
        Reset(other.m_Data);
        return *this;
    }
    ~WeakPtr()
    {
        if (m_Data != nullptr)
            m_Data->Release();
    }

    T* Get() const { return m_Data != nullptr ? m_Data->Target() : nullptr; }
    SharedData* Data() const { return m_Data; }
    // Points at data (adding its reference first, so a self-assignment is safe).
    void Reset(SharedData* data)
    {
        if (data != nullptr)
            data->AddRef();
        if (m_Data != nullptr)
            m_Data->Release();
        m_Data = data;
    }

private:
    SharedData* m_Data = nullptr;
};

template <class T> typename WeakPtr<T>::SharedData* NewWeakSharedData(T* target)
{
    return LabelNewObject<typename WeakPtr<T>::SharedData>(kMemAudioId, target);
}
