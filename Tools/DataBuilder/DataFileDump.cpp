// Walks each object's stored tree (or, in a file without trees, its class's
// current tree) over its bytes, checking every read against the object's end.
#include "Tools/DataBuilder/DataFileDump.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tools/DataBuilder/StoredFieldKinds.h"
#include "Tools/DataBuilder/StoredScalars.h"

namespace
{
// Turns a stored data file into YAML text by letting a type tree say how the bytes are to be read.
// DumpDataFile loads the bytes and opens the same path as a SerializedFile, DumpObjects takes its
// object entries in turn, TreeOf picks the tree and an ObjectDump walks it over the entry's byte
// range. The walk shares one read position and one success flag, so fields must be read in tree
// order. An object counts as dumped only if the walk succeeds and ends exactly on its last byte.
// The first object that fails ends the dump.
constexpr const char* kMainDataFileName = "mainData";
constexpr size_t kDumpBlockSize = 4096;

// Reads one object, from byte start up to but not including end. It keeps references to the file
// bytes, the externals and the emitter, so these must outlive it. An instance serves one walk,
// because neither the position nor the failure flag is ever set back.
class ObjectDump
{
public:
    ObjectDump(const std::vector<uint8_t>& bytes, size_t start, size_t end, bool swap,
               const SerializedFile::ExternalList& externals, YAML::Emitter& out)
        : m_Bytes(bytes), m_Position(start), m_Start(start), m_End(end), m_Swap(swap), m_Externals(externals), m_Out(out)
    {
    }

    // Serves both the root and nested composites, which come back here through DumpValue. The
    // caller opens and closes the YAML map, as the root's map also holds the "id" and "class"
    // keys.
    bool DumpFields(const TypeTreeIterator& root)
    {
        for (TypeTreeIterator child = root.Children(); !child.IsNull() && m_Good; child = child.Next())
        {
            m_Out << YAML::Key << child.Name() << YAML::Value;
            DumpValue(child);
        }
        AlignAfter(root.GetNode());
        // Alignment moves the position without going through Take, so the end has to be compared
        // once more here.
        return m_Good && m_Position <= m_End;
    }

    // Bytes the tree does not describe would be lost by building the text
    // again (a script component's fields in a file without type trees).
    bool ReadWholeObject() const { return m_Position == m_End; }

private:
    // Emits one value and leaves the position behind it, padding included. Failures are not
    // returned but left in m_Good, which the loops test before going on.
    void DumpValue(const TypeTreeIterator& node)
    {
        switch (ClassifyStoredField(node))
        {
            case StoredFieldKind::kBasic:
                m_Out << FormatBasicValue(node.Type(), Take(BasicStoredSize(node.Type())), m_Swap);
                break;
            case StoredFieldKind::kString:
            {
                // A string node wraps an array node whose first child is the length, so the length
                // is read through that child and the characters follow directly.
                const TypeTreeIterator array = node.Children();
                const int64_t count = ReadInteger(array.Children());
                // A negative length is swapped for m_End + 1, more than an object ending at m_End
                // can hold, so Take fails instead of getting a huge converted number.
                const uint8_t* text = Take(count >= 0 ? static_cast<size_t>(count) : m_End + 1);
                // Quotes keep a text such as null, or an empty one, a string when parsed again; as
                // a plain scalar it would come back as a null node, which
                // FieldEncoder::WriteString refuses.
                m_Out << YAML::DoubleQuoted << std::string(reinterpret_cast<const char*>(text), m_Good ? size_t(count) : 0);
                AlignAfter(array.GetNode());
                break;
            }
            case StoredFieldKind::kReference:
                DumpReference(node);
                break;
            case StoredFieldKind::kSequence:
            {
                const TypeTreeIterator element = SequenceElement(node);
                const TypeTreeIterator array = element.Father();
                const int64_t count = ReadInteger(array.Children());
                // Every element takes at least a byte: a larger count is damage.
                if (count < 0 || static_cast<uint64_t>(count) > m_End - m_Position)
                    m_Good = false;
                // Byte elements go out as one binary block instead of a list of numbers. An empty
                // one takes the path below and becomes an empty sequence, which the encoder stores
                // as the same zero count.
                if (m_Good && IsByteElement(element) && count > 0)
                {
                    const uint8_t* block = Take(static_cast<size_t>(count));
                    if (m_Good)
                        m_Out << YAML::Binary(block, static_cast<size_t>(count));
                    // The sequence node may be the array itself or a wrapper around it. A wrapped
                    // array has its own alignment mark, applied here, while the node's mark is
                    // applied at the end of the method.
                    if (!(array == node))
                        AlignAfter(array.GetNode());
                    break;
                }
                m_Out << YAML::BeginSeq;
                for (int64_t i = 0; i < count && m_Good; ++i)
                    DumpValue(element);
                m_Out << YAML::EndSeq;
                if (!(array == node))
                    AlignAfter(array.GetNode());
                break;
            }
            case StoredFieldKind::kComposite:
                m_Out << YAML::BeginMap;
                DumpFields(node);
                m_Out << YAML::EndMap;
                // DumpFields has already applied this node's alignment, so the shared step below
                // is left out.
                return;
        }
        AlignAfter(node.GetNode());
    }

