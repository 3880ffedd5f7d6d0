// Field lookup by name in the stored tree, stored sizes, element positions
// and versions of the converting read.
#include "Runtime/Serialize/ConvertingReadTransfer.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// A size known from the tree alone: neither variable nor holding alignment.
bool HasFixedStoredSize(const TypeTreeNode& node)
{
    // Stricter than the size test in SkipStoredField, which adds a node's trailing padding itself.
    // Callers here multiply m_ByteSize by an element index or count, so a node that aligns after
    // itself must not qualify.
    return node.m_ByteSize >= 0 && !HasMetaFlag(node.m_MetaFlag, kMetaAlignAfter | kMetaAnyChildAligns);
}

size_t AlignToFour(size_t position)
{
    // Rounds up to a multiple of 4 and leaves multiples alone: 13 becomes 16, 16 stays 16.
    return (position + 3) & ~size_t(3);
}

// What BeginField answers for a stored field that was found.
int StoredFieldResult(const TypeTreeNode& stored, bool matches)
{
    // A type mismatch outranks the size: even a fixed-size field is reported as
    // kStoredFieldConvert, so the caller does not read its bytes as the requested type.
    if (!matches)
        return kStoredFieldConvert;
    return HasFixedStoredSize(stored) ? kStoredFieldFixed : kStoredFieldVariable;
}
}

ConvertingReadTransfer::ConvertingReadTransfer(const TypeTreeIterator& storedRoot, size_t basePosition, uint32_t flags,
                                               MemLabelIdentifier label, ConversionPlan* plan)
    : m_MemoryLabel(label)
{
    BeginObject(storedRoot, basePosition, flags, plan);
}

ConvertingReadTransfer::ConvertingReadTransfer(MemLabelIdentifier label) : m_MemoryLabel(label) {}

ConvertingReadTransfer::~ConvertingReadTransfer()
{
    EndObject();
}

// Opens a field under the record on top of m_Positions. It tries the recorded request first, then
// a search by name, and pushes a record for the match. With kStoredFieldAbsent nothing is pushed,
// so EndField belongs only to the other results.
int ConvertingReadTransfer::BeginMemberField(const char* name, const char* typeName, ConversionFunction* converter,
                                             bool composite)
{
    // With only the root record open this is a top-level request. The steps do not move the root's
    // search point as they run, so it has to be brought up to date before parent is read below.
    if (m_Positions.size() == 1 && !m_InStep && (m_NextStep != nullptr || m_CompilingSteps))
        NoteDirectTopLevelRequest();

    // Nodes are handled by index here: iterators built in one place and
    // copied whole in another stall the processor on every field.
    PositionRecord& parent = m_Positions.back();
    const ConversionPlan::Request* replayed =
        m_Plan != nullptr ? ReplayRequest(parent, name, typeName, composite) : nullptr;
    int result = kStoredFieldAbsent;
    // A false return has changed neither parent nor result, so the search below can start afresh.
    // It still uses the matches recorded in replayed.
    if (replayed != nullptr && FollowReplayedRequest(*replayed, parent, converter, result))
        return result;

    const TypeTree* tree = m_OldBaseType.GetTree();
    // The search advances a copy, so a field that is not found leaves the parent's search point
    // where it was for the next request.
    size_t position = parent.childPosition;
    ConversionPlan::FieldType plannedType{false, nullptr};
    const int32_t node = m_Plan != nullptr
                             ? FindPlannedField(parent, replayed, position, name, typeName, composite, plannedType)
                             : FindUnplannedField(parent, position, name);
    if (node == ConversionPlan::kNone)
        return kStoredFieldAbsent;
    const size_t index = static_cast<size_t>(node);
    const TypeTreeNode& stored = tree->GetNode(index);
    parent.childIterator = TypeTreeIterator(tree, index);
    // Set before ElementPosition is applied: for an array the parent keeps the position of the
    // first element, from which the position of each later element is worked out.
    parent.childPosition = position;
    if (IsArrayElement(parent, index))
        position = ElementPosition(TypeTreeIterator(tree, index), position);

    // The parent reference is not used after this line, since adding a record may move the
    // existing ones.
    m_Positions.emplace_back(TypeTreeIterator(tree, index), typeName, position, int16_t(1), position,
                             TypeTreeIterator(tree, index).Children());
    // A composite's type text is not compared. It counts as matching, and its members are looked
    // up one by one.
    if (composite)
        return StoredFieldResult(stored, true);
    if (m_Plan != nullptr)
    {
        if (!plannedType.matches && converter != nullptr)
            *converter = plannedType.converter;
        return StoredFieldResult(stored, plannedType.matches);
    }
    const char* storedType = tree->GetString(stored.m_TypeStrOffset);
    const bool matches = StoredNamesEqual(storedType, typeName);
    // The converter is written only on a mismatch, so callers that pass one set it to null
    // beforehand, as BeginArray does.
    if (!matches && converter != nullptr)
        *converter = FindConverter(storedType, typeName);
    return StoredFieldResult(stored, matches);
}

