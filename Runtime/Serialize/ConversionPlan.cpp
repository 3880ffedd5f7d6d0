// The sibling links of a stored tree and the remembered lookups of the
// converting read.
#include "Runtime/Serialize/ConversionPlan.h"

#include <cstring>

#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/ProgramText.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
bool IsCommonString(const char* text)
{
    const char* table = GetCommonStringTable();
    return text >= table && text < table + kCommonStringTableSize;
}

size_t Mix(uint64_t value)
{
    value ^= value >> 29;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 32;
    return static_cast<size_t>(value);
}
}

bool StoredNamesEqual(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (IsCommonString(a) && IsCommonString(b))
        return a == b;
    return a[0] == b[0] && std::strcmp(a, b) == 0;
}

ConversionPlan::ConversionPlan(const TypeTree& tree)
    : m_Tree(tree), m_NextSibling(kMemSerializationId), m_Children(kMemSerializationId), m_Types(kMemSerializationId),
      m_Positions(kMemSerializationId), m_PositionStamps(kMemSerializationId), m_Requests(kMemSerializationId),
      m_RequestTexts(kMemSerializationId)
{
    // One pass from the back: the next node at a node's level, unless a
    // shallower one comes first, is its next sibling.
    const size_t count = tree.GetNodeCount();
    m_NextSibling.resize_initialized(count, kNone);
    constexpr size_t kLevels = 256;
    int32_t nextAtLevel[kLevels];
    for (int32_t& next : nextAtLevel)
        next = kNone;
    // Every deeper level is cleared, up to the deepest one set: a stored tree
    // from outside may skip levels.
    size_t deepest = 0;
    for (size_t i = count; i-- > 0;)
    {
        const uint8_t level = tree.GetNode(i).m_Level;
        m_NextSibling[i] = nextAtLevel[level];
        nextAtLevel[level] = static_cast<int32_t>(i);
        for (size_t deeper = size_t(level) + 1; deeper <= deepest; ++deeper)
            nextAtLevel[deeper] = kNone;
        deepest = level;
    }
    if (count != 0)
        m_RootChildren = tree.Root().Children();
    m_Positions.resize_initialized(count, 0);
    m_PositionStamps.resize_initialized(count, 0);
    m_Children.resize_initialized(kChildSlots, ChildAnswer{});
    m_Types.resize_initialized(kTypeSlots, TypeAnswer{});
    Forget();
}

void ConversionPlan::Forget()
{
    for (ChildAnswer& answer : m_Children)
        answer.first = kNone;
    for (TypeAnswer& answer : m_Types)
        answer.node = kNone;
    // Recorded requests hold answers too.
    m_Requests.clear();
    m_RequestTexts.clear();
    m_Recorded = false;
    m_Program.Forget();
    m_RenameGeneration = GetFieldRenameGeneration();
    m_ConverterGeneration = GetConverterGeneration();
}

void ConversionPlan::BeginObject()
{
    // A new stamp forgets the last object's positions without touching them.
    if (++m_Stamp == 0)
    {
        for (uint32_t& stamp : m_PositionStamps)
            stamp = 0;
        m_Stamp = 1;
    }
}

bool ConversionPlan::MatchesRootName(const char* name)
{
    if (name != nullptr && name == m_RootName)
        return m_RootNameMatches;
    const bool matches = StoredNamesEqual(name, m_Tree.GetString(m_Tree.GetNode(0).m_NameStrOffset));
    if (IsReadOnlyProgramText(name))
    {
        m_RootName = name;
        m_RootNameMatches = matches;
    }
    return matches;
}

void ConversionPlan::Refresh()
{
    if (m_RenameGeneration != GetFieldRenameGeneration() || m_ConverterGeneration != GetConverterGeneration())
        Forget();
}

bool ConversionPlan::BeginRecording()
{
    if (m_Recorded || m_Recording)
        return false;
    m_Recording = true;
    m_Requests.clear();
    m_RequestTexts.clear();
    return true;
}

