// How a class describes its serialized form once for every transfer kind.
// Class headers include only this light header.
//
// One member template serves all six kinds (binary write, binary read,
// byte-swapped read, type-tree generation, converting read, reference
// remap):
//
//     class Transform : public Component
//     {
//         DECLARE_SERIALIZE(Transform)   // GetTypeString() and the Transfer template
//     };
//
//     template <class TransferFunction>
//     void Transform::Transfer(TransferFunction& transfer)
//     {
//         Super::Transfer(transfer);                  // base class first
//         transfer.SetVersion(2);                     // only when the version is not 1
//         TRANSFER_WITH_FLAGS(m_LocalRotation, kMetaScriptVisible);
//         if (!(transfer.GetFlags() & kTransferCloning))
//             TRANSFER_WITH_FLAGS(m_Children, kMetaFollowedHierarchyReference);
//     }
//
// Each kind is a class with the same field operations; the template is
// instantiated once per kind (an object's six transfer virtuals each call it
// with theirs), so dispatch is static and no virtual call happens per field.
//
// - transfer.Transfer(field, "name", metaFlags) moves any field; the field's
//   type picks the operation through SerializeTraits<T> (basic values,
//   strings, std::vector, DynamicArray, std::map, std::set, std::pair, PPtr,
//   Hash128, and classes with their own Transfer and GetTypeString).
//   TRANSFER(m_Field) passes the member's name and no meta flags;
//   TRANSFER_AS(m_Field, "storedName") gives the stored name where it
//   differs from the member's, so members keep the house naming.
// - Meta flags are the field's hints for the other kinds: stored in type-tree
//   nodes and inherited by child fields, pushed by the reference remap.
//   They are a TransferMetaFlags value built from the named flags; a bare
//   number does not compile.
// - Alignment is explicit: transfer.Align() pads to 4 bytes. A string aligns
//   itself; class code aligns after containers of one-byte elements and after
//   runs of one- and two-byte fields.
// - The object itself is the root field: transfer.Transfer(*this, "Base").
// - transfer.TransferTypeless(&count, "name", metaFlags) then
//   transfer.TransferTypelessData(count, data) move raw byte blocks; a reader
//   sizes the destination between the two calls.
// - Every kind answers transfer.IsVersionOlderThan(n): true only when the
//   converting read meets data stored by a class version before n, so an
//   upgrade of an old layout is a plain `if` in the class's transfer:
//       if (transfer.IsVersionOlderThan(4))
//           m_IsActive = true;
// - Rare kind-specific code tests TransferFunction::kIsReading with
//   `if constexpr`.
#pragma once

#include "Runtime/Serialize/TransferFlags.h"

#define DECLARE_SERIALIZE(Name)                                                                                      \
    static const char* GetTypeString() { return #Name; }                                                             \
    template <class TransferFunction>                                                                                \
    void Transfer(TransferFunction& transfer);

#define TRANSFER(field) transfer.Transfer(field, #field)
#define TRANSFER_WITH_FLAGS(field, metaFlags) transfer.Transfer(field, #field, metaFlags)
#define TRANSFER_AS(field, storedName) transfer.Transfer(field, storedName)
