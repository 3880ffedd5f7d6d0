// Building a conversion program: the steps as compiled, and the sizing of
// the top-level stored fields the steps use.
#include "Runtime/Serialize/ConversionProgram.h"

#include <algorithm>

#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/ProgramText.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The branch a walk past the node takes: a fixed size from the tree alone.
bool IsSkippedBySize(const TypeTreeNode& node)
{
    return node.m_ByteSize >= 0 && !HasMetaFlag(node.m_MetaFlag, kMetaAnyChildAligns);
}

// A walk past an array node reads its count and, when its element has a
// fixed positive size, steps over count elements: the element's size, or 0.
uint32_t CountedElementSize(const ConversionPlan& plan, const TypeTreeIterator& array)
{
    const TypeTreeIterator size = array.Children();
    if (size.IsNull())
        return 0;
    const int32_t element = plan.NextSibling(size.GetIndex());
    if (element == ConversionPlan::kNone)
        return 0;
    const TypeTreeNode& node = plan.GetTree().GetNode(size_t(element));
    if (!IsSkippedBySize(node) || HasMetaFlag(node.m_MetaFlag, kMetaAlignAfter) || node.m_ByteSize <= 0)
        return 0;
    return static_cast<uint32_t>(node.m_ByteSize);
}
}

ConversionProgram::ConversionProgram()
    : m_Steps(kMemSerializationId), m_Texts(kMemSerializationId), m_Fields(kMemSerializationId),
      m_Runs(kMemSerializationId)
{
}

bool ConversionProgram::BeginCompiling()
{
    if (m_Ready || m_Compiling || m_Refused)
        return false;
    m_Compiling = true;
    m_Steps.clear();
    m_Texts.clear();
    return true;
}

void ConversionProgram::AddStep(const Step& step)
{
    if (!m_Compiling)
        return;
    RequestText text;
    // The type text decides nothing the value kind does not, except for a
    // lookup's and a basic value's answers.
    const bool typeDecides =
        step.action == Action::kCopy || step.action == Action::kConvert || step.action == Action::kConvertNumber ||
        step.action == Action::kLookUp;
    if (!MakeRequestText(text, step.name, step.typeName, step.renameType, typeDecides))
    {
        // Too long to confirm: the next objects would make the same request.
        m_Compiling = false;
        m_Refused = true;
        return;
    }
    Step& added = m_Steps.emplace_back(step);
    added.fixedText = !text.checkName && !text.checkType && !text.checkRename;
    m_Texts.push_back(text);
}

void ConversionProgram::EndCompiling(bool keep, bool sharedReason, const ConversionPlan& plan)
{
    if (!m_Compiling)
        return;
    m_Compiling = false;
    if (sharedReason)
        m_Refused = true;
    size_t used = 0;
    for (const Step& step : m_Steps)
    {
        used = step.field + 1 > int32_t(used) ? size_t(step.field + 1) : used;
        for (const auto& walk : step.walks)
            used = walk[1] + 1 > int32_t(used) ? size_t(walk[1] + 1) : used;
    }
    // The steps confirm their requests' type once per object: a class that
    // changed it between its fields keeps the lookups.
    const auto otherType = [this](const Step& step) { return step.renameType != m_Steps.begin()->renameType; };
    if (!keep || m_Steps.empty() || std::any_of(m_Steps.begin(), m_Steps.end(), otherType) || used > kMaxFields ||
        !DescribeFields(plan, used) || !PlaceFields())
    {
        m_Refused = m_Refused || (keep && !m_Steps.empty());
        m_Steps.clear();
        m_Texts.clear();
        return;
    }
    for (Step& step : m_Steps)
    {
        // A run the pass does not size as this one's elements, or a value
        // reaching past the stored field, takes the lookup, whose answers
        // depend on the type text.
        const StoredField* stored = step.field >= 0 ? &m_Fields[size_t(step.field)] : nullptr;
        const bool runSized = stored != nullptr && stored->counted && stored->elementSize == step.size;
        const bool valueInside = stored != nullptr && !stored->counted && step.reads <= stored->fixedSize;
        if ((step.action == Action::kContiguousArray && !runSized) ||
            ((step.action == Action::kCopy || step.action == Action::kConvertNumber ||
              step.action == Action::kReference) &&
             !valueInside))
        {
            step.action = Action::kLookUp;
            RequestText& text = m_Texts[size_t(&step - m_Steps.begin())];
            text.checkType = !IsReadOnlyProgramText(step.typeName);
            step.fixedText = step.fixedText && !text.checkType;
        }
        step.walkedCount = -1;
        for (const auto& walk : step.walks)
        {
            for (int32_t field = walk[0]; field >= 0 && field <= walk[1]; ++field)
            {
                if (m_Fields[size_t(field)].counted && field > step.walkedCount)
                    step.walkedCount = field;
            }
        }
        constexpr Place kNowhere{-1, 0};
        step.place = stored != nullptr ? stored->place : kNowhere;
        step.walked = step.walkedCount >= 0 ? m_Fields[size_t(step.walkedCount)].place : kNowhere;
    }
    NoteReadEnds();
    Step end = m_Steps.back();
    end.fixedText = false;
    m_Steps.push_back(end);
    for (Step& step : m_Steps)
        step.fixedKind = step.fixedText ? step.valueKind : nullptr;
    m_Ready = true;
}

