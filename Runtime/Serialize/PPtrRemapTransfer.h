// PPtrRemapTransfer: the transfer kind that visits references only. Each
// reference's instance ID goes to a GenerateIDFunctor together with the meta
// flags in force at that field; with write-back on, the functor's answer
// replaces the reference.
#pragma once
#include <cstdint>
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Memory/DynamicArray.h"

class GenerateIDFunctor
{
public:
    virtual int32_t MapInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) = 0;

protected:
    // Protected and not virtual: a functor cannot be deleted through this interface, and the
    // transfer does not own it.
    ~GenerateIDFunctor() = default;
};

class PPtrRemapTransfer : public TransferAllocatorSlot
{
public:
    // Stays false even with write-back, so code that types compile only for reading, such as the
    // conversion in ColorRGBA32::Transfer, is left out.
    static constexpr bool kIsReading = false;

    PPtrRemapTransfer(uint32_t flags, bool writeBack);
    PPtrRemapTransfer(const PPtrRemapTransfer&) = delete;
    PPtrRemapTransfer& operator=(const PPtrRemapTransfer&) = delete;

    // Must be called before the first reference is visited, since TransferPPtr calls the functor
    // unconditionally.
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsWritingBack() const { return m_WriteBack; }
    TransferMetaFlags GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }
    // Only the initial entry is left when every push was paired.
    size_t GetMetaFlagDepth() const { return m_MetaFlags.size(); }

    // Flags accumulate: pushing 1 and then 4 puts 5 in force, and the pop brings back 1.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();

    // Structures push their meta flags around the visit of their members.
    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        // A basic value cannot contain a reference, so its visit compiles to nothing.
        if constexpr (!SerializeTraits<T>::kIsBasicType)
        {
            const bool pushes = metaFlags != kNoTransferMetaFlags;
            if (pushes)
                PushMetaFlag(metaFlags);
            // A reference field comes through here as well, so its own flags are in force when
            // TransferPPtr runs.
            SerializeTraits<T>::Transfer(data, *this);
            if (pushes)
                PopMetaFlag();
        }
    }

    template <class T>
    void TransferBasicData(T&)
    {
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        using Element = typename ContainerElement<Container>::Type;
        // Elements see the flags already in force; the flags argument is not used.
        if constexpr (!SerializeTraits<Element>::kIsBasicType)
        {
            for (Element& element : data)
                SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        using Stored = typename Container::value_type;
        // The traits take a mutable reference, while the loop yields const ones; the cast bridges
        // the two.
        for (const Stored& element : data)
            SerializeTraits<Stored>::Transfer(const_cast<Stored&>(element), *this);
    }

    void TransferPPtr(int32_t& instanceID)
    {
        // The functor is asked for null references (0) too, and without write-back, where the call
        // serves only to report the reference.
        const int32_t mapped = m_Functor->MapInstanceID(instanceID, m_CurrentMetaFlags);
        if (m_WriteBack)
            instanceID = mapped;
    }

    // Raw data is skipped whole, as it names no references to visit.
    void TransferTypeless(int32_t*, const char*, TransferMetaFlags = kNoTransferMetaFlags) {}
    void TransferTypelessData(int32_t, void*) {}
    void Align() {}
    void SetVersion(int16_t) {}
    // Objects are visited in their present form, so branches that upgrade old versions are not
    // taken.
    bool IsVersionOlderThan(int16_t) const { return false; }

private:
    uint32_t m_Flags;
    GenerateIDFunctor* m_Functor = nullptr;
    // Each entry holds the combined flags of its level, so a pop only has to read the new last
    // entry.
    DynamicArray<TransferMetaFlags> m_MetaFlags;
    TransferMetaFlags m_CurrentMetaFlags = kNoTransferMetaFlags;
    bool m_WriteBack;
};