    // Writes null for a reference whose two numbers are both zero, only the id for an object of
    // the same file, and file plus id for one in another file. DumpValue does the aligning
    // afterwards, so the early returns here need not.
    void DumpReference(const TypeTreeIterator& node)
    {
        const TypeTreeIterator fileNode = node.Children();
        const int64_t fileID = fileNode.IsNull() ? 0 : ReadInteger(fileNode);
        const int64_t pathID = fileNode.IsNull() || fileNode.Next().IsNull() ? 0 : ReadInteger(fileNode.Next());
        if (fileID == 0 && pathID == 0)
        {
            m_Out << YAML::Null;
            return;
        }
        m_Out << YAML::Flow << YAML::BeginMap;
        if (fileID != 0)
        {
            // File numbers count from one, zero being this file: 2 names m_Externals[1], and with
            // two externals a 3 is refused.
            if (fileID < 0 || static_cast<size_t>(fileID) > m_Externals.size())
            {
                m_Good = false;
                m_Out << YAML::EndMap;
                return;
            }
            m_Out << YAML::Key << "file" << YAML::Value << m_Externals[size_t(fileID - 1)].pathName.c_str();
        }
        m_Out << YAML::Key << "id" << YAML::Value << pathID << YAML::EndMap;
    }

    // Goes through the text form so that the node's type settles width and sign, and m_Swap the
    // byte order, in the one place that basic values use too. A type without a basic size fails
    // the walk.
    int64_t ReadInteger(const TypeTreeIterator& node)
    {
        const size_t size = BasicStoredSize(node.Type());
        const uint8_t* stored = Take(size);
        if (!m_Good || size == 0)
        {
            m_Good = false;
            return 0;
        }
        const std::string text = FormatBasicValue(node.Type(), stored, m_Swap);
        return std::strtoll(text.c_str(), nullptr, 10);
    }

    // The next size bytes, or a zero buffer once the object's end is passed.
    const uint8_t* Take(size_t size)
    {
        // The basic-value case formats what it gets without testing m_Good, so a failed read must
        // still return readable bytes.
        static const uint8_t kNothing[8] = {};
        if (!m_Good || size > m_End - m_Position)
        {
            m_Good = false;
            return kNothing;
        }
        const uint8_t* at = m_Bytes.data() + m_Position;
        m_Position += size;
        return at;
    }

    void AlignAfter(const TypeTreeNode& node)
    {
        // Padding counts from the object's start, not the file's. If kStoredAlignment were 4, a
        // start of 102 and a position of 107 would give 5 bytes used, rounded up to 8, so the
        // position becomes 110.
        if (IsAlignedAfter(node))
            m_Position = m_Start + (m_Position - m_Start + kStoredAlignment - 1) / kStoredAlignment * kStoredAlignment;
    }