namespace
{
bool IsBefore(ConversionProgram::Place a, ConversionProgram::Place b)
{
    return a.run < b.run || (a.run == b.run && a.offset < b.offset);
}
}

void ConversionProgram::NoteReadEnds()
{
    Place furthest{-1, 0};
    for (Step& step : m_Steps)
    {
        // The checked actions note their reads as they make them.
        if (step.action < Action::kConvert)
        {
            if (step.walked.run >= 0 && IsBefore(furthest, Place{step.walked.run, step.walked.offset + 4}))
                furthest = Place{step.walked.run, step.walked.offset + 4};
            Place end = step.place;
            if (step.action == Action::kContiguousArray)
                end.offset = kRunEnd;
            else if (step.action != Action::kAbsent)
                end.offset += step.reads;
            if (step.action != Action::kAbsent && IsBefore(furthest, end))
                furthest = end;
        }
        step.readEnd = furthest;
    }
}

bool ConversionProgram::PlaceFields()
{
    // Far below the largest offset, so an offset with a value's size added
    // never reaches kRunEnd.
    constexpr uint64_t kMaxRunOffset = UINT32_MAX / 2;
    m_Runs.clear();
    uint64_t offset = 0;
    bool alignedStart = false;
    for (StoredField& field : m_Fields)
    {
        if (offset > kMaxRunOffset)
            return false;
        field.place = Place{int32_t(m_Runs.size()), uint32_t(offset)};
        if (field.counted)
        {
            m_Runs.push_back(Run{uint32_t(offset), field.elementSize, field.alignAfter, alignedStart});
            offset = 0;
            alignedStart = false;
            continue;
        }
        offset += field.fixedSize;
        if (field.alignAfter)
        {
            offset = (offset + 3) & ~uint64_t(3);
            alignedStart = true;
        }
    }
    if (offset > kMaxRunOffset)
        return false;
    m_Runs.push_back(Run{uint32_t(offset), 0, false, alignedStart});
    return true;
}

void ConversionProgram::Forget()
{
    m_Steps.clear();
    m_Texts.clear();
    m_Fields.clear();
    m_Runs.clear();
    m_Compiling = false;
    m_Ready = false;
    m_Refused = false;
}

bool ConversionProgram::ConfirmStepText(const Step& step, const char* name, const char* typeName,
                                        const char* renameType) const
{
    return ::ConfirmRequestText(m_Texts[static_cast<size_t>(&step - m_Steps.begin())], name, typeName, renameType);
}

int32_t ConversionProgram::FieldOfNode(const ConversionPlan& plan, int32_t node)
{
    const TypeTreeIterator first = plan.GetTree().Root().Children();
    int32_t field = 0;
    for (int32_t at = first.IsNull() ? ConversionPlan::kNone : int32_t(first.GetIndex()); at != ConversionPlan::kNone;
         at = plan.NextSibling(size_t(at)), ++field)
    {
        if (at == node)
            return field;
    }
    return node == ConversionPlan::kNone ? field : -1;
}

bool ConversionProgram::DescribeFields(const ConversionPlan& plan, size_t count)
{
    // Each field as a walk past it sizes it: by the tree's size, or as an
    // array (or a composite whose one member is an array) of fixed-size
    // elements; anything else needs the walk itself.
    m_Fields.clear();
    const TypeTree& tree = plan.GetTree();
    const TypeTreeIterator first = tree.Root().Children();
    int32_t at = first.IsNull() ? ConversionPlan::kNone : int32_t(first.GetIndex());
    for (size_t field = 0; field < count; ++field, at = plan.NextSibling(size_t(at)))
    {
        if (at == ConversionPlan::kNone)
            return false;
        const TypeTreeIterator node(&tree, size_t(at));
        const TypeTreeNode& stored = node.GetNode();
        StoredField described{at, 0, 0, false, HasMetaFlag(stored.m_MetaFlag, kMetaAlignAfter), {-1, 0}};
        if (IsSkippedBySize(stored))
            described.fixedSize = static_cast<uint32_t>(stored.m_ByteSize);
        else
        {
            TypeTreeIterator array = node;
            if (!stored.m_IsArray)
            {
                array = node.Children();
                if (array.IsNull() || plan.NextSibling(array.GetIndex()) != ConversionPlan::kNone ||
                    IsSkippedBySize(array.GetNode()) || !array.GetNode().m_IsArray)
                    return false;
                described.alignAfter = described.alignAfter || HasMetaFlag(array.GetNode().m_MetaFlag, kMetaAlignAfter);
            }
            described.elementSize = CountedElementSize(plan, array);
            if (described.elementSize == 0)
                return false;
            described.counted = true;
        }
        m_Fields.push_back(described);
    }
    return true;
}
