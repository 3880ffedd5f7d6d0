// The encoding walk over the class tree.
#include "Tools/DataBuilder/FieldEncoder.h"

#include <cstring>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tools/DataBuilder/StoredFieldKinds.h"
#include "Tools/DataBuilder/StoredNames.h"
#include "Tools/DataBuilder/StoredScalars.h"
#include "Tools/DataBuilder/StrictYaml.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Encodes a YAML object into stored bytes and, alongside, a partial type tree that describes just
// the fields the text gave. EncodeObject starts at the class root; EncodePartial goes down through
// composites and may leave fields out, while values below EncodeWhole must be complete. The Write
// methods append to one shared buffer in class-tree order, with padding where the tree marks it,
// so tree and bytes have to advance together. A refused value sets a flag and the walk mostly goes
// on, so the output counts only when EncodeObject returns true.
void CopyNodeFields(const TypeTreeIterator& from, TypeTree& tree, const TypeTreeIterator& to)
{
    const TypeTreeNode& source = from.GetNode();
    TypeTreeNode& target = tree.GetNode(to.GetIndex());
    target.m_Version = source.m_Version;
    target.m_IsArray = source.m_IsArray;
    target.m_ByteSize = source.m_ByteSize;
    target.m_Index = source.m_Index;
    target.m_MetaFlag = source.m_MetaFlag;
    tree.SetType(to, from.Type());
    tree.SetName(to, from.Name());
}

// The node and everything under it, as the last child of parent.
void CopySubtree(const TypeTreeIterator& from, TypeTree& tree, const TypeTreeIterator& parent)
{
    const TypeTreeIterator copy = tree.AddChild(parent);
    CopyNodeFields(from, tree, copy);
    for (TypeTreeIterator child = from.Children(); !child.IsNull(); child = child.Next())
        CopySubtree(child, tree, TypeTreeIterator(&tree, copy.GetIndex()));
}

// A composite that lost children: its size and alignment mark follow what it holds now.
void DescribeRemainingChildren(TypeTree& tree, const TypeTreeIterator& node)
{
    int32_t size = 0;
    bool anyAligns = false;
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
    {
        const TypeTreeNode& stored = child.GetNode();
        anyAligns = anyAligns || HasMetaFlag(stored.m_MetaFlag, kMetaAlignAfter | kMetaAnyChildAligns);
        // A negative size stands for a variable one and spreads to the parent: children of 4, -1
        // and 8 give 4, then -1, then -1 again.
        size = size < 0 || stored.m_ByteSize < 0 ? -1 : size + stored.m_ByteSize;
    }
    TypeTreeNode& target = tree.GetNode(node.GetIndex());
    target.m_ByteSize = size;
    // Only this bit is worked out anew, since the child that set it may be gone; the node's other
    // marks stay as copied from the class.
    target.m_MetaFlag &= ~MetaFlagBits(kMetaAnyChildAligns);
    if (anyAligns)
        target.m_MetaFlag |= MetaFlagBits(kMetaAnyChildAligns);
}

const char* KindText(const YAML::Node& value)
{
    switch (value.Type())
    {
        case YAML::NodeType::Map:
            return "a map";
        case YAML::NodeType::Sequence:
            return "a sequence";
        case YAML::NodeType::Null:
            return "null";
        default:
            return "a scalar";
    }
}
}  // namespace

// The byte buffer is borrowed for the length of this call, and the failure flag starts afresh, so
// one encoder can serve many objects. The partial tree is reset here but bytes is not cleared.
// Keys in skipped are accepted at the top level without being fields.
bool FieldEncoder::EncodeObject(const TypeTree& classTree, const YAML::Node& object, const std::set<std::string>& skipped,
                                TypeTree& partial, DynamicArray<uint8_t>& bytes)
{
    m_Bytes = &bytes;
    m_Failed = false;
    partial.Reset();
    CopyNodeFields(classTree.Root(), partial, partial.Root());
    EncodePartial(classTree.Root(), object, partial, partial.Root(), skipped);
    m_Bytes = nullptr;
    return !m_Failed;
}

