// ConvertingReadTransfer: reads an object whose stored layout (its stored
// type tree) differs from the one the current code transfers. Every field
// the code asks for is looked up by name among the stored fields, its
// position computed from the stored tree, and read there: fields the stored
// data lacks keep their values, fields stored under an old name are found
// through the rename registry, basic fields stored as another type go
// through the converter registry, and class code can test the stored
// version to upgrade old layouts. Data of the other byte order is reversed
// as it is read.
//
// The reader is used only through reads at absolute positions inside the
// object's window. Counts read from the stored data are checked against the
// bytes left before a container is resized or stored elements are skipped;
// a count that cannot be right ends the read like corrupted data does (the
// reader reports it and yields zeros from then on).
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/StoredElements.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeTree.h"

// A stack whose records keep their addresses while on it; the first kInline
// records live inside it, so reading an object of usual depth allocates nothing.
template <class T, size_t kInline>
class StableRecordStack
{
    static_assert(std::is_trivially_destructible_v<T>, "records are dropped without destruction");

public:
    StableRecordStack() = default;
    StableRecordStack(const StableRecordStack&) = delete;
    StableRecordStack& operator=(const StableRecordStack&) = delete;
    ~StableRecordStack() { LabelDeleteObject(m_Overflow, kMemSerializationId); }

    bool empty() const { return m_Size == 0; }
    size_t size() const { return m_Size; }
    T& front() { return Inline()[0]; }
    T& back() { return m_Size <= kInline ? Inline()[m_Size - 1] : m_Overflow->back(); }
    const T& back() const { return m_Size <= kInline ? Inline()[m_Size - 1] : m_Overflow->back(); }
    // Built in place: a record built aside and copied in costs more than its fields.
    template <class... Fields>
    void emplace_back(Fields&&... fields)
    {
        if (m_Size < kInline)
            new (&Inline()[m_Size]) T{std::forward<Fields>(fields)...};
        else
        {
            if (m_Overflow == nullptr)
                m_Overflow = LabelNewObject<Overflow>(kMemSerializationId);
            m_Overflow->push_back(T{std::forward<Fields>(fields)...});
        }
        ++m_Size;
    }
    void pop_back()
    {
        if (m_Size > kInline)
            m_Overflow->pop_back();
        --m_Size;
    }
    void clear()
    {
        if (m_Overflow != nullptr)
            m_Overflow->clear();
        m_Size = 0;
    }

private:
    using Overflow = std::deque<T, stl_allocator<T, kMemSerializationId>>;
    T* Inline() { return std::launder(reinterpret_cast<T*>(m_Storage)); }
    const T* Inline() const { return std::launder(reinterpret_cast<const T*>(m_Storage)); }

    alignas(T) unsigned char m_Storage[kInline * sizeof(T)];
    size_t m_Size = 0;
    Overflow* m_Overflow = nullptr;
};

// One address per C++ type transferred: what a compiled step confirms the
// value's type by.
template <class T>
struct TransferredValueKind
{
    static constexpr char kTag = 0;
};

// Values a compiled step reads whole: references, and containers of basic
// elements stored back to back.
template <class T>
constexpr bool kIsReferenceValue = false;
template <class T>
constexpr bool kIsReferenceValue<PPtr<T>> = true;
template <class T>
constexpr bool kIsContiguousArrayValue = false;
template <class T, class Allocator>
constexpr bool kIsContiguousArrayValue<std::vector<T, Allocator>> = HasContiguousBasicElements<std::vector<T, Allocator>>();
template <class T, size_t Alignment>
constexpr bool kIsContiguousArrayValue<DynamicArray<T, Alignment>> =
    HasContiguousBasicElements<DynamicArray<T, Alignment>>();
template <class Traits, class Allocator>
constexpr bool kIsContiguousArrayValue<std::basic_string<char, Traits, Allocator>> = true;

// Results of BeginField.
enum ConvertingReadFieldResult : int
{
    // The stored data has no such field: it keeps its value; no EndField.
    kStoredFieldAbsent = 0,
    // Found with the requested type (or composite), of variable size or containing alignment.
    kStoredFieldVariable = 1,
    // Found with the requested type (or composite) and a fixed stored size.
    kStoredFieldFixed = 2,
    // A basic field stored as another type: the converter, if any, reads it.
    kStoredFieldConvert = -1,
};