bool ConversionPlan::Record(const Request& request)
{
    RequestText text;
    if (!m_Recording || m_Requests.size() >= kMaxRequests ||
        !MakeRequestText(text, request.name, request.typeName, request.renameType))
        return false;
    m_RequestTexts.push_back(text);
    Request& recorded = m_Requests.emplace_back(request);
    recorded.fixedText = !text.checkName && !text.checkType && !text.checkRename;
    if (request.searchFrom != kNone && request.firstMatch == request.searchFrom)
        recorded.firstStep = 0;
    else if (request.searchFrom != kNone && request.firstMatch != kNone &&
             m_NextSibling[size_t(request.searchFrom)] == request.firstMatch)
    {
        const TypeTreeNode& skipped = m_Tree.GetNode(size_t(request.searchFrom));
        if (skipped.m_ByteSize >= 0 && !HasMetaFlag(skipped.m_MetaFlag, kMetaAnyChildAligns))
        {
            recorded.firstStep = skipped.m_ByteSize;
            recorded.firstStepAligns = HasMetaFlag(skipped.m_MetaFlag, kMetaAlignAfter);
        }
    }
    return true;
}

void ConversionPlan::EndRecording(bool keep)
{
    if (!m_Recording)
        return;
    m_Recording = false;
    m_Recorded = keep && !m_Requests.empty();
    if (!m_Recorded)
    {
        m_Requests.clear();
        m_RequestTexts.clear();
    }
}

bool ConversionPlan::ConfirmRequestText(const Request& request, const char* name, const char* typeName,
                                        const char* renameType) const
{
    return ::ConfirmRequestText(m_RequestTexts[static_cast<size_t>(&request - m_Requests.begin())], name, typeName,
                                renameType);
}

int32_t ConversionPlan::FindChild(size_t first, const char* name, const char* renameType)
{
    const size_t slot = Mix(uint64_t(first) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(name) ^
                            (reinterpret_cast<uintptr_t>(renameType) << 1)) %
                        kChildSlots;
    ChildAnswer* free = nullptr;
    for (size_t probe = 0; probe < kProbes; ++probe)
    {
        ChildAnswer& answer = m_Children[(slot + probe) % kChildSlots];
        if (answer.first == kNone)
        {
            free = free != nullptr ? free : &answer;
            continue;
        }
        if (answer.first == static_cast<int32_t>(first) && answer.name == name && answer.renameType == renameType &&
            RequestKeyMatches(answer.nameText, name) && RequestKeyMatches(answer.renameText, renameType))
            return answer.found;
    }

    const int32_t found = SearchChild(first, name, renameType);
    if (FitsRequestKey(name) && FitsRequestKey(renameType))
    {
        ChildAnswer& answer = free != nullptr ? *free : m_Children[slot];
        answer.first = static_cast<int32_t>(first);
        answer.name = name;
        answer.renameType = renameType;
        answer.found = found;
        CopyRequestKey(answer.nameText, name);
        CopyRequestKey(answer.renameText, renameType);
    }
    return found;
}

int32_t ConversionPlan::SearchChild(size_t first, const char* name, const char* renameType) const
{
    const FieldNameSet* oldNames = renameType != nullptr ? FindFieldRenames(renameType, name) : nullptr;
    for (int32_t child = static_cast<int32_t>(first); child != kNone; child = m_NextSibling[size_t(child)])
    {
        const char* storedName = m_Tree.GetString(m_Tree.GetNode(size_t(child)).m_NameStrOffset);
        if (StoredNamesEqual(storedName, name) || (oldNames != nullptr && oldNames->count(storedName) != 0))
            return child;
    }
    return kNone;
}

ConversionPlan::FieldType ConversionPlan::GetFieldType(size_t node, const char* typeName)
{
    const size_t slot = Mix(uint64_t(node) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(typeName)) % kTypeSlots;
    TypeAnswer* free = nullptr;
    for (size_t probe = 0; probe < kProbes; ++probe)
    {
        TypeAnswer& answer = m_Types[(slot + probe) % kTypeSlots];
        if (answer.node == kNone)
        {
            free = free != nullptr ? free : &answer;
            continue;
        }
        if (answer.node == static_cast<int32_t>(node) && answer.typeName == typeName &&
            RequestKeyMatches(answer.typeText, typeName))
            return answer.type;
    }

    const FieldType type = ResolveFieldType(node, typeName);
    if (FitsRequestKey(typeName))
    {
        TypeAnswer& answer = free != nullptr ? *free : m_Types[slot];
        answer.node = static_cast<int32_t>(node);
        answer.typeName = typeName;
        answer.type = type;
        CopyRequestKey(answer.typeText, typeName);
    }
    return type;
}

ConversionPlan::FieldType ConversionPlan::ResolveFieldType(size_t node, const char* typeName) const
{
    const char* storedType = m_Tree.GetString(m_Tree.GetNode(node).m_TypeStrOffset);
    if (StoredNamesEqual(storedType, typeName))
        return FieldType{true, nullptr};
    return FieldType{false, FindConverter(storedType, typeName)};
}