// Finds where each run of the program starts in this object and switches the steps on at the very
// end. Every early return comes before m_NextStep is set, so the object is then read by the
// lookups from its first field.
inline void ConvertingReadTransfer::StartSteps()
{
    // The steps read the object's bytes in place.
    const uint8_t* bytes = nullptr;
    // The offsets count from the object's first byte, so the reader must still stand there, and
    // the whole window must lie in one block for the bytes pointer to cover it.
    if (m_Cache.IsOutOfBounds() || m_Cache.GetPosition() != m_BasePosition ||
        !m_Cache.TakeInBlock(m_Limit - m_BasePosition, [&bytes](const uint8_t* inBlock) { bytes = inBlock; }))
        return;
    const ConversionProgram& program = m_Plan->GetProgram();
    // Compared by address: another requested type could bring other renames, and the steps were
    // compiled with the renames of this one.
    if (m_Positions.front().requestedType != program.GetRenameType())
        return;
    const size_t base = m_BasePosition;
    const size_t limit = m_Limit;
    const bool swap = (m_Flags & kTransferSwapByteOrder) != 0;
    // Offsets from the object's start, which the window check bounds.
    const size_t length = limit - base;
    size_t start = 0;
    size_t index = 0;
    const ConversionProgram::Run* const last = program.RunsEnd() - 1;
    for (const ConversionProgram::Run* run = program.RunsBegin();; ++run, ++index)
    {
        // An object placed off the alignment the offsets assume is left to the lookups.
        if (run->alignedStart && ((base + start) & 3) != 0)
            return;
        // Two views of the same run start: the address for reading in place and the position in
        // the stream. Each counted field closes one run and a last run follows, so index stays at
        // or below kMaxFields.
        m_RunBytes[index] = bytes + start;
        m_RunStarts[index] = base + start;
        if (run == last)
            break;
        // Each count read as the lookup's walk reads it, without its report:
        // data the walk would find short is left to the lookups.
        const size_t at = start + run->countOffset;
        // The first test keeps the subtraction in the second from wrapping around.
        if (at > length || length - at < sizeof(int32_t))
            return;
        int32_t count = 0;
        // Copied out because the count may lie at an address that is not a multiple of 4.
        std::memcpy(&count, bytes + at, sizeof(count));
        if (swap)
            SwapByteOrderInPlace(count);
        if (count < 0)
            return;
        // At most 2^31 elements of at most 2^32 bytes: no overflow.
        start = at + sizeof(int32_t) + size_t(count) * run->elementSize;
        // Noted before any padding is added. With a run starting at 0, countOffset 8, a count of 3
        // and 1-byte elements, start is 8 + 4 + 3 = 15 here.
        m_RunEnds[index] = base + start;
        // Padding depends on the position in the stream, not on the offset in the object. With
        // base 2 and start 15, position 17 rounds up to 20 and start becomes 18.
        if (run->alignAfter)
            start = AlignToFour(base + start) - base;
        // Also keeps length - start from wrapping, in the next round and in the check after the
        // loop.
        if (start > length)
            return;
    }
    // For the last run countOffset holds the run's length, so this checks that its fixed-size
    // fields fit in what is left of the object.
    if (length - start < last->countOffset)
        return;
    // A non-null m_NextStep is what marks the steps as running, hence it is set only after every
    // run has passed its checks.
    m_NextStep = program.StepsBegin();
    m_StepsEnd = program.StepsEnd();
    // The recorded requests start at the object's first one.
    m_NextRequest = m_RequestsEnd;
}

// Pushes the record that all top-level requests search from. A root name that differs is logged
// and the read goes on.
int ConvertingReadTransfer::BeginRootField(const char* name, const char* typeName)
{
    if (m_Plan != nullptr ? !m_Plan->MatchesRootName(name) : !StoredNamesEqual(name, m_OldBaseType.Name()))
        LogError("name != m_OldBaseType.Name ()");
    // The reader was just attached to the object's window.
    m_Limit = m_Cache.GetPosition() + m_Cache.GetBytesLeft();
    m_Positions.emplace_back(m_OldBaseType, typeName, m_BasePosition, int16_t(1), m_BasePosition,
                             m_Plan != nullptr ? m_Plan->GetRootChildren() : m_OldBaseType.Children());
    // Comes after m_Limit and the root record are set, because StartSteps reads the window's end
    // from the one and the requested type from the other.
    if (m_Plan != nullptr && m_Plan->GetProgram().IsReady())
        StartSteps();
    return kStoredFieldVariable;
}

// An array's first child is its count, and the other child is the element. For an array at node 7,
// the count is node 8 and a match at node 9 is an element.
bool ConvertingReadTransfer::IsArrayElement(const PositionRecord& parent, size_t node) const
{
    // Every field found is a sibling of the parent's first child, the node after it.
    return parent.node.GetNode().m_IsArray && node != parent.node.GetIndex() + 1;
}

