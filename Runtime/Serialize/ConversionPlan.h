// ConversionPlan: what the converting read learns about one stored type tree
// once and reuses for every object stored with it. It holds each node's next
// sibling, so walking the stored fields needs no scan of the node levels, and
// remembers the answers of the name lookups (which stored field a requested
// name finds among the siblings from a given one, old names included) and of
// the type checks (whether a stored field has the requested type, and the
// converter when not). A read then resolves each field with one probe in
// place of a comparison with every sibling's name.
//
// Answers are remembered by the addresses of the requested names, which are
// mostly literals, and each is confirmed against a copy of the name's text,
// because names built at run time (script fields) may reuse an address for
// another text. A name too long for the copy is looked up each time. The
// tables have a fixed size; a lookup that finds its few slots taken replaces
// an older answer.
// Registering a rename or a converter forgets every answer.
//
// On top of that, the plan records the requests the first object's transfer
// makes (each with the answers it got) and offers them to the next objects'
// reads in the same order: a request confirmed to be the same as recorded
// (same name and type, asked at the same stored node) takes the recorded
// answers in place of any lookup. The first request that differs ends the
// replay for that object; the rest of it is looked up as usual.
//
// One plan serves one read at a time: a file's objects are read one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/ConversionPlanText.h"
#include "Runtime/Serialize/ConversionProgram.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeTree.h"

// Stored and requested names compare as text; two common strings only as the same entry.
bool StoredNamesEqual(const char* a, const char* b);

class ConversionPlan
{
public:
    static constexpr int32_t kNone = -1;

    // The tree must outlive the plan and stay unchanged.
    explicit ConversionPlan(const TypeTree& tree);

    const TypeTree& GetTree() const { return m_Tree; }
    // The node's next sibling, kNone after the last.
    int32_t NextSibling(size_t node) const { return m_NextSibling[node]; }
    // The first node among first and its following siblings whose name is
    // name, or one of name's old names under renameType (when not null).
    int32_t FindChild(size_t first, const char* name, const char* renameType);

    struct FieldType
    {
        bool matches;                  // stored with the requested type name
        ConversionFunction converter;  // when not: the registered converter, or null
    };
    FieldType GetFieldType(size_t node, const char* typeName);

    // Whether name is the stored root's name; the answer is remembered for
    // a name in the read-only image.
    bool MatchesRootName(const char* name);
    // The stored root's first child, null when it has none.
    const TypeTreeIterator& GetRootChildren() const { return m_RootChildren; }

    // Forgets the answers when the rename or converter registry changed.
    void Refresh();

    // The requests of the current transfer compiled against the tree.
    ConversionProgram& GetProgram() { return m_Program; }
    const ConversionProgram& GetProgram() const { return m_Program; }

    // One request of a transfer, with what it found.
    struct Request
    {
        const char* name;
        const char* typeName;
        // The type whose renames apply (the open field's requested type).
        const char* renameType;
        int32_t parent;       // the open stored field
        int32_t searchFrom;   // where its child search starts, kNone at the end
        int32_t firstMatch;   // FindChild(searchFrom, name, nullptr)
        int32_t secondMatch;  // FindChild(parent's first child, name, renameType)
        int32_t typedNode;    // the node fieldType answers for, kNone if none
        FieldType fieldType;
        bool composite;
        // Set by Record. Every text above lies in the program's read-only
        // image: the addresses alone confirm it.
        bool fixedText = false;
        // When firstMatch is searchFrom or the sibling after it and
        // searchFrom has a fixed stored size: the bytes from searchFrom to
        // firstMatch (before alignment), else -1.
        int32_t firstStep = -1;
        bool firstStepAligns = false;
        // Set by the reader when it records; a replay that follows the
        // request at once gives this result (zero for none), opening
        // firstMatch with matchChild as its first child, as an element of
        // the open array when arrayElement.
        int replayResult = 0;
        int32_t matchChild = kNone;
        bool arrayElement = false;
    };

    // Whether the read starting now records its requests (no recording yet,
    // and none under way).
    bool BeginRecording();
    // False (the recording ends, and the requests so far are kept) when the
    // request's text cannot be confirmed later.
    bool Record(const Request& request);
    // Ends the recording; a failed read's requests are dropped.
    void EndRecording(bool keep);
    // The recorded requests, empty while none are complete.
    const Request* RequestsBegin() const { return m_Recorded ? m_Requests.begin() : nullptr; }
    const Request* RequestsEnd() const { return m_Recorded ? m_Requests.end() : nullptr; }
    // The request's texts are still those recorded.
    bool ConfirmRequestText(const Request& request, const char* name, const char* typeName,
                            const char* renameType) const;

    // Stored positions learnt while reading one object, for fields outside
    // arrays (each such node has one position per object): a field found
    // again later in the same object needs no second walk over its siblings.
    void BeginObject();
    bool GetKnownPosition(size_t node, size_t& position) const
    {
        if (m_PositionStamps[node] != m_Stamp)
            return false;
        position = m_Positions[node];
        return true;
    }
    void NotePosition(size_t node, size_t position)
    {
        m_PositionStamps[node] = m_Stamp;
        m_Positions[node] = position;
    }

private:
    static constexpr size_t kKeyText = RequestText::kKeyText;
    static constexpr size_t kChildSlots = 256;
    static constexpr size_t kTypeSlots = 128;
    // Neighbouring slots tried before an answer replaces another.
    static constexpr size_t kProbes = 4;
    // An object with more requests (a long array of composite elements)
    // replays only its first ones.
    static constexpr size_t kMaxRequests = 4096;

    struct ChildAnswer
    {
        const char* name;
        const char* renameType;
        int32_t first;
        int32_t found;
        char nameText[kKeyText];
        char renameText[kKeyText];
    };
    struct TypeAnswer
    {
        const char* typeName;
        int32_t node;
        FieldType type;
        char typeText[kKeyText];
    };

    int32_t SearchChild(size_t first, const char* name, const char* renameType) const;
    FieldType ResolveFieldType(size_t node, const char* typeName) const;
    void Forget();

    const TypeTree& m_Tree;
    DynamicArray<int32_t> m_NextSibling;
    DynamicArray<ChildAnswer> m_Children;
    DynamicArray<TypeAnswer> m_Types;
    DynamicArray<size_t> m_Positions;
    DynamicArray<uint32_t> m_PositionStamps;
    DynamicArray<Request> m_Requests;
    DynamicArray<RequestText> m_RequestTexts;
    ConversionProgram m_Program;
    TypeTreeIterator m_RootChildren;
    const char* m_RootName = nullptr;
    bool m_RootNameMatches = false;
    bool m_Recording = false;
    bool m_Recorded = false;
    uint32_t m_Stamp = 1;
    uint32_t m_RenameGeneration = 0;
    uint32_t m_ConverterGeneration = 0;
};