class ConvertingReadTransfer : public TransferAllocatorSlot
{
public:
    static constexpr bool kIsReading = true;

    // Reads the object stored at basePosition with the stored tree whose root
    // is storedRoot (owned by the caller). The caller attaches the reader to
    // the object's window before running the object's transfer.
    // A plan of the stored tree (may be null) spares the name lookups.
    ConvertingReadTransfer(const TypeTreeIterator& storedRoot, size_t basePosition, uint32_t flags,
                           MemLabelIdentifier label, ConversionPlan* plan = nullptr);
    // A transfer kept for the reads of many objects, each set up by
    // BeginObject and ended by EndObject: its set-up is paid once.
    explicit ConvertingReadTransfer(MemLabelIdentifier label);
    ConvertingReadTransfer(const ConvertingReadTransfer&) = delete;
    ConvertingReadTransfer& operator=(const ConvertingReadTransfer&) = delete;
    // Ends the object's read, if not ended.
    ~ConvertingReadTransfer();

    // Sets the transfer up for the object stored at basePosition, as the
    // constructor with these arguments does; the last object's read must be ended.
    void BeginObject(const TypeTreeIterator& storedRoot, size_t basePosition, uint32_t flags, ConversionPlan* plan);
    // Ends the plan's recording and compiling, if this read made them.
    void EndObject();

    uint32_t GetFlags() const { return m_Flags; }
    MemLabelIdentifier GetMemoryLabel() const { return m_MemoryLabel; }
    CachedBlockReader& GetCachedReader() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags = kNoTransferMetaFlags)
    {
        if (m_NextStep != nullptr)
        {
            if (const ConversionProgram::Step* step =
                    TakeStep(name, SerializeTraits<T>::GetTypeString(), &TransferredValueKind<T>::kTag))
            {
                // The commonest step, a basic value copied, is taken here.
                if constexpr (SerializeTraits<T>::kIsBasicType)
                {
                    if (step->action == ConversionProgram::Action::kCopy && step->walked.run < 0)
                    {
                        m_DidReadLastField = true;
                        data = LoadStoredValue<T>(StoredAt(step->place));
                        return;
                    }
                }
                RunStep(*step, data, name);
                return;
            }
        }
        else if (m_CompilingSteps && m_Positions.size() == 1)
        {
            CompileStep(data, name);
            return;
        }
        TransferField(data, name);
    }

    // A basic value at the current field's stored position.
    template <class T>
    void TransferBasicData(T& data)
    {
        data = ReadCurrentField<T>();
    }

    // The current field's stored value read as T, byte-reversed for data of
    // the other byte order; what converters read.
    template <class T>
    T ReadCurrentField()
    {
        return ReadStoredValue<T>(GetCurrentPosition());
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        int32_t size = static_cast<int32_t>(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        if (AcceptStoredCount(size))
        {
            ResizeSTLStyleArray(data, static_cast<size_t>(size), m_MemoryLabel);
            ReadElements(data);
        }
        EndArray();
    }

    // Maps and sets: the elements are read into a sequence that starts as
    // the current contents, then replace them.
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferMetaFlags)
    {
        using Element = typename ContainerElement<Container>::Type;
        int32_t size = static_cast<int32_t>(data.size());
        if (!BeginArray("Array", "Array", size))
            return;
        if (AcceptStoredCount(size))
        {
            std::vector<Element, stl_allocator<Element, kMemSerializationId>> elements(data.begin(), data.end());
            elements.resize(static_cast<size_t>(size));
            ReadElements(elements);
            data.clear();
            for (Element& element : elements)
                data.insert(std::move(element));
        }
        EndArray();
    }

    void TransferPPtr(int32_t& instanceID);

    // The stored count, or 0 when the block is absent or its count cannot be right.
    void TransferTypeless(int32_t* count, const char* name, TransferMetaFlags = kNoTransferMetaFlags);
    // The raw bytes of the block found last; never byte-reversed.
    void TransferTypelessData(int32_t count, void* data);

    // Positions come from the stored tree, so alignment needs no work here.
    void Align() {}

    int BeginField(const char* name, const char* typeName, ConversionFunction* converter, bool composite)
    {
        if (converter != nullptr)
            *converter = nullptr;
        m_DidReadLastField = false;
        // The object's own field, opened first, spares every object the general lookup's frame.
        if (m_Positions.empty())
            return BeginRootField(name, typeName);
        return BeginMemberField(name, typeName, converter, composite);
    }
    void EndField();
    // Whether the field just transferred was in the stored data.
    bool DidReadLastField() const { return m_DidReadLastField; }

    // False when the array is absent: the container keeps its contents.
    // Otherwise size is the stored count (kept when the stored count is
    // absent) and the array stays open until EndArray.
    bool BeginArray(const char* name, const char* typeName, int32_t& size);
    void EndArray();
    // Whether the open array's stored count can be right (checked against
    // the bytes left, as every container read does); false marks the data
    // corrupted.
    bool AcceptArrayCount(int32_t count) { return AcceptStoredCount(count); }
    // Inside an open "data" field of fixed stored size: makes element index
    // the current field, its position computed in 64 bits from the first
    // element's and checked against the object's window. False (the data
    // marked corrupted) when the element would lie outside it.
    bool SelectFixedArrayElement(size_t firstPosition, int32_t index);
    // After the "data" field was opened to learn the elements' layout: the
    // next "data" opened is the open array's first element again.
    void RestartArrayElements() { m_Arrays.back().elementCounter = 0; }

    // The version the code expects for the current field.
    void SetVersion(int16_t version);
    bool IsCurrentVersion() const;
    bool IsStoredVersion(int16_t version) const;
    bool IsStoredVersionAtMost(int16_t version) const;
    // The question every transfer kind answers: whether the data was stored
    // by a class version before the given one.
    bool IsVersionOlderThan(int16_t version) const;
    // Renames registered under this type name apply to the current field's members.
    void SetCurrentTypeName(const char* typeName);

    size_t GetCurrentPosition() const { return m_Positions.back().startPosition; }
    // One past the furthest stored byte any read asked for.
    size_t GetReadExtent() const
    {
        // The steps taken so far read up to their last one's end.
        if (m_NextStep == nullptr || m_NextStep == m_Plan->GetProgram().StepsBegin())
            return m_ReadExtent;
        const size_t stepsEnd = EndOf((m_NextStep - 1)->readEnd);
        return stepsEnd > m_ReadExtent ? stepsEnd : m_ReadExtent;
    }