// Opens the field of a recorded request without a search. A false return means the shortcut does
// not apply, and the caller goes on to the full walk.
bool ConvertingReadTransfer::FollowReplayedRequest(const ConversionPlan::Request& request, PositionRecord& parent,
                                                   ConversionFunction* converter, int& result)
{
    // FindPlannedField fills in a result only when the first search found the field. Fields found
    // by the second search, or not at all, take the full path.
    if (request.replayResult == kStoredFieldAbsent)
        return false;
    // WalkToStoredChild's walk to the recorded match, when the match's
    // position is known or it lies at most one fixed-size sibling on; the
    // walk itself reports data that ends too soon.
    const size_t found = static_cast<size_t>(request.firstMatch);
    // Inside an array one node stands for many elements at different positions, and after a fault
    // a position can't be relied on. In both cases the plan's known positions are neither used nor
    // added to.
    const bool positionsHold = m_Arrays.empty() && !m_Cache.IsOutOfBounds();
    size_t position = parent.childPosition;
    if (!positionsHold || !m_Plan->GetKnownPosition(found, position))
    {
        // A negative step means the distance to the match can't be taken from the tree, for
        // instance because a counted field lies between.
        if (request.firstStep < 0)
            return false;
        position += static_cast<size_t>(request.firstStep);
        if (request.firstStepAligns)
            position = AlignToFour(position);
        // Nothing is marked here. The full walk meets the same end of data and reports it.
        if (position > m_Limit)
            return false;
        if (positionsHold && request.firstStep > 0)
            m_Plan->NotePosition(found, position);
    }
    const TypeTree* tree = m_OldBaseType.GetTree();
    parent.childIterator = TypeTreeIterator(tree, found);
    parent.childPosition = position;
    // Must stay below the last return of false: ElementPosition advances the array's element
    // counter, and falling back to the full search after it would count the same element twice.
    if (request.arrayElement)
        position = ElementPosition(TypeTreeIterator(tree, found), position);
    m_Positions.emplace_back(TypeTreeIterator(tree, found), request.typeName, position, int16_t(1), position,
                             request.matchChild == ConversionPlan::kNone
                                 ? TypeTreeIterator()
                                 : TypeTreeIterator(tree, static_cast<size_t>(request.matchChild)));
    if (request.replayResult == kStoredFieldConvert && converter != nullptr)
        *converter = request.fieldType.converter;
    result = request.replayResult;
    return true;
}

// Searches forward from the field found last, then once more from the first sibling. With a, b and
// c stored and c found last, a request for a fails in the first pass and succeeds in the second.
int32_t ConvertingReadTransfer::FindUnplannedField(const PositionRecord& parent, size_t& position, const char* name)
{
    // The search starts at the last found field itself, not after it, so repeated requests for an
    // array's element find the same node. Renames are left out of this pass.
    TypeTreeIterator found = FindStoredChild(parent.childIterator, position, name, nullptr);
    if (found.IsNull())
    {
        // Stored in another order, or under an old name.
        position = parent.startPosition;
        // The position must go back together with the node, as the walk adds up stored sizes from
        // the sibling it starts at.
        found = FindStoredChild(parent.node.Children(), position, name, parent.requestedType);
    }
    return found.IsNull() ? ConversionPlan::kNone : static_cast<int32_t>(found.GetIndex());
}

// Skips no stored bytes. The parent still points at the start of this field, and the next search
// steps over it by its stored size, however much of it was read.
void ConvertingReadTransfer::EndField()
{
    m_Positions.pop_back();
    m_DidReadLastField = true;
}

// The same two searches as FindUnplannedField, with the matching node taken from the replayed
// request or the plan, so the walk only has to find its position. While recording, the answers are
// also stored for later objects.
int32_t ConvertingReadTransfer::FindPlannedField(PositionRecord& parent, const ConversionPlan::Request* replayed,
                                                 size_t& position, const char* name, const char* typeName,
                                                 bool composite, ConversionPlan::FieldType& type)
{
    constexpr int32_t kNone = ConversionPlan::kNone;
    const int32_t searchFrom =
        parent.childIterator.IsNull() ? kNone : static_cast<int32_t>(parent.childIterator.GetIndex());
    int32_t firstMatch = kNone;
    int32_t secondMatch = kNone;
    bool firstAsked = false;
    bool secondAsked = false;

    int32_t found = kNone;
    if (searchFrom != kNone)
    {
        firstMatch = replayed != nullptr ? replayed->firstMatch : m_Plan->FindChild(size_t(searchFrom), name, nullptr);
        firstAsked = true;
        // Walks even when firstMatch is kNone: it then passes all remaining siblings, so data that
        // ends too soon is reported as in the unplanned search. A kNone result can mean either no
        // match or such a fault.
        found = WalkToStoredChild(searchFrom, position, firstMatch);
    }
    const TypeTreeIterator firstChild = parent.node.Children();
    const int32_t first = firstChild.IsNull() ? kNone : static_cast<int32_t>(firstChild.GetIndex());
    if (found == kNone && first != kNone)
    {
        // Stored in another order, or under an old name.
        position = parent.startPosition;
        // This pass gives the requested type, so old names count as matches too.
        secondMatch = replayed != nullptr ? replayed->secondMatch
                                          : m_Plan->FindChild(size_t(first), name, parent.requestedType);
        secondAsked = true;
        found = WalkToStoredChild(first, position, secondMatch);
    }
    const int32_t typedNode = composite ? kNone : found;
    if (typedNode != kNone)
    {
        // The recorded type answer belongs to the node found back then. If this object's walk
        // ended at another node, the plan is asked again.
        type = replayed != nullptr && replayed->typedNode == typedNode
                   ? replayed->fieldType
                   : m_Plan->GetFieldType(static_cast<size_t>(typedNode), typeName);
    }

    if (m_Recording)
    {
        // Every answer a later object may need, not only the ones this one did.
        if (!firstAsked && searchFrom != kNone)
            firstMatch = m_Plan->FindChild(size_t(searchFrom), name, nullptr);
        // Asked even when the first search succeeded: in a later object the walk to the first
        // match may stop on short data, and the replay then needs this answer.
        if (!secondAsked && first != kNone)
            secondMatch = m_Plan->FindChild(size_t(first), name, parent.requestedType);
        ConversionPlan::Request request{
            name,       typeName,    parent.requestedType, static_cast<int32_t>(parent.node.GetIndex()), searchFrom,
            firstMatch, secondMatch, typedNode,            type,                                          composite};
        // What a replay needs to follow the request at once, when the first
        // search finds it.
        if (found != kNone && found == firstMatch && (composite || typedNode == found))
        {
            const TypeTreeIterator match(m_OldBaseType.GetTree(), size_t(found));
            const TypeTreeIterator matchChild = match.Children();
            request.matchChild = matchChild.IsNull() ? kNone : static_cast<int32_t>(matchChild.GetIndex());
            // The same answer BeginMemberField gives for this match, so that a replay can return
            // it without looking at the node again.
            request.replayResult = StoredFieldResult(match.GetNode(), composite || type.matches);
            request.arrayElement = IsArrayElement(parent, size_t(found));
        }
        // When the plan does not take the request, recording ends for this read. The node found is
        // still valid and is returned.
        if (!m_Plan->Record(request))
        {
            m_Recording = false;
            m_Plan->EndRecording(true);
        }
    }
    return found;
}

