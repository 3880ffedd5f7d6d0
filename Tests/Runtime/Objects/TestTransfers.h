// Small transfer kinds shaped like the engine's (a streamed writer and reader,
// a type-tree recorder and a reference remapper), to run the object model's
// Transfer templates in tests: one Transfer(field, name, metaFlags) entry,
// TransferPPtr for references, Align and SetVersion.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Support/DynamicArray.h"

namespace transfer_detail
{
template <class T>
struct IsArray : std::false_type
{
};
template <class T, size_t A>
struct IsArray<DynamicArray<T, A>> : std::true_type
{
};
template <class C, class Tr, class A>
struct IsArray<std::basic_string<C, Tr, A>> : std::true_type
{
};
template <class T>
constexpr bool kIsString = false;
template <class C, class Tr, class A>
constexpr bool kIsString<std::basic_string<C, Tr, A>> = true;

// Walks a value the way the engine's serialize traits do.
template <class Kind, class T>
void Walk(Kind& kind, T& data)
{
    if constexpr (std::is_arithmetic_v<T>)
        kind.TransferBasicData(data);
    else if constexpr (std::is_same_v<T, Quaternionf>)
    {
        kind.Transfer(data.x, "x");
        kind.Transfer(data.y, "y");
        kind.Transfer(data.z, "z");
        kind.Transfer(data.w, "w");
    }
    else if constexpr (std::is_same_v<T, Vector3f>)
    {
        kind.Transfer(data.x, "x");
        kind.Transfer(data.y, "y");
        kind.Transfer(data.z, "z");
    }
    else if constexpr (IsArray<T>::value)
    {
        kind.TransferArray(data);
        if constexpr (kIsString<T>)
            kind.Align();
    }
    else
        data.Transfer(kind);
}

template <class T>
const char* TypeName()
{
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, char>) return "char";
    else if constexpr (std::is_same_v<T, uint8_t>) return "UInt8";
    else if constexpr (std::is_same_v<T, uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<T, int32_t>) return "int";
    else if constexpr (std::is_same_v<T, uint32_t>) return "unsigned int";
    else if constexpr (std::is_same_v<T, int64_t>) return "SInt64";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, Quaternionf>) return "Quaternionf";
    else if constexpr (std::is_same_v<T, Vector3f>) return "Vector3f";
    else if constexpr (kIsString<T>) return "string";
    else if constexpr (IsArray<T>::value) return "vector";
    else return T::GetTypeString();
}
} // namespace transfer_detail

class TestWriteTransfer
{
public:
    static constexpr bool kIsReading = false;
    explicit TestWriteTransfer(uint32_t flags = 0) : m_Flags(flags) {}
    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        transfer_detail::Walk(*this, data);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&data);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
    }
    template <class Array>
    void TransferArray(Array& data)
    {
        int32_t count = static_cast<int32_t>(data.size());
        TransferBasicData(count);
        for (auto& element : data)
            Transfer(element, "data");
    }
    void TransferPPtr(int32_t& instanceID)
    {
        int64_t pathID = 0;
        TransferBasicData(instanceID);
        TransferBasicData(pathID);
    }
    void Align()
    {
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
    }
    void SetVersion(int16_t) {}

    std::vector<uint8_t> bytes_;

private:
    uint32_t m_Flags;
};

class TestReadTransfer
{
public:
    static constexpr bool kIsReading = true;
    TestReadTransfer(std::vector<uint8_t> bytes, uint32_t flags = 0, MemLabelIdentifier label = kMemBaseObjectId)
        : m_Bytes(std::move(bytes)), m_Flags(flags), m_Label(label)
    {
    }
    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        transfer_detail::Walk(*this, data);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        if (m_Position + sizeof(T) > m_Bytes.size())
        {
            corrupted = true;
            data = T();
            return;
        }
        std::memcpy(&data, m_Bytes.data() + m_Position, sizeof(T));
        m_Position += sizeof(T);
    }
    template <class Array>
    void TransferArray(Array& data)
    {
        int32_t count = 0;
        TransferBasicData(count);
        if (count < 0 || static_cast<size_t>(count) > m_Bytes.size())
        {
            corrupted = true;
            return;
        }
        if constexpr (requires { data.set_memory_label(m_Label); })
        {
            if (data.capacity() == 0)
                data.set_memory_label(m_Label);
            data.resize_initialized(static_cast<size_t>(count));
        }
        else
            data.resize(static_cast<size_t>(count));
        for (auto& element : data)
            Transfer(element, "data");
    }
    void TransferPPtr(int32_t& instanceID)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        TransferBasicData(fileID);
        TransferBasicData(pathID);
        PersistentManagerInterface* manager = GetPersistentManagerInterface();
        if ((m_Flags & 1) == 0)
            instanceID = fileID;
        else
            instanceID = manager != nullptr && pathID != 0 ? manager->LocalIdentifierToInstanceID(fileID, pathID) : 0;
    }
    void Align() { m_Position = (m_Position + 3) & ~size_t(3); }
    void SetVersion(int16_t) {}

    bool AtEnd() const { return m_Position == m_Bytes.size(); }
    bool corrupted = false;

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    uint32_t m_Flags;
    MemLabelIdentifier m_Label;
};

