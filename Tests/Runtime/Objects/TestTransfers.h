// Small transfer kinds over the engine's serialize traits: a streamed writer
// and reader over plain byte vectors, a reader that hands arrays over in place
// from a resource image, a type-tree recorder that prints one line per field
// and a reference remapper; for checking the object model's Transfer
// templates field by field.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Objects/MathSerializeTraits.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Support/DynamicArray.h"

class TestWriteTransfer
{
public:
    static constexpr bool kIsReading = false;
    explicit TestWriteTransfer(uint32_t flags = 0) : m_Flags(flags) {}
    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&data);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
    }
    template <class Array>
    void TransferSTLStyleArray(Array& data, TransferMetaFlags = kNoTransferMetaFlags)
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
    void Transfer(T& data, const char*, TransferMetaFlags = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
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
    void TransferSTLStyleArray(Array& data, TransferMetaFlags = kNoTransferMetaFlags)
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
        instanceID = (m_Flags & kTransferFileReferences) != 0 ? LocalIdentifierToInstanceID(fileID, pathID) : fileID;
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
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        Open(name, SerializeTraits<T>::GetTypeString(), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        m_Open.pop_back();
    }
    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class Array>
    void TransferSTLStyleArray(Array&, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        Open("Array", "Array", metaFlags);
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
        Transfer(fileID, "m_FileID", kMetaHidden);
        Transfer(pathID, "m_PathID", kMetaHidden);
    }
    void Align() { lines.back() += " align"; }
    void SetVersion(int16_t version) { lines[m_Open.back()] += " v" + std::to_string(version); }

    std::vector<std::string> lines;

private:
    void Open(const char* name, const char* type, TransferMetaFlags metaFlags)
    {
        char flags[16];
        snprintf(flags, sizeof(flags), "%#x", MetaFlagBits(metaFlags));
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
    void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        m_MetaFlags.push_back(MetaFlagBits(metaFlags) | (m_MetaFlags.empty() ? 0 : m_MetaFlags.back()));
        SerializeTraits<T>::Transfer(data, *this);
        m_MetaFlags.pop_back();
    }
    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class Array>
    void TransferSTLStyleArray(Array& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        for (auto& element : data)
            Transfer(element, "data");
    }
    void TransferPPtr(int32_t& instanceID)
    {
        instanceID = m_Functor(instanceID, m_MetaFlags.empty() ? 0 : m_MetaFlags.back());
    }
    void Align() {}
    void SetVersion(int16_t) {}

private:
    Functor m_Functor;
    uint32_t m_Flags;
    std::vector<uint32_t> m_MetaFlags;
};