// Hands out the recorded requests strictly in order. A request is used up once it is confirmed,
// even if FollowReplayedRequest then declines it.
const ConversionPlan::Request* ConvertingReadTransfer::ReplayRequest(const PositionRecord& parent, const char* name,
                                                                      const char* typeName, bool composite)
{
    if (m_NextRequest == m_RequestsEnd)
        return nullptr;
    const ConversionPlan::Request& request = *m_NextRequest;
    const int32_t searchFrom = parent.childIterator.IsNull() ? ConversionPlan::kNone
                                                             : static_cast<int32_t>(parent.childIterator.GetIndex());
    // The addresses are compared first because that is cheap. Equal addresses can still hold
    // changed text, so the text is confirmed last unless fixedText rules that out. Parent and
    // search point count too, since the recorded matches depend on them.
    if (request.name == name && request.typeName == typeName && request.renameType == parent.requestedType &&
        request.composite == composite && request.parent == static_cast<int32_t>(parent.node.GetIndex()) &&
        request.searchFrom == searchFrom &&
        (request.fixedText || m_Plan->ConfirmRequestText(request, name, typeName, parent.requestedType)))
    {
        ++m_NextRequest;
        return &request;
    }
    // One difference ends the replay for the rest of the object: the requests after it can no
    // longer be lined up with the recorded order.
    m_NextRequest = m_RequestsEnd;
    return nullptr;
}

// Returns match with position at its start, or kNone when there is no match or the data ended
// before it. A match of kNone walks to the last sibling.
int32_t ConvertingReadTransfer::WalkToStoredChild(int32_t child, size_t& position, int32_t match)
{
    // The plan knows which sibling matches; the ones before it are still
    // skipped here, since their sizes are in this object's data.
    // Outside arrays every stored field has one position per object, and
    // a position is known only after a walk from the first sibling passed
    // it without fault; walking there again would read the same counts.
    const bool positionsHold = m_Arrays.empty() && !m_Cache.IsOutOfBounds();
    if (positionsHold && match != ConversionPlan::kNone &&
        m_Plan->GetKnownPosition(static_cast<size_t>(match), position))
        return match;
    const TypeTree* tree = m_OldBaseType.GetTree();
    for (; child != ConversionPlan::kNone && child != match; child = m_Plan->NextSibling(size_t(child)))
    {
        if (!SkipStoredField(TypeTreeIterator(tree, size_t(child)), position))
            return ConversionPlan::kNone;
        const int32_t next = m_Plan->NextSibling(size_t(child));
        // The position after skipping one sibling, padding included, is the start of the next. It
        // is noted so that later walks in this object can jump there.
        if (positionsHold && next != ConversionPlan::kNone)
            m_Plan->NotePosition(static_cast<size_t>(next), position);
    }
    return child;
}

// Advances child and position together, so on a match position is the start of the returned field.
// Old names are considered only when renameType is given.
TypeTreeIterator ConvertingReadTransfer::FindStoredChild(TypeTreeIterator child, size_t& position, const char* name,
                                                         const char* renameType)
{
    const FieldNameSet* oldNames = renameType != nullptr ? FindFieldRenames(renameType, name) : nullptr;
    for (; !child.IsNull(); child = child.Next())
    {
        const char* storedName = child.Name();
        if (StoredNamesEqual(storedName, name) || (oldNames != nullptr && oldNames->count(storedName) != 0))
            return child;
        // A null iterator here looks the same as a field that is not stored. The difference shows
        // in the reader, which SkipStoredField has marked corrupted.
        if (!SkipStoredField(child, position))
            return TypeTreeIterator();
    }
    return child;
}

