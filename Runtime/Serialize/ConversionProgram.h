// ConversionProgram: the top-level field requests of one current transfer,
// compiled against one stored tree, each to one direct action on the stored
// bytes (copy, convert, a run of basic elements, a reference, nothing for a
// field the data lacks) or, when no direct action fits, to the lookup the
// converting read does anyway.
//
// It is learnt from the first whole object the converting read reads with
// a plan, and run for the next objects of the same stored tree: one pass
// over the object's bytes finds where each run of fixed-size top-level
// fields starts (offsets inside a run come from the tree, the counts of
// the counted fields between runs from the bytes), then each request,
// confirmed to be the one compiled (same value type, same name and type
// text, same type whose renames apply), takes its action, reading the
// bytes in place. A request that differs, a layout the pass cannot size,
// data the pass finds short or an object not wholly in the reader's block
// ends the program for that object: the read goes on as it would have
// without it, from where the program left it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/ConversionPlanText.h"
#include "Runtime/Serialize/TypeConversions.h"

class ConversionPlan;

class ConversionProgram
{
public:
    // Top-level stored fields the pass sizes; a tree with more used ones
    // keeps the lookups.
    static constexpr size_t kMaxFields = 64;

    // The actions before kConvert read only bytes the sizing pass found
    // inside the object, straight from them; the others go through the
    // reader's checked reads.
    enum class Action : uint8_t
    {
        kAbsent,           // the stored data lacks the field: it keeps its value
        kCopy,             // a basic value stored with the requested type
        kConvertNumber,    // a basic value stored as another type, one of the engine's conversions done in place
        kContiguousArray,  // a count and basic elements of the requested type and size
        kReference,        // m_FileID then m_PathID
        kConvert,          // a basic value stored as another type: the converter (if any) reads it
        kLookUp,           // the converting read's own lookup
    };

    // Where a top-level stored field lies: the start of its run (see Run)
    // plus an offset; run -1 for none. As an end, kRunEnd stands for the end
    // of the run's counted field, which no other byte of the run passes.
    struct Place
    {
        int32_t run;
        uint32_t offset;
    };
    static constexpr uint32_t kRunEnd = UINT32_MAX;

    struct Step
    {
        const char* name;
        const char* typeName;
        // The type whose renames apply: the object's requested type.
        const char* renameType;
        // Identifies the C++ type transferred, so the action fits the value.
        const void* valueKind;
        ConversionFunction converter;
        int32_t node;         // the stored field found, -1 when absent
        int32_t field;        // its place among the top-level stored fields, -1 when absent
        // The top-level fields the request's lookup walks past, as up to
        // two ranges [first, last] (-1 for none), and the furthest counted
        // one among them (-1 for none), whose count the lookup reads.
        int32_t walks[2][2];
        int32_t walkedCount;
        // Where the field and the walked count lie, set once the program is built.
        Place place;
        Place walked;
        // One past the furthest byte the direct actions of the steps up to
        // this one read, walked counts included: places only grow along the
        // stored order, so the furthest is known from the tree, and the read
        // extent needs no note per value.
        Place readEnd;
        // kReference: m_PathID's offset from the field's start; kContiguousArray:
        // the element size; kConvertNumber: the StoredNumber read.
        uint32_t size;
        // The bytes a direct action of a field of fixed size reads from its start.
        uint32_t reads;
        Action action;
        bool fixedText;       // every text to confirm lies in the read-only image
        // valueKind when fixedText holds, else null: one comparison confirms both.
        const void* fixedKind;
    };

    // How the pass sizes one top-level stored field.
    struct StoredField
    {
        int32_t node;
        uint32_t fixedSize;    // when not counted
        uint32_t elementSize;  // when counted: an int32 count, then count elements of this size
        bool counted;
        bool alignAfter;
        Place place;
    };

    // The fields from the object's start or a counted field's end up to the
    // next counted field (or the last field sized): fixed sizes, so each lies
    // at an offset from the run's start known from the tree.
    struct Run
    {
        uint32_t countOffset;  // the counted field ending the run; for the last run, its length
        uint32_t elementSize;  // of the counted field
        bool alignAfter;       // after the counted field
        bool alignedStart;     // the offsets hold for a start on a multiple of 4 only
    };

    ConversionProgram();

    // Whether the read starting now compiles its requests.
    bool BeginCompiling();
    // Adds a request as compiled.
    void AddStep(const Step& step);
    // Ends the compiling; the program is kept when keep holds and the plan
    // can size every field the steps use. A program that cannot be built
    // for a reason the next objects share is not tried again.
    void EndCompiling(bool keep, bool sharedReason, const ConversionPlan& plan);
    void Forget();

    bool IsReady() const { return m_Ready; }
    // The type whose renames apply to every step: the object's requested type.
    const char* GetRenameType() const { return m_Steps.begin()->renameType; }
    // A ready program's steps are followed by one that confirms no request
    // by addresses, so a reader finds the end on its slow path.
    const Step* StepsBegin() const { return m_Steps.begin(); }
    const Step* StepsEnd() const { return m_Steps.end() - (m_Ready ? 1 : 0); }
    // The top-level fields the pass sizes, in stored order.
    const StoredField* FieldsBegin() const { return m_Fields.begin(); }
    const StoredField* FieldsEnd() const { return m_Fields.end(); }
    // The runs the pass finds the starts of, in stored order; at least one.
    const Run* RunsBegin() const { return m_Runs.begin(); }
    const Run* RunsEnd() const { return m_Runs.end(); }
    bool ConfirmStepText(const Step& step, const char* name, const char* typeName, const char* renameType) const;

    // The top-level field of a node, -1 when the node is none of them; for
    // kNone, the number of top-level fields.
    static int32_t FieldOfNode(const ConversionPlan& plan, int32_t node);

private:
    // Whether the plan's tree lets the pass size fields [0, count).
    bool DescribeFields(const ConversionPlan& plan, size_t count);
    // Whether the described fields' offsets fit a Place.
    bool PlaceFields();
    // Sets every step's readEnd, once the places are known.
    void NoteReadEnds();

    DynamicArray<Step> m_Steps;
    DynamicArray<RequestText> m_Texts;
    DynamicArray<StoredField> m_Fields;
    DynamicArray<Run> m_Runs;
    bool m_Compiling = false;
    bool m_Ready = false;
    bool m_Refused = false;
};
