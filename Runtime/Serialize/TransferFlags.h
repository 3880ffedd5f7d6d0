// The two flag words of serialization: the transfer's instruction flags
// (one per transfer object, handed to class code) and the per-field meta
// flags (stored in type-tree nodes and inherited by child fields).
#pragma once

#include <cstdint>

enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // References travel as (file ID, path ID) of the file being read or written.
    kTransferFileReferences = 0x1,
    kTransferSkipUnindexedFields = 0x20,
    kTransferSwapByteOrder = 0x200,
    // Hierarchy references are left out: the object is being cloned.
    kTransferCloning = 0x4000,
    kTransferUnusedAssetScan = 0x2000000,
};

// References of an object read off the main thread resolve thread-safely.
constexpr uint32_t kTransferThreadSafeReferences = 0x800000;

// A field's meta flags. A type of its own, so that a call site names the
// flags it passes and a bare number does not compile.
enum class TransferMetaFlags : uint32_t
{
    kNoTransferMetaFlags = 0,
    // Detail nodes of a composite: a string's array, a reference's parts.
    kMetaHidden = 0x1,
    // Stored and loaded only; nothing edits the field.
    kMetaNotEditable = 0x10,
    // A reference the dependency collector follows to what it keeps alive.
    kMetaFollowedReference = 0x40,
    // An integer field that holds a truth value.
    kMetaBoolean = 0x100,
    // A field that scripts see: script fields, and the engine fields that
    // scripts reach as properties.
    kMetaScriptVisible = 0x800,
    kMetaUnindexed = 0x1000,
    // Set by the type-tree pass's Align.
    kMetaAlignAfter = 0x4000,
    kMetaAnyChildAligns = 0x8000,
    // A link of the object hierarchy: game object and components, parent and children.
    kMetaHierarchyReference = 0x10000,
    // The node of a compound math value ("Quaternionf", "Vector3f", ...).
    kMetaCompoundMathType = 0x200000,
    // The bits of a mask, shown one by one rather than as a number.
    kMetaBitMask = 0x400000,
    // A field that animation clips may not drive.
    kMetaNotAnimatable = 0x800000,
    // A text field that may hold raw bytes rather than characters.
    kMetaTextHoldsBytes = 0x4000000,
};

using enum TransferMetaFlags;

constexpr TransferMetaFlags operator|(TransferMetaFlags a, TransferMetaFlags b)
{
    return static_cast<TransferMetaFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr TransferMetaFlags operator&(TransferMetaFlags a, TransferMetaFlags b)
{
    return static_cast<TransferMetaFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

constexpr TransferMetaFlags& operator|=(TransferMetaFlags& a, TransferMetaFlags b) { return a = a | b; }

// The bits as stored in a type-tree node or handed to a remap functor.
constexpr uint32_t MetaFlagBits(TransferMetaFlags flags) { return static_cast<uint32_t>(flags); }

constexpr bool HasMetaFlag(uint32_t storedBits, TransferMetaFlags flag) { return (storedBits & MetaFlagBits(flag)) != 0; }
constexpr bool HasMetaFlag(TransferMetaFlags flags, TransferMetaFlags flag)
{
    return HasMetaFlag(MetaFlagBits(flags), flag);
}

// The hierarchy links the dependency collector follows (a game object's
// components, a component's game object, a transform's children) and the
// one it does not (a transform's parent).
constexpr TransferMetaFlags kMetaFollowedHierarchyReference =
    kMetaHierarchyReference | kMetaFollowedReference | kMetaHidden;
constexpr TransferMetaFlags kMetaParentReference = kMetaHierarchyReference | kMetaHidden;