// The plan answers with the sibling's index directly. Without a plan the tree's own iterator is
// used, and both end in a null iterator.
TypeTreeIterator ConvertingReadTransfer::NextStoredSibling(const TypeTreeIterator& node) const
{
    if (m_Plan == nullptr)
        return node.Next();
    const int32_t next = m_Plan->NextSibling(node.GetIndex());
    return next != ConversionPlan::kNone ? TypeTreeIterator(node.GetTree(), static_cast<size_t>(next))
                                         : TypeTreeIterator();
}

// Gives the position of the next element of the innermost open array, given the first one's. Each
// call moves on by one element, so it must be called exactly once for each element opened.
size_t ConvertingReadTransfer::ElementPosition(const TypeTreeIterator& element, size_t first)
{
    if (m_Arrays.empty())
        return first;
    ArrayRecord& array = m_Arrays.back();
    const int32_t index = array.elementCounter++;
    const TypeTreeNode& node = element.GetNode();
    // With the first element at 40 and 12-byte elements, the third call has index 2 and gives 40 +
    // 24 = 64.
    if (HasFixedStoredSize(node))
        return first + static_cast<size_t>(node.m_ByteSize) * static_cast<size_t>(index);

    // Sequential access walks on from the element found last.
    size_t position = first;
    int32_t at = 0;
    // BeginArray starts cachedElementIndex at the largest int32, so the first element does not
    // take this branch and starts from first. From then on the cached element is the one before,
    // and a single skip is enough.
    if (array.cachedElementIndex <= index)
    {
        position = array.cachedElementPosition;
        at = array.cachedElementIndex;
    }
    for (; at < index; ++at)
    {
        if (!SkipStoredField(element, position))
            break;
    }
    // The index actually reached is stored with its position, so the two agree even if the walk
    // broke off. Elements of 5 and 7 bytes from position 40 give 40, 45 and 52 on three calls.
    array.cachedElementIndex = at;
    array.cachedElementPosition = position;
    return position;
}

// Moves position past one stored field, reading from the data only the counts it needs. On false
// the reader is marked corrupted and position must not be used.
bool ConvertingReadTransfer::SkipStoredField(const TypeTreeIterator& node, size_t& position)
{
    const TypeTreeNode& stored = node.GetNode();
    // The node's own trailing padding does not rule out this branch, as it is added below. Padding
    // inside the node does, because its size then depends on where the node starts.
    if (stored.m_ByteSize >= 0 && !HasMetaFlag(stored.m_MetaFlag, kMetaAnyChildAligns))
        position += static_cast<size_t>(stored.m_ByteSize);
    else if (stored.m_IsArray)
    {
        const int32_t count = ReadStoredValue<int32_t>(position);
        position += 4;
        const TypeTreeIterator sizeNode = node.Children();
        const TypeTreeIterator element = sizeNode.IsNull() ? TypeTreeIterator() : NextStoredSibling(sizeNode);
        if (count > 0 && !element.IsNull())
        {
            // Checked before the elements are walked, so a damaged count can't cause a loop of up
            // to two billion rounds.
            if (!FitsStoredElements(count, element, position))
                return false;
            // An array at 100 with a count of 3 and 12-byte elements ends at 104 + 36 = 140.
            if (HasFixedStoredSize(element.GetNode()))
                position += static_cast<size_t>(element.GetNode().m_ByteSize) * static_cast<size_t>(count);
            else
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    if (!SkipStoredField(element, position))
                        return false;
                }
            }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = NextStoredSibling(child))
        {
            if (!SkipStoredField(child, position))
                return false;
        }
    }
    // Applied after the content and to the position in the stream, so the same field can take a
    // different number of bytes in different places.
    if (HasMetaFlag(stored.m_MetaFlag, kMetaAlignAfter))
        position = AlignToFour(position);

    // Stored data that would end past the window: the tree and the bytes disagree.
    if (position > m_Limit)
    {
        NoteRead(position, 0);
        m_Cache.MarkCorrupted();
        return false;
    }
    return true;
}

// Points the record on top at element index of a fixed-size array, so one record can serve all
// elements instead of a push and a pop for each.
bool ConvertingReadTransfer::SelectFixedArrayElement(size_t firstPosition, int32_t index)
{
    PositionRecord& record = m_Positions.back();
    const int64_t elementSize = record.node.GetNode().m_ByteSize;
    // Computed in 64 bits, where a non-negative index times a non-negative 32-bit size can't
    // overflow. The test start > m_Limit comes before the subtraction so that it can't wrap. From
    // 100 with 12-byte elements, index 2 starts at 124 and needs a limit of at least 136.
    const uint64_t start = uint64_t(firstPosition) + uint64_t(elementSize) * uint64_t(index);
    if (index < 0 || elementSize < 0 || firstPosition > m_Limit || start > m_Limit ||
        uint64_t(elementSize) > m_Limit - start)
    {
        NoteRead(firstPosition, 0);
        m_Cache.MarkCorrupted();
        return false;
    }
    // The search point goes back to the element's start and first member. Otherwise the lookups
    // would go on from the member found last in the previous element.
    record.startPosition = static_cast<size_t>(start);
    record.childPosition = record.startPosition;
    record.childIterator = record.node.Children();
    return true;
}