private:
    // One open field; class code may write into the top record, so records
    // keep their addresses while on the stack.
    struct PositionRecord
    {
        TypeTreeIterator node;
        const char* requestedType;
        size_t startPosition;
        int16_t version;
        size_t childPosition;
        TypeTreeIterator childIterator;
    };

    struct ArrayRecord
    {
        int32_t elementCounter;
        size_t cachedElementPosition;
        int32_t cachedElementIndex;
    };

    // The field looked up by name in the stored tree and read there.
    template <class T>
    void TransferField(T& data, const char* name)
    {
        ConversionFunction converter = nullptr;
        const int result =
            BeginField(name, SerializeTraits<T>::GetTypeString(), &converter, !SerializeTraits<T>::kIsBasicType);
        if (result == kStoredFieldAbsent)
            return;
        if (result == kStoredFieldConvert)
        {
            if (converter != nullptr)
                converter(&data, *this);
        }
        else
            SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    // A top-level request of the first object read with the plan: read as
    // usual, then compiled to the action that reads it directly next time.
    template <class T>
    void CompileStep(T& data, const char* name)
    {
        using Action = ConversionProgram::Action;
        const char* typeName = SerializeTraits<T>::GetTypeString();
        ConversionProgram::Step step = BeginStep(name, typeName);
        step.valueKind = &TransferredValueKind<T>::kTag;
        m_InStep = true;
        TransferField(data, name);
        m_InStep = false;
        if (!FindStepField(step, m_DidReadLastField))
            return;
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            const ConversionPlan::FieldType type = m_Plan->GetFieldType(size_t(step.node), typeName);
            const StoredNumber source = type.matches ? StoredNumber::kNone : GetEngineConversionSource(type.converter);
            step.action = type.matches                       ? Action::kCopy
                          : source != StoredNumber::kNone ? Action::kConvertNumber
                                                            : Action::kConvert;
            step.converter = type.matches ? nullptr : type.converter;
            step.size = static_cast<uint32_t>(source);
            step.reads = type.matches ? uint32_t(sizeof(T)) : StoredNumberSize(source);
        }
        else if constexpr (kIsContiguousArrayValue<T>)
        {
            using Element = typename ContainerElement<T>::Type;
            if (StoredArrayFits(step.node, SerializeTraits<Element>::GetTypeString(), sizeof(Element)))
            {
                step.action = Action::kContiguousArray;
                step.size = sizeof(Element);
            }
        }
        else if constexpr (kIsReferenceValue<T>)
        {
            if (StoredReferenceFits(step.node, step.size))
            {
                step.action = Action::kReference;
                step.reads = step.size + uint32_t(sizeof(int64_t));
            }
        }
        m_Plan->GetProgram().AddStep(step);
    }

    // A compiled request, confirmed: its action on the object's bytes. One
    // copy per value type, out of line, keeps each class's reading code small.
    template <class T>
    [[gnu::noinline]] void RunStep(const ConversionProgram::Step& step, T& data, const char* name)
    {
        using Action = ConversionProgram::Action;
        if (step.action >= Action::kConvert)
        {
            RunCheckedStep(step, data, name);
            return;
        }
        m_DidReadLastField = step.action != Action::kAbsent;
        if (step.action == Action::kAbsent)
            return;
        const uint8_t* stored = StoredAt(step.place);
        if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            if (step.action == Action::kCopy)
                data = LoadStoredValue<T>(stored);
            else
                data = LoadStoredNumber<T>(static_cast<StoredNumber>(step.size), stored);
        }
        else if constexpr (kIsContiguousArrayValue<T>)
        {
            // The pass found the count non-negative and its elements inside the object.
            const int32_t count = LoadStoredValue<int32_t>(stored);
            AssignStoredElements(data, stored + sizeof(int32_t), static_cast<size_t>(count),
                                 (m_Flags & kTransferSwapByteOrder) != 0, m_MemoryLabel);
        }
        else if constexpr (kIsReferenceValue<T>)
        {
            int32_t instanceID = data.GetInstanceID();
            LoadReference(instanceID, stored, step.size);
            data.SetInstanceID(instanceID);
        }
    }

    // A compiled request whose reads the reader checks: a converter's or the lookup's.
    template <class T>
    [[gnu::noinline]] void RunCheckedStep(const ConversionProgram::Step& step, T& data, const char* name)
    {
        if (step.action == ConversionProgram::Action::kLookUp)
        {
            const ConversionProgram::Step* next = m_NextStep;
            SyncRootWithSteps(&step);
            m_NextStep = nullptr;
            TransferField(data, name);
            m_NextStep = next;
        }
        else
        {
            NoteWalkedCount(step);
            m_DidReadLastField = true;
            if constexpr (SerializeTraits<T>::kIsBasicType)
            {
                if (step.converter != nullptr)
                    ConvertStoredField(step, &data, PositionOf(step.place));
            }
        }
        // After a fault the lookups read zeros and place fields where the pass did not.
        if (m_Cache.IsOutOfBounds())
            LeaveSteps();
    }

    // What the request's lookup would have read walking to the field.
    void NoteWalkedCount(const ConversionProgram::Step& step)
    {
        if (step.walked.run >= 0)
            NoteRead(PositionOf(step.walked), sizeof(int32_t));
    }

    // Where the pass found a top-level field, in the stream and among the object's bytes.
    size_t PositionOf(ConversionProgram::Place place) const { return m_RunStarts[place.run] + place.offset; }
    const uint8_t* StoredAt(ConversionProgram::Place place) const { return m_RunBytes[place.run] + place.offset; }
    size_t EndOf(ConversionProgram::Place end) const
    {
        if (end.run < 0)
            return 0;
        return end.offset == ConversionProgram::kRunEnd ? m_RunEnds[end.run] : PositionOf(end);
    }

    // A value of the object's bytes the pass found inside it, byte-reversed
    // for data of the other byte order. The steps' ends stand for the reads.
    template <class T>
    T LoadStoredValue(const uint8_t* stored)
    {
        if constexpr (std::is_same_v<T, bool>)
            return *stored != 0;
        else
        {
            T value;
            std::memcpy(&value, stored, sizeof(T));
            if (m_Flags & kTransferSwapByteOrder)
                SwapByteOrderInPlace(value);
            return value;
        }
    }

    template <class T>
    [[gnu::always_inline]] T ReadStoredValue(size_t position)
    {
        NoteRead(position, sizeof(T));
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            m_Cache.ReadAt(byte, position);
            return byte != 0;
        }
        else
        {
            T value{};
            m_Cache.ReadAt(value, position);
            if (m_Flags & kTransferSwapByteOrder)
                SwapByteOrderInPlace(value);
            return value;
        }
    }

    // The stored number at position as an engine conversion to T stores it.
    template <class T>
    T LoadStoredNumber(StoredNumber number, const uint8_t* stored)
    {
        switch (number)
        {
            case StoredNumber::kUInt8: return ConvertStoredNumber<T>(LoadStoredValue<uint8_t>(stored));
            case StoredNumber::kInt8: return ConvertStoredNumber<T>(LoadStoredValue<int8_t>(stored));
            case StoredNumber::kUInt16: return ConvertStoredNumber<T>(LoadStoredValue<uint16_t>(stored));
            case StoredNumber::kInt16: return ConvertStoredNumber<T>(LoadStoredValue<int16_t>(stored));
            case StoredNumber::kUInt32: return ConvertStoredNumber<T>(LoadStoredValue<uint32_t>(stored));
            case StoredNumber::kInt32: return ConvertStoredNumber<T>(LoadStoredValue<int32_t>(stored));
            case StoredNumber::kUInt64: return ConvertStoredNumber<T>(LoadStoredValue<uint64_t>(stored));
            case StoredNumber::kInt64: return ConvertStoredNumber<T>(LoadStoredValue<int64_t>(stored));
            case StoredNumber::kFloat: return ConvertStoredNumber<T>(LoadStoredValue<float>(stored));
            case StoredNumber::kDouble: return ConvertStoredNumber<T>(LoadStoredValue<double>(stored));
            case StoredNumber::kNone: break;
        }
        return T{};
    }

    // The elements of an open array, after its count was accepted and the
    // container sized.
    template <class Container>
    void ReadElements(Container& data)
    {
        using Element = typename ContainerElement<Container>::Type;
        if (data.size() == 0)
            return;
        const int probe = BeginField("data", SerializeTraits<Element>::GetTypeString(), nullptr,
                                     !SerializeTraits<Element>::kIsBasicType);
        // A stored array without elements: every element keeps its value.
        if (probe == kStoredFieldAbsent)
            return;
        RestartArrayElements();
        if (probe != kStoredFieldFixed)
        {
            EndField();
            for (Element& element : data)
                Transfer(element, "data");
            return;
        }

        // Same type, fixed layout: every element lies at first + size × index.
        PositionRecord& record = m_Positions.back();
        const size_t first = record.startPosition;
        const size_t elementSize = static_cast<size_t>(record.node.GetNode().m_ByteSize);
        if constexpr (HasContiguousBasicElements<Container>())
        {
            if (elementSize == sizeof(Element))
            {
                ReadContiguous(data.data(), data.size(), first);
                EndField();
                return;
            }
        }
        const TypeTreeIterator members = record.node.Children();
        size_t index = 0;
        for (Element& element : data)
        {
            record.startPosition = first + elementSize * index++;
            record.childPosition = record.startPosition;
            record.childIterator = members;
            ++m_Arrays.back().elementCounter;
            SerializeTraits<Element>::Transfer(element, *this);
        }
        EndField();
    }

    template <class T>
    void ReadContiguous(T* elements, size_t count, size_t position)
    {
        NoteRead(position, count * sizeof(T));
        m_Cache.Seek(position);
        m_Cache.ReadBytes(elements, count * sizeof(T));
        if constexpr (sizeof(T) > 1)
        {
            if (m_Flags & kTransferSwapByteOrder)
                SwapByteOrderArray(elements, count);
        }
    }

    int BeginRootField(const char* name, const char* typeName);
    // A field inside the open one, looked up by name.
    int BeginMemberField(const char* name, const char* typeName, ConversionFunction* converter, bool composite);
    // Without a plan: searches the siblings from child on, advancing position
    // past each one that does not match; with renameType, old names of the
    // field match too.
    TypeTreeIterator FindStoredChild(TypeTreeIterator child, size_t& position, const char* name,
                                     const char* renameType);
    // The same with the plan's answer: match is the sibling the name finds.
    int32_t WalkToStoredChild(int32_t child, size_t& position, int32_t match);
    // A replayed request with a recorded result, its match at a known
    // position or at most one fixed-size sibling on and inside the window:
    // opens the field and sets result. False when the request must be
    // looked up.
    bool FollowReplayedRequest(const ConversionPlan::Request& request, PositionRecord& parent,
                               ConversionFunction* converter, int& result);
    // Whether the stored child node of the open field is an array element
    // (the array's size comes first).
    bool IsArrayElement(const PositionRecord& parent, size_t node) const;
    // Without a plan: the stored node the request finds (kNone when absent) and its position.
    int32_t FindUnplannedField(const PositionRecord& parent, size_t& position, const char* name);
    // With a plan: the same, the answers taken from the replayed request
    // (the recorded one, when it is the same; or null) or looked up.
    int32_t FindPlannedField(PositionRecord& parent, const ConversionPlan::Request* replayed, size_t& position,
                             const char* name, const char* typeName, bool composite, ConversionPlan::FieldType& type);
    // The next recorded request, when it is this one; else the replay ends.
    const ConversionPlan::Request* ReplayRequest(const PositionRecord& parent, const char* name, const char* typeName,
                                                 bool composite);
    TypeTreeIterator NextStoredSibling(const TypeTreeIterator& node) const;
    size_t ElementPosition(const TypeTreeIterator& element, size_t first);
    bool SkipStoredField(const TypeTreeIterator& node, size_t& position);
    // Whether count elements of the open array's stored element fit in the
    // bytes left after the array's start.
    bool AcceptStoredCount(int32_t count);
    bool FitsStoredElements(int32_t count, const TypeTreeIterator& element, size_t position);
    void NoteRead(size_t position, size_t size)
    {
        if (position + size > m_ReadExtent)
            m_ReadExtent = position + size;
    }

    // Sizes the object's top-level stored fields for the program; on data
    // it cannot size, or an object not wholly in the locked block, the
    // read goes without it.
    [[gnu::always_inline]] inline void StartSteps();
    // The next compiled step, when it is this request; else the program
    // ends for this object. Texts in the read-only image are confirmed
    // inline by their addresses.
    [[gnu::always_inline]] const ConversionProgram::Step* TakeStep(const char* name, const char* typeName,
                                                                   const void* valueKind)
    {
        // While the program runs only the root is open, and its type is the steps' own.
        const ConversionProgram::Step* step = m_NextStep;
        if (step->fixedKind == valueKind && step->name == name && step->typeName == typeName)
        {
            m_NextStep = step + 1;
            return step;
        }
        return TakeStepWithText(name, typeName, valueKind);
    }
    const ConversionProgram::Step* TakeStepWithText(const char* name, const char* typeName, const void* valueKind);
    // Ends the program for this object: the root's record as the lookups would have left it.
    void LeaveSteps();
    // The root's record as the lookups would have left it after the steps before end.
    void SyncRootWithSteps(const ConversionProgram::Step* end);
    // A request made at the top level other than through Transfer.
    void NoteDirectTopLevelRequest();
    // A step of the request about to be made at the top level.
    ConversionProgram::Step BeginStep(const char* name, const char* typeName);
    // The found field's place: true when its action is to be chosen; an
    // absent field's step is added here, and nothing while the program is
    // no longer compiled.
    bool FindStepField(ConversionProgram::Step& step, bool found);
    // Whether the stored field at node holds "Array" with "size" and "data"
    // of the element type and size, each found where a lookup finds it.
    bool StoredArrayFits(int32_t node, const char* elementType, size_t elementSize);
    // Whether it holds "m_FileID" and "m_PathID" as a lookup finds them;
    // pathOffset is m_PathID's offset.
    bool StoredReferenceFits(int32_t node, uint32_t& pathOffset);
    void ConvertStoredField(const ConversionProgram::Step& step, void* data, size_t position);
    // m_FileID and m_PathID at position, as TransferPPtr reads them.
    void LoadReference(int32_t& instanceID, const uint8_t* stored, uint32_t pathOffset)
    {
        const int32_t fileID = LoadStoredValue<int32_t>(stored);
        const int64_t pathID = LoadStoredValue<int64_t>(stored + pathOffset);
        instanceID = (m_Flags & kTransferFileReferences) ? LocalIdentifierToInstanceID(fileID, pathID) : fileID;
    }

    uint32_t m_Flags = 0;
    MemLabelIdentifier m_MemoryLabel;
    CachedBlockReader m_Cache;
    size_t m_BasePosition = 0;
    // End of the readable window, taken when the object's root is opened.
    size_t m_Limit = 0;
    size_t m_ReadExtent = 0;
    size_t m_TypelessPosition = 0;
    TypeTreeIterator m_OldBaseType;
    // Deeper nesting than this is rare; it spills to the heap.
    static constexpr size_t kInlinePositions = 32;
    static constexpr size_t kInlineArrays = 16;
    StableRecordStack<PositionRecord, kInlinePositions> m_Positions;
    StableRecordStack<ArrayRecord, kInlineArrays> m_Arrays;
    ConversionPlan* m_Plan = nullptr;
    // The recorded requests still to be replayed.
    const ConversionPlan::Request* m_NextRequest = nullptr;
    const ConversionPlan::Request* m_RequestsEnd = nullptr;
    bool m_Recording = false;
    bool m_DidReadLastField = false;
    // The compiled steps still to come, while the program runs.
    const ConversionProgram::Step* m_NextStep = nullptr;
    const ConversionProgram::Step* m_StepsEnd = nullptr;
    bool m_CompilingSteps = false;
    bool m_StepsRefused = false;
    bool m_InStep = false;
    // Where the pass found each run of the program's top-level fields to start.
    size_t m_RunStarts[ConversionProgram::kMaxFields + 1];
    const uint8_t* m_RunBytes[ConversionProgram::kMaxFields + 1];
    // Where the counted field ending each run ends, before any alignment.
    size_t m_RunEnds[ConversionProgram::kMaxFields + 1];
};

