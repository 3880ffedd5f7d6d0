// Encodes the fields a content object gives into a partial stored tree
// (nodes copied from the class's own tree, so alignment and meta flags
// match) and the bytes that tree describes, ready for the engine's
// converting read. Types come from the tree, never from the text.
#pragma once

#include <set>
#include <string>

#include <yaml-cpp/node/node.h>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/TypeTree.h"

// Turns a reference written in the text into the stored pair.
class ReferenceResolver
{
public:
    virtual ~ReferenceResolver() = default;
    // False, reported at the node, when it names nothing that exists or an
    // object that is not of the named field's type ("PPtr<Transform>").
    virtual bool Resolve(const YAML::Node& reference, const char* fieldName, const char* fieldType,
                         LocalIdentifier& stored) = 0;
};

// For objects whose fields hold no references: a reference is refused.
class NoReferences : public ReferenceResolver
{
public:
    bool Resolve(const YAML::Node&, const char*, const char*, LocalIdentifier& stored) override
    {
        stored = LocalIdentifier{};
        return false;
    }
};

class StoredNames;

class FieldEncoder
{
public:
    // Numbers of the fields names knows may be given by name.
    FieldEncoder(const std::string& fileName, ReferenceResolver& references, const StoredNames* names = nullptr)
        : m_FileName(fileName), m_References(references), m_Names(names)
    {
    }

    // The object's map, less the keys in skipped, against the class tree.
    // False, with every problem reported at its place, when a field is
    // unknown or a value does not fit its type.
    bool EncodeObject(const TypeTree& classTree, const YAML::Node& object, const std::set<std::string>& skipped,
                      TypeTree& partial, DynamicArray<uint8_t>& bytes);

private:
    // A composite given in part: the given children are copied and encoded.
    void EncodePartial(const TypeTreeIterator& classNode, const YAML::Node& value, TypeTree& partial,
                       const TypeTreeIterator& partialNode, const std::set<std::string>& skipped);
    // A whole field into the tree (copied with all it holds) and the bytes.
    void EncodeWhole(const TypeTreeIterator& classNode, const YAML::Node& value, TypeTree& partial,
                     const TypeTreeIterator& partialParent);
    void WriteValue(const TypeTreeIterator& node, const YAML::Node& value);
    void WriteComposite(const TypeTreeIterator& node, const YAML::Node& value);
    void WriteSequence(const TypeTreeIterator& node, const YAML::Node& value);
    // A sequence of bytes given as one binary scalar (base64).
    void WriteByteBlock(const TypeTreeIterator& node, const TypeTreeIterator& element, const YAML::Node& value);
    void AlignAfterSequence(const TypeTreeIterator& node, const TypeTreeIterator& element);
    void WriteReference(const TypeTreeIterator& node, const YAML::Node& value);
    void WriteString(const TypeTreeIterator& node, const YAML::Node& value);
    void WriteBasic(const TypeTreeIterator& node, const YAML::Node& value);
    void WriteInteger(const TypeTreeIterator& node, int64_t value);
    void AlignAfter(const TypeTreeNode& node);
    // Reports each key of the map that names no child of the node.
    void CheckKnownKeys(const TypeTreeIterator& node, const YAML::Node& map, const std::set<std::string>& skipped);
    void Refuse(const YAML::Node& at, const std::string& message);

    const std::string& m_FileName;
    ReferenceResolver& m_References;
    const StoredNames* m_Names;
    DynamicArray<uint8_t>* m_Bytes = nullptr;
    bool m_Failed = false;
};