// Handles a composite whose fields may be missing, so an object's text needs to name only what it
// sets. A missing field gets neither bytes nor a node in the partial tree.
void FieldEncoder::EncodePartial(const TypeTreeIterator& classNode, const YAML::Node& value, TypeTree& partial,
                                 const TypeTreeIterator& partialNode, const std::set<std::string>& skipped)
{
    CheckKnownKeys(classNode, value, skipped);
    bool whole = true;
    // The class tree sets the order, not the text, because the stored bytes follow the tree's
    // order.
    for (TypeTreeIterator child = classNode.Children(); !child.IsNull(); child = child.Next())
    {
        const YAML::Node given = value[child.Name()];
        if (!given.IsDefined())
        {
            whole = false;
            continue;
        }
        // Only a composite given as a map may itself be partial. Any other field, including a
        // composite given something else, is written whole, where a wrong kind of value is
        // refused.
        if (ClassifyStoredField(child) == StoredFieldKind::kComposite && given.IsMap())
        {
            const TypeTreeIterator copy = partial.AddChild(partialNode);
            CopyNodeFields(child, partial, copy);
            EncodePartial(child, given, partial, TypeTreeIterator(&partial, copy.GetIndex()), {});
        }
        else
            EncodeWhole(child, given, partial, partialNode);
    }
    // Runs after the children are done, so nested composites have already had their own sizes and
    // marks worked out when they are summed here.
    if (!whole)
        DescribeRemainingChildren(partial, partialNode);
    AlignAfter(classNode.GetNode());
}

// Copies the full subtree before writing the value, because everything beneath this point is
// stored with the class's complete layout.
void FieldEncoder::EncodeWhole(const TypeTreeIterator& classNode, const YAML::Node& value, TypeTree& partial,
                               const TypeTreeIterator& partialParent)
{
    CopySubtree(classNode, partial, partialParent);
    WriteValue(classNode, value);
}

void FieldEncoder::WriteValue(const TypeTreeIterator& node, const YAML::Node& value)
{
    const StoredFieldKind kind = ClassifyStoredField(node);
    // Checked before the kinds are told apart, since a binary block is a scalar and would
    // otherwise be taken as the text of a string or basic field.
    if (value.Tag() == kBinaryTag && !(kind == StoredFieldKind::kSequence && IsByteElement(SequenceElement(node))))
    {
        Refuse(value, FormatString("'%s' is no sequence of bytes: a binary block cannot give it", node.Name()));
        return;
    }
    switch (kind)
    {
        case StoredFieldKind::kBasic:
            WriteBasic(node, value);
            break;
        case StoredFieldKind::kString:
            WriteString(node, value);
            break;
        case StoredFieldKind::kReference:
            WriteReference(node, value);
            break;
        case StoredFieldKind::kSequence:
            WriteSequence(node, value);
            break;
        case StoredFieldKind::kComposite:
            WriteComposite(node, value);
            break;
    }
}

void FieldEncoder::WriteComposite(const TypeTreeIterator& node, const YAML::Node& value)
{
    if (!value.IsMap())
    {
        Refuse(value, FormatString("'%s' is a map of its fields, not %s", node.Name(), KindText(value)));
        return;
    }
    CheckKnownKeys(node, value, {});
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
    {
        const YAML::Node given = value[child.Name()];
        // Refuses, then goes on to the next field, so several missing fields are reported
        // together.
        if (!given.IsDefined())
        {
            // Container elements share one stored layout: each gives every field.
            Refuse(value, FormatString("'%s' is missing its field '%s'", node.Name(), child.Name()));
            continue;
        }
        WriteValue(child, given);
    }
    AlignAfter(node.GetNode());
}

void FieldEncoder::WriteSequence(const TypeTreeIterator& node, const YAML::Node& value)
{
    const TypeTreeIterator element = SequenceElement(node);
    if (IsByteElement(element) && value.IsScalar() && value.Tag() == kBinaryTag)
    {
        WriteByteBlock(node, element, value);
        return;
    }
    if (!value.IsSequence())
    {
        Refuse(value, FormatString("'%s' is a sequence, not %s", node.Name(), KindText(value)));
        return;
    }
    // The element count is written in the type of the array's first child, ahead of the elements,
    // which is where ObjectDump reads it back.
    WriteInteger(element.Father().Children(), static_cast<int64_t>(value.size()));
    for (const YAML::Node& item : value)
        WriteValue(element, item);
    AlignAfterSequence(node, element);
}

// Stores the decoded bytes as one block. The count is that of the decoded bytes, not of the
// characters in the text.
void FieldEncoder::WriteByteBlock(const TypeTreeIterator& node, const TypeTreeIterator& element,
                                  const YAML::Node& value)
{
    const YAML::Binary block = value.as<YAML::Binary>();
    WriteInteger(element.Father().Children(), static_cast<int64_t>(block.size()));
    const size_t start = m_Bytes->size();
    // Grows the buffer without filling it, as the copy below overwrites the whole new range; start
    // is taken beforehand because it marks where that range begins.
    m_Bytes->resize_uninitialized(start + block.size());
    if (block.size() > 0)
        std::memcpy(m_Bytes->data() + start, block.data(), block.size());
    AlignAfterSequence(node, element);
}

// The array is padded first and then the node around it. When both are the same node, one step is
// enough.
void FieldEncoder::AlignAfterSequence(const TypeTreeIterator& node, const TypeTreeIterator& element)
{
    const TypeTreeIterator array = element.Father();
    AlignAfter(array.GetNode());
    if (!(array == node))
        AlignAfter(node.GetNode());
}