// Expects the array's record on top of m_Positions, so it belongs between BeginArray and EndArray,
// before memory is sized from the count. A negative count marks the reader corrupted.
bool ConvertingReadTransfer::AcceptStoredCount(int32_t count)
{
    const PositionRecord& array = m_Positions.back();
    const TypeTreeIterator sizeNode = array.node.Children();
    const TypeTreeIterator element = sizeNode.IsNull() ? TypeTreeIterator() : NextStoredSibling(sizeNode);
    if (count >= 0)
        return FitsStoredElements(count, element, array.startPosition);
    m_Cache.MarkCorrupted();
    return false;
}

// Expects a count that is not negative, as a negative one would turn into a huge unsigned number.
// Both callers check this first.
bool ConvertingReadTransfer::FitsStoredElements(int32_t count, const TypeTreeIterator& element, size_t position)
{
    // Every element takes at least one byte, or its fixed stored size; so
    // does one the stored tree lacks.
    uint64_t minimum = 1;
    if (!element.IsNull() && HasFixedStoredSize(element.GetNode()) && element.GetNode().m_ByteSize > 0)
        minimum = uint64_t(element.GetNode().m_ByteSize);
    const uint64_t left = position < m_Limit ? m_Limit - position : 0;
    // A lower bound only. With 3000 bytes left, 1000 elements of 4 bytes are refused, while 1000
    // elements of variable size pass and are checked as they are walked.
    if (uint64_t(count) * minimum <= left)
        return true;
    NoteRead(position, static_cast<size_t>(uint64_t(count) * minimum));
    m_Cache.MarkCorrupted();
    return false;
}

// On true the array's record and an ArrayRecord stay open until EndArray. On false nothing is
// open. size keeps the caller's value when the stored tree has no such field.
bool ConvertingReadTransfer::BeginArray(const char* name, const char* typeName, int32_t& size)
{
    if (BeginField(name, typeName, nullptr, false) == kStoredFieldAbsent)
        return false;
    ConversionFunction converter = nullptr;
    const int result = BeginField("size", "int", &converter, false);
    if (result == kStoredFieldConvert)
    {
        // Runs before EndField because the converter reads the value of the field currently open.
        if (converter != nullptr)
            converter(&size, *this);
    }
    else if (result != kStoredFieldAbsent)
        size = ReadCurrentField<int32_t>();
    if (result != kStoredFieldAbsent)
        EndField();
    // Added after the count was read, so that the count's lookup still belongs to whatever
    // encloses this array. The last value means that no element position is cached yet.
    m_Arrays.emplace_back(0, size_t(0), 0x7fffffff);
    return true;
}

// Undoes BeginArray in reverse order and must be called only when that returned true.
void ConvertingReadTransfer::EndArray()
{
    m_Arrays.pop_back();
    EndField();
}

// With kTransferFileReferences the stored pair is mapped to an instance ID. Otherwise the value
// under m_FileID is the instance ID itself, and m_PathID is read and dropped.
void ConvertingReadTransfer::TransferPPtr(int32_t& instanceID)
{
    if (m_Flags & kTransferFileReferences)
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        Transfer(fileID, "m_FileID");
        Transfer(pathID, "m_PathID");
        instanceID = LocalIdentifierToInstanceID(fileID, pathID);
    }
    else
    {
        int64_t pathID = 0;
        Transfer(instanceID, "m_FileID");
        Transfer(pathID, "m_PathID");
    }
}

// First half of a two-part read: reports the byte count so that the caller can provide memory, and
// remembers where the bytes start. Only one position is kept, so TransferTypelessData must follow
// before the next call.
void ConvertingReadTransfer::TransferTypeless(int32_t* count, const char* name, TransferMetaFlags)
{
    int32_t stored = 0;
    if (!BeginArray(name, "TypelessData", stored))
    {
        *count = 0;
        return;
    }
    // The bytes follow the stored count.
    m_TypelessPosition = m_Positions.back().startPosition + 4;
    *count = AcceptStoredCount(stored) ? stored : 0;
    // Closed only now, because the position and AcceptStoredCount both use the array's record on
    // top of m_Positions.
    EndArray();
}

void ConvertingReadTransfer::TransferTypelessData(int32_t count, void* data)
{
    // Leaving the bytes unread does not disturb later fields, whose positions come from the stored
    // tree and its counts.
    if (count <= 0 || data == nullptr)
        return;
    ReadContiguous(static_cast<uint8_t*>(data), static_cast<size_t>(count), m_TypelessPosition);
}

// Sets the version the requesting code has for the current type. New records start at 1, so a type
// that does not call this is compared as version 1.
void ConvertingReadTransfer::SetVersion(int16_t version)
{
    m_Positions.back().version = version;
}

