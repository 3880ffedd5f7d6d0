// Kinds by the stored type names and the tree's shape.
#include "Tools/DataBuilder/StoredFieldKinds.h"

#include <cstring>
#include <string_view>

#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// The node holding a container's count and elements: the node itself, or
// a composite's only child.
TypeTreeIterator ArrayNode(const TypeTreeIterator& node)
{
    // A node that is itself an array is its own holder, so both "field > Array" and a bare "Array"
    // node work.
    if (node.GetNode().m_IsArray)
        return node;
    const TypeTreeIterator child = node.Children();
    // The child must be an array with no sibling; a struct that has an array among other fields
    // stays a composite.
    if (!child.IsNull() && child.GetNode().m_IsArray && child.Next().IsNull())
        return child;
    return TypeTreeIterator();
}
}  // namespace

StoredFieldKind ClassifyStoredField(const TypeTreeIterator& node)
{
    // The names are tested before the shape, since a string or reference with children would
    // otherwise come out as a sequence or a composite.
    if (std::strcmp(node.Type(), "string") == 0)
        return StoredFieldKind::kString;
    if (std::strncmp(node.Type(), "PPtr<", 5) == 0)
        return StoredFieldKind::kReference;
    if (!ArrayNode(node).IsNull())
        return StoredFieldKind::kSequence;
    return node.Children().IsNull() ? StoredFieldKind::kBasic : StoredFieldKind::kComposite;
}

TypeTreeIterator SequenceElement(const TypeTreeIterator& node)
{
    // An array node's children are the count and then the element, so the element is the count's
    // next sibling.
    const TypeTreeIterator size = ArrayNode(node).Children();
    return size.IsNull() ? TypeTreeIterator() : size.Next();
}

bool IsByteElement(const TypeTreeIterator& element)
{
    if (element.IsNull() || ClassifyStoredField(element) != StoredFieldKind::kBasic)
        return false;
    const std::string_view type = element.Type();
    return type == "char" || type == "UInt8" || type == "SInt8";
}

bool IsAlignedAfter(const TypeTreeNode& node) { return HasMetaFlag(node.m_MetaFlag, kMetaAlignAfter); }