// Resolve turns the text into a file number and a path ID. When it fails, the flag is set and the
// walk still continues, so later values are checked too.
void FieldEncoder::WriteReference(const TypeTreeIterator& node, const YAML::Node& value)
{
    LocalIdentifier stored;
    if (!m_References.Resolve(value, node.Name(), node.Type(), stored))
        m_Failed = true;
    const TypeTreeIterator fileID = node.Children();
    // A node without children has no sibling to ask for, so the null iterator is passed on and the
    // single test below covers both missing parts.
    const TypeTreeIterator pathID = fileID.IsNull() ? fileID : fileID.Next();
    if (pathID.IsNull())
    {
        Refuse(value, FormatString("the reference '%s' has no stored form", node.Name()));
        return;
    }
    WriteInteger(fileID, stored.m_FileID);
    WriteInteger(pathID, stored.m_PathID);
    AlignAfter(node.GetNode());
}

void FieldEncoder::WriteString(const TypeTreeIterator& node, const YAML::Node& value)
{
    if (!value.IsScalar())
    {
        Refuse(value, FormatString("'%s' is a text, not %s", node.Name(), KindText(value)));
        return;
    }
    const std::string& text = value.Scalar();
    const TypeTreeIterator array = node.Children();
    // The length counts bytes, not characters: "é" in UTF-8 is stored with a length of 2.
    WriteInteger(array.Children(), static_cast<int64_t>(text.size()));
    for (char c : text)
        m_Bytes->push_back(static_cast<uint8_t>(c));
    AlignAfter(array.GetNode());
    AlignAfter(node.GetNode());
}

// A field with a name table takes either one of its names or a number. Text that looks like a
// number skips the table and is parsed by the field's type.
void FieldEncoder::WriteBasic(const TypeTreeIterator& node, const YAML::Node& value)
{
    std::string problem;
    const StoredNameTable* names = m_Names == nullptr ? nullptr : m_Names->NamesOf(node);
    if (!value.IsScalar())
        Refuse(value, FormatString("'%s' is a value of type '%s', not %s", node.Name(), node.Type(), KindText(value)));
    else if (names != nullptr && !LooksLikeNumber(value.Scalar()))
    {
        int64_t number = 0;
        if (!names->Find(value.Scalar(), number))
            Refuse(value, FormatString("'%s' takes no name '%s'; it takes %s or a number", node.Name(),
                                       value.Scalar().c_str(), names->Listed().c_str()));
        else
            WriteInteger(node, number);
    }
    else if (!AppendBasicValue(node.Type(), value.Scalar(), *m_Bytes, problem))
        Refuse(value, FormatString("'%s': %s", node.Name(), problem.c_str()));
    AlignAfter(node.GetNode());
}

// Used for counts, IDs and numbers found by name. Going through the text form leaves the node's
// type to decide the stored width, as for values from the text. A refusal here carries no
// position.
void FieldEncoder::WriteInteger(const TypeTreeIterator& node, int64_t value)
{
    std::string problem;
    if (!AppendBasicValue(node.Type(), FormatString("%lld", static_cast<long long>(value)), *m_Bytes, problem))
        Refuse(YAML::Node(), FormatString("'%s': %s", node.Name(), problem.c_str()));
}

void FieldEncoder::AlignAfter(const TypeTreeNode& node)
{
    if (!IsAlignedAfter(node))
        return;
    // Padding counts from the start of the buffer, while ObjectDump counts from the object's
    // start, so the two agree only if the object begins at an aligned place in it. Were the
    // alignment 4, a size of 5 would get three zero bytes and a size of 8 none.
    while (m_Bytes->size() % kStoredAlignment != 0)
        m_Bytes->push_back(0);
}

// Without this check a misspelt key would go unnoticed, because the encoding loops look up the
// tree's names in the map and never visit other keys.
void FieldEncoder::CheckKnownKeys(const TypeTreeIterator& node, const YAML::Node& map,
                                  const std::set<std::string>& skipped)
{
    for (const auto& entry : map)
    {
        const std::string key = entry.first.Scalar();
        if (skipped.count(key) != 0)
            continue;
        bool known = false;
        for (TypeTreeIterator child = node.Children(); !child.IsNull() && !known; child = child.Next())
            known = key == child.Name();
        if (!known)
            Refuse(entry.first, FormatString("'%s' has no field '%s'", node.Type(), key.c_str()));
    }
}

// Reports and marks the object as failed but does not stop the walk; a caller that cannot go on
// must return by itself.
void FieldEncoder::Refuse(const YAML::Node& at, const std::string& message)
{
    ReportTextError(m_FileName, at.IsDefined() ? at.Mark() : YAML::Mark::null_mark(), message);
    m_Failed = true;
}