    const std::vector<uint8_t>& m_Bytes;
    size_t m_Position;
    size_t m_Start;
    size_t m_End;
    bool m_Swap;
    const SerializedFile::ExternalList& m_Externals;
    YAML::Emitter& m_Out;
    // Once false it stays false: Take then hands out no more data and the loops stop.
    bool m_Good = true;
};

// The tree an object's bytes follow: the stored one, else its class's.
const TypeTree* TreeOf(const SerializedFile& file, const SerializedObjectEntry& entry, std::unique_ptr<TypeTree>& made)
{
    // A stored tree belongs to the file and is only borrowed. A generated one is owned by made,
    // which the caller must keep for as long as it uses the returned pointer.
    const auto type = file.GetTypes().find(static_cast<int32_t>(entry.info.typeID));
    if (type != file.GetTypes().end() && type->second.m_StoredTree != nullptr)
        return type->second.m_StoredTree;
    // A temporary object is needed only to describe its class's fields. It is destroyed as soon as
    // the tree is generated; null means the class cannot be produced.
    Object* object = Object::Produce(entry.info.classID, 0, kMemBaseObjectId, kCreateAndRegister);
    if (object == nullptr)
        return nullptr;
    made = std::make_unique<TypeTree>();
    ObjectReadTarget(*object).GenerateTypeTree(*made, kNoTransferInstructionFlags);
    DestroySingleObject(object);
    return made.get();
}

bool DumpObjects(const SerializedFile& file, const std::vector<uint8_t>& bytes, YAML::Emitter& out, const char* name)
{
    for (const SerializedObjectEntry& entry : file.GetObjects())
    {
        // Declared before the dump and fresh for each entry, since tree may point into it during
        // the walk.
        std::unique_ptr<TypeTree> made;
        const TypeTree* tree = TreeOf(file, entry, made);
        const size_t start = entry.info.byteStart;
        const size_t end = start + entry.info.byteSize;
        if (tree == nullptr || end > bytes.size())
        {
            LogError(FormatString("%s: object %lld cannot be dumped", name, static_cast<long long>(entry.pathID)).c_str());
            return false;
        }
        out << YAML::BeginMap << YAML::Key << "id" << YAML::Value << entry.pathID;
        out << YAML::Key << "class" << YAML::Value << Object::ClassIDToString(entry.info.classID);
        ObjectDump dump(bytes, start, end, file.IsByteSwapped(), file.GetExternals(), out);
        // The order matters: ReadWholeObject compares the position that DumpFields leaves behind.
        if (!dump.DumpFields(tree->Root()) || !dump.ReadWholeObject())
        {
            LogError(FormatString("%s: object %lld does not fit its stored layout", name,
                                  static_cast<long long>(entry.pathID))
                         .c_str());
            return false;
        }
        out << YAML::EndMap;
    }
    return true;
}
}  // namespace

bool DumpDataFile(const std::string& path, const std::string& fileName, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    // Object offsets index straight into this copy of the file, while the SerializedFile supplies
    // the entries, types and externals.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SerializedFile* file = SerializedFile::Create();
    bool dumped = false;
    if (file->Open(path.c_str(), kDumpBlockSize, 0) != SerializedFile::kOpened)
        LogError(FormatString("'%s' cannot be opened to be dumped", path.c_str()).c_str());
    else
    {
        YAML::Emitter out;
        out << YAML::BeginMap << YAML::Key << "file" << YAML::Value << fileName;
        out << YAML::Key << "version" << YAML::Value << file->GetVersion();
        out << YAML::Key << "typeTrees" << YAML::Value << (file->HasTypeTrees() ? "true" : "false");
        out << YAML::Key << "objects" << YAML::Value << YAML::BeginSeq;
        dumped = DumpObjects(*file, bytes, out, fileName.c_str());
        out << YAML::EndSeq << YAML::EndMap;
        // The text is set even when an object failed, so only the return value tells whether the
        // dump is whole.
        text = std::string(out.c_str()) + "\n";
    }
    file->Release();
    return dumped;
}

std::string DataFileNameOf(const std::string& path)
{
    // The path is made absolute and its ".." steps are folded first, so that each parent_path
    // below really is one folder up.
    const std::filesystem::path file = std::filesystem::absolute(path).lexically_normal();
    std::error_code error;
    // Climbs from the file's own folder and stops at the first match, so the nearest data folder
    // wins. With /g/Data/mainData present, /g/Data/Resources/extra gives "Resources/extra". The
    // root folder itself is not searched, having no relative part.
    for (std::filesystem::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
    {
        // The error_code form does not throw; a folder that cannot be examined counts as one
        // without the file.
        if (std::filesystem::is_regular_file(folder / kMainDataFileName, error))
            return file.lexically_relative(folder).generic_string();
    }
    return file.filename().string();
}