// Inline: a kept transfer sets itself up for every object it reads.
inline void ConvertingReadTransfer::BeginObject(const TypeTreeIterator& storedRoot, size_t basePosition, uint32_t flags,
                                                ConversionPlan* plan)
{
    m_Flags = flags;
    m_BasePosition = basePosition;
    m_ReadExtent = basePosition;
    // The root is copied member by member: the caller has just stored it that
    // way, and one wide load of two narrow stores stalls the processor.
    m_OldBaseType = TypeTreeIterator(storedRoot.GetTree(), storedRoot.GetIndex());
    // A plan answers for its tree's root.
    m_Plan = plan != nullptr && &plan->GetTree() == storedRoot.GetTree() && storedRoot.GetIndex() == 0 ? plan : nullptr;
    // An object whose class code left fields open must not leave them to the next.
    m_Positions.clear();
    m_Arrays.clear();
    m_DidReadLastField = false;
    m_NextStep = nullptr;
    m_StepsEnd = nullptr;
    m_StepsRefused = false;
    m_InStep = false;
    m_CompilingSteps = false;
    m_Recording = false;
    m_NextRequest = nullptr;
    m_RequestsEnd = nullptr;
    if (m_Plan != nullptr)
    {
        m_Plan->Refresh();
        m_Plan->BeginObject();
        m_CompilingSteps = m_Plan->GetProgram().BeginCompiling();
        m_Recording = m_Plan->BeginRecording();
        m_NextRequest = m_Plan->RequestsBegin();
        m_RequestsEnd = m_Plan->RequestsEnd();
    }
}

inline void ConvertingReadTransfer::EndObject()
{
    // A faulty object's requests would not be those of the next objects.
    if (m_Recording)
        m_Plan->EndRecording(!m_Cache.IsOutOfBounds());
    if (m_CompilingSteps)
        m_Plan->GetProgram().EndCompiling(!m_Cache.IsOutOfBounds() && !m_StepsRefused, m_StepsRefused, *m_Plan);
    m_Recording = false;
    m_CompilingSteps = false;
}
