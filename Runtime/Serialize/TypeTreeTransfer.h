// TypeTreeTransfer: runs a class's transfer description and records it as a
// TypeTree: one node per field in call order, nested as the calls nest, with
// type and field names, byte sizes (-1 when variable), versions, running
// indices, inherited meta flags and byte offsets into the live object.
//
// In the debug build it also follows the stream position modulo 4 and logs
// an error where a four- or eight-byte value would be stored unaligned: after
// a run of one- and two-byte fields, or after a container of one- or two-byte
// elements, with no Align in between.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TypeTree.h"

class TypeTreeTransfer : public TransferAllocatorSlot
{
public:
    static constexpr bool kIsReading = false;

    // Offsets are recorded for fields inside [object, object + objectSize),
    // or, with bit 31 set, inside the script instance's managed object.
    TypeTreeTransfer(TypeTree& tree, uint32_t flags, const void* object, size_t objectSize,
                     const void* managedObject = nullptr, size_t managedObjectSize = 0);

    uint32_t GetFlags() const { return m_Flags; }

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags | kTypeTreeNodeMetaFlags<T>);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    template <class T>
    void TransferBasicData(T&)
    {
        SetByteSize(sizeof(T));
        NoteStoredValue(sizeof(T));
    }

    // The element node describes one temporary element, so it gets no offsets.
    template <class Container>
    void TransferSTLStyleArray(Container&, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        using Element = typename ContainerElement<Container>::Type;
        int32_t size = 0;
        BeginArray("Array", "Array", &size, metaFlags);
        // Value-initialised, not list-initialised: an element holding a container
        // with an explicit default constructor cannot be copy-list-initialised.
        Element element = Element();
        Transfer(element, "data");
        EndArray();
    }

    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags metaFlags = kNoTransferMetaFlags)
    {
        TransferSTLStyleArray(data, metaFlags);
    }

    void TransferPPtr(int32_t& instanceID);
    void TransferTypeless(int32_t* count, const char* name, TransferMetaFlags metaFlags = kNoTransferMetaFlags);
    void TransferTypelessData(int32_t, void*) {}

    void BeginField(const char* name, const char* type, const void* data, TransferMetaFlags metaFlags);
    void EndField();
    void BeginArray(const char* name, const char* type, const void* size, TransferMetaFlags metaFlags);
    void EndArray();
    void SetVersion(int16_t version);
    // A generated tree describes the current layout.
    bool IsVersionOlderThan(int16_t) const { return false; }
    void SetByteSize(int32_t size);
    // Marks the last child present as followed by alignment.
    void Align();

private:
    // The stream position modulo 4 is unknown after a container whose
    // elements leave it somewhere else.
    static constexpr int kUnknownAlignment = -1;
    static constexpr int kMaxTrackedArrays = 16;

    TypeTreeNode& Current() { return m_Tree.GetNode(m_Current.GetIndex()); }
    void NoteStoredValue(size_t size);

    uint32_t m_Flags;
    TypeTree& m_Tree;
    TypeTreeIterator m_Current;
    const void* m_Object;
    size_t m_ObjectSize;
    const void* m_ManagedObject;
    size_t m_ManagedObjectSize;
    int32_t m_NextIndex = 0;
    int m_Alignment = 0;
    // The alignment at the start of each open array's element.
    int m_ElementStartAlignment[kMaxTrackedArrays];
    int m_OpenArrays = 0;
};

// Replaces the tree by the description of a value whose class declares its
// own Transfer and type name, rooted at "Base".
template <class T>
void GenerateTypeTree(T& object, TypeTree& tree, uint32_t flags)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, flags, &object, sizeof(T));
    transfer.Transfer(object, "Base");
}