// A reader with a resource image: while armed, the next array read takes a
// count and an offset from the stream instead of the elements.
class TestInPlaceReadTransfer : public TestReadTransfer
{
public:
    using TestReadTransfer::TestReadTransfer;
    void ArmArrayInPlace(std::vector<uint8_t> image)
    {
        m_Image = std::move(image);
        m_Armed = true;
    }
    bool ConsumeArrayInPlace(int32_t& count, int32_t& offset)
    {
        if (!m_Armed)
            return false;
        m_Armed = false;
        TransferBasicData(count);
        TransferBasicData(offset);
        return true;
    }
    bool GetResourceImage(const uint8_t*& data, size_t& size)
    {
        data = m_Image.data();
        size = m_Image.size();
        return !m_Image.empty();
    }
    void MarkCorrupted() { corrupted = true; }

private:
    std::vector<uint8_t> m_Image;
    bool m_Armed = false;
};

// Records each field as "depth name type metaFlags" lines.
class TestTypeTreeTransfer
{
public:
    static constexpr bool kIsReading = false;
    explicit TestTypeTreeTransfer(uint32_t flags = 0) : m_Flags(flags) {}
    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        Open(name, transfer_detail::TypeName<T>(), metaFlags);
        transfer_detail::Walk(*this, data);
        m_Open.pop_back();
    }
    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class Array>
    void TransferArray(Array&)
    {
        Open("Array", "Array", 0);
        int32_t size = 0;
        Transfer(size, "size");
        typename Array::value_type element{};
        Transfer(element, "data");
        m_Open.pop_back();
    }
    void TransferPPtr(int32_t&)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        Transfer(fileID, "m_FileID", 1);
        Transfer(pathID, "m_PathID", 1);
    }
    void Align() { lines.back() += " align"; }
    void SetVersion(int16_t version) { lines[m_Open.back()] += " v" + std::to_string(version); }

    std::vector<std::string> lines;

private:
    void Open(const char* name, const char* type, uint32_t metaFlags)
    {
        char flags[16];
        snprintf(flags, sizeof(flags), "%#x", metaFlags);
        lines.push_back(std::string(m_Open.size(), ' ') + name + " " + type + " " + flags);
        m_Open.push_back(lines.size() - 1);
    }

    uint32_t m_Flags;
    std::vector<size_t> m_Open;
};

// Calls the functor with (instance ID, current meta flags) for every
// reference and stores the result back.
class TestRemapTransfer
{
public:
    static constexpr bool kIsReading = false;
    using Functor = std::function<int32_t(int32_t instanceID, uint32_t metaFlags)>;
    TestRemapTransfer(Functor functor, uint32_t flags = 0) : m_Functor(std::move(functor)), m_Flags(flags) {}
    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t metaFlags = 0)
    {
        m_MetaFlags.push_back(metaFlags | (m_MetaFlags.empty() ? 0 : m_MetaFlags.back()));
        transfer_detail::Walk(*this, data);
        m_MetaFlags.pop_back();
    }
    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class Array>
    void TransferArray(Array& data)
    {
        for (auto& element : data)
            Transfer(element, "data");
    }
    void TransferPPtr(int32_t& instanceID) { instanceID = m_Functor(instanceID, m_MetaFlags.empty() ? 0 : m_MetaFlags.back()); }
    void Align() {}
    void SetVersion(int16_t) {}

private:
    Functor m_Functor;
    uint32_t m_Flags;
    std::vector<uint32_t> m_MetaFlags;
};