bool ConvertingReadTransfer::IsCurrentVersion() const
{
    const PositionRecord& current = m_Positions.back();
    return static_cast<int16_t>(current.node.GetNode().m_Version) == current.version;
}

bool ConvertingReadTransfer::IsStoredVersion(int16_t version) const
{
    return static_cast<int16_t>(m_Positions.back().node.GetNode().m_Version) == version;
}

bool ConvertingReadTransfer::IsStoredVersionAtMost(int16_t version) const
{
    return static_cast<int16_t>(m_Positions.back().node.GetNode().m_Version) <= version;
}

// Strictly less, unlike IsStoredVersionAtMost. With a stored version of 2,
// IsStoredVersionAtMost(2) holds and IsVersionOlderThan(2) does not.
bool ConvertingReadTransfer::IsVersionOlderThan(int16_t version) const
{
    return static_cast<int16_t>(m_Positions.back().node.GetNode().m_Version) < version;
}

void ConvertingReadTransfer::SetCurrentTypeName(const char* typeName)
{
    // The steps confirmed the object's type once, when they started.
    if (m_NextStep != nullptr && m_Positions.size() == 1 && typeName != m_Positions.back().requestedType)
        LeaveSteps();
    m_Positions.back().requestedType = typeName;
}

// Takes the next step if the request is the one compiled, including its text. Any difference, or
// the end of the steps, leaves the program for the rest of this object and returns null.
const ConversionProgram::Step* ConvertingReadTransfer::TakeStepWithText(const char* name, const char* typeName,
                                                                         const void* valueKind)
{
    const ConversionProgram::Step* step = m_NextStep;
    const char* renameType = m_Positions.back().requestedType;
    if (step != m_StepsEnd && step->valueKind == valueKind && step->name == name && step->typeName == typeName &&
        step->renameType == renameType && m_Plan->GetProgram().ConfirmStepText(*step, name, typeName, renameType))
    {
        // Moved on before the step's action is done, so a later LeaveSteps counts this step among
        // those taken.
        m_NextStep = step + 1;
        return step;
    }
    LeaveSteps();
    return nullptr;
}

// Hands the object over to the lookups. m_NextStep is cleared last, since the sync needs it and
// the read extent is taken while the steps still count as running.
void ConvertingReadTransfer::LeaveSteps()
{
    SyncRootWithSteps(m_NextStep);
    m_ReadExtent = GetReadExtent();
    m_NextStep = nullptr;
}

// Goes back from end to the latest step that found a field and sets the root's search point there.
// If no step found one, the root stays at its first child, as BeginRootField left it.
void ConvertingReadTransfer::SyncRootWithSteps(const ConversionProgram::Step* end)
{
    // The last top-level field a step found is where the lookups go on from.
    const ConversionProgram& program = m_Plan->GetProgram();
    for (const ConversionProgram::Step* step = end; step != program.StepsBegin();)
    {
        // A lookup that finds nothing leaves the search point alone, so absent steps are passed
        // over.
        if ((--step)->field < 0)
            continue;
        PositionRecord& root = m_Positions.front();
        const size_t node = size_t(program.FieldsBegin()[step->field].node);
        root.childIterator = TypeTreeIterator(m_OldBaseType.GetTree(), node);
        root.childPosition = PositionOf(step->place);
        return;
    }
}

void ConvertingReadTransfer::NoteDirectTopLevelRequest()
{
    // This request is not part of the program's sequence, so the steps after it would no longer
    // line up.
    if (m_NextStep != nullptr)
        LeaveSteps();
    // Class code that opens top-level fields itself does so for every object.
    m_StepsRefused = m_CompilingSteps;
}

// Notes which top-level fields the coming lookup will walk past. It must run before that lookup,
// which moves the root's search point.
ConversionProgram::Step ConvertingReadTransfer::BeginStep(const char* name, const char* typeName)
{
    using Action = ConversionProgram::Action;
    ConversionProgram::Step step{name, typeName, m_Positions.back().requestedType, nullptr, nullptr,
                                 ConversionPlan::kNone, -1, {{-1, -1}, {-1, -1}}, -1, {-1, 0}, {-1, 0}, {-1, 0}, 0, 0, Action::kAbsent,
                                 false, nullptr};
    if (m_StepsRefused)
        return step;
    // The top-level fields the lookup walks past, as the unplanned search walks them.
    const PositionRecord& root = m_Positions.back();
    if (root.childIterator.IsNull())
        return step;
    const ConversionPlan& plan = *m_Plan;
    // For kNone, FieldOfNode gives the number of fields, so one less is the last field's index.
    const int32_t lastField = ConversionProgram::FieldOfNode(plan, ConversionPlan::kNone) - 1;
    const int32_t searchFrom = static_cast<int32_t>(root.childIterator.GetIndex());
    const int32_t firstMatch = m_Plan->FindChild(size_t(searchFrom), name, nullptr);
    // With field 2 found last and the match at field 4, the range is 2 to 3. If the match is field
    // 2 itself the range is 2 to 1, which EndCompiling treats as empty.
    step.walks[0][0] = ConversionProgram::FieldOfNode(plan, searchFrom);
    step.walks[0][1] = firstMatch != ConversionPlan::kNone ? ConversionProgram::FieldOfNode(plan, firstMatch) - 1
                                                            : lastField;
    // The first search then ran to the last field and a second one starts at field 0, with
    // renames. With six fields, a search from 2 and a match at 1, the ranges are 2 to 5 and 0 to
    // 0.
    if (firstMatch == ConversionPlan::kNone)
    {
        const size_t first = root.node.Children().GetIndex();
        const int32_t secondMatch = m_Plan->FindChild(first, name, root.requestedType);
        step.walks[1][0] = 0;
        step.walks[1][1] = secondMatch != ConversionPlan::kNone ? ConversionProgram::FieldOfNode(plan, secondMatch) - 1
                                                                 : lastField;
    }
    return step;
}

