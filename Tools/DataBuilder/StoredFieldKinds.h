// How a type-tree node appears in content text, shared by the encoder and
// the dump so the two forms cannot differ.
#pragma once

#include <cstddef>

#include "Runtime/Serialize/TypeTree.h"

enum class StoredFieldKind
{
    kBasic,      // a number or a truth value
    kString,     // a text scalar
    kReference,  // null, {id: n} or {file: name, id: n}
    kSequence,   // a container: a sequence of its elements
    kComposite,  // a map of the node's children by name
};

StoredFieldKind ClassifyStoredField(const TypeTreeIterator& node);
// The element node of a sequence field.
TypeTreeIterator SequenceElement(const TypeTreeIterator& node);
// Elements of one byte ("char", "UInt8", "SInt8"): their sequences may be
// written as one binary scalar, so a font file is one text, not a line per byte.
bool IsByteElement(const TypeTreeIterator& element);
bool IsAlignedAfter(const TypeTreeNode& node);
// What a field aligned after it is padded to, in bytes.
inline constexpr size_t kStoredAlignment = 4;