// Completes the step once the lookup is done. An absent field's step is added right here. For a
// found one, true tells the caller that the step is not added yet, with kLookUp as its action so
// far.
bool ConvertingReadTransfer::FindStepField(ConversionProgram::Step& step, bool found)
{
    if (m_StepsRefused)
        return false;
    if (found)
    {
        // Read from the root's record, so the record opened for the field itself must be closed by
        // now.
        step.node = static_cast<int32_t>(m_Positions.back().childIterator.GetIndex());
        step.field = ConversionProgram::FieldOfNode(*m_Plan, step.node);
        step.action = ConversionProgram::Action::kLookUp;
        return true;
    }
    m_Plan->GetProgram().AddStep(step);
    return false;
}

// Whether a stored container is a 4-byte count directly followed by elements that need no
// conversion. Each name must match the very node expected, because the direct action reads the
// bytes without looking at the tree.
bool ConvertingReadTransfer::StoredArrayFits(int32_t node, const char* elementType, size_t elementSize)
{
    // The requests TransferSTLStyleArray makes, each found by the first
    // search from where the lookup starts, with the requested type.
    const TypeTree* tree = m_OldBaseType.GetTree();
    const TypeTreeIterator array = TypeTreeIterator(tree, size_t(node)).Children();
    if (array.IsNull() || m_Plan->FindChild(array.GetIndex(), "Array", nullptr) != int32_t(array.GetIndex()) ||
        !m_Plan->GetFieldType(array.GetIndex(), "Array").matches)
        return false;
    const TypeTreeIterator size = array.Children();
    if (size.IsNull() || m_Plan->FindChild(size.GetIndex(), "size", nullptr) != int32_t(size.GetIndex()) ||
        !m_Plan->GetFieldType(size.GetIndex(), "int").matches || !HasFixedStoredSize(size.GetNode()) ||
        size.GetNode().m_ByteSize != int32_t(sizeof(int32_t)))
        return false;
    const int32_t data = m_Plan->NextSibling(size.GetIndex());
    if (data == ConversionPlan::kNone || m_Plan->FindChild(size.GetIndex(), "data", nullptr) != data ||
        !m_Plan->GetFieldType(size_t(data), elementType).matches)
        return false;
    const TypeTreeNode& element = tree->GetNode(size_t(data));
    // Equal type names are not enough: the stored size must equal the size in memory, with no
    // padding, for the elements to lie as one block.
    return HasFixedStoredSize(element) && element.m_ByteSize == int32_t(elementSize);
}

// Accepts only m_FileID directly followed by m_PathID, each stored with the requested type.
// pathOffset is written only on success.
bool ConvertingReadTransfer::StoredReferenceFits(int32_t node, uint32_t& pathOffset)
{
    const TypeTreeIterator file = TypeTreeIterator(m_OldBaseType.GetTree(), size_t(node)).Children();
    if (file.IsNull() || m_Plan->FindChild(file.GetIndex(), "m_FileID", nullptr) != int32_t(file.GetIndex()) ||
        !m_Plan->GetFieldType(file.GetIndex(), "int").matches || !HasFixedStoredSize(file.GetNode()))
        return false;
    const int32_t path = m_Plan->NextSibling(file.GetIndex());
    if (path == ConversionPlan::kNone || m_Plan->FindChild(file.GetIndex(), "m_PathID", nullptr) != path ||
        !m_Plan->GetFieldType(size_t(path), "SInt64").matches)
        return false;
    // m_FileID has a fixed size and no padding after it, so its size is the distance to m_PathID:
    // a 4-byte file ID gives 4.
    pathOffset = static_cast<uint32_t>(file.GetNode().m_ByteSize);
    return true;
}

// Runs a step's converter as if the field had been opened by a lookup. The converter is called
// without a check, so the step must have one.
void ConvertingReadTransfer::ConvertStoredField(const ConversionProgram::Step& step, void* data, size_t position)
{
    // Converters read the current field's stored value.
    const TypeTreeIterator node(m_OldBaseType.GetTree(), size_t(step.node));
    m_Positions.emplace_back(node, step.typeName, position, int16_t(1), position, node.Children());
    // While the converter runs, its reads must not be taken for the program's next steps. The
    // pointer is put back afterwards so that the next request goes on with them.
    const ConversionProgram::Step* next = m_NextStep;
    m_NextStep = nullptr;
    step.converter(data, *this);
    m_NextStep = next;
    m_Positions.pop_back();
}
