// Counted copies of constant strings. The count is a full 32-bit word beside
// the label, so any number of holders can share one copy without the count
// spilling into the label.
#include "Runtime/Objects/ConstantString.h"

#include <cstring>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Threading/AtomicOps.h"

namespace
{
struct CountedHeader
{
    volatile int32_t useCount;
    MemLabelIdentifier label;
};
static_assert(sizeof(CountedHeader) == 8, "the text follows an 8-byte header");

bool IsCommonString(const char* text)
{
    const char* table = GetCommonStringTable();
    return text >= table && text < table + kCommonStringTableSize;
}

// The terminator of the table's last entry: an empty text inside the table.
const char* CommonEmptyString() { return GetCommonStringTable() + kCommonStringTableSize - 1; }

CountedHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<CountedHeader*>(const_cast<char*>(text) - sizeof(CountedHeader));
}

bool IsCounted(const char* text) { return text != nullptr && !IsCommonString(text); }
}  // namespace

void ConstantString::InitEmpty()
{
    Release();
    m_Text = CommonEmptyString();
}

// The new text is taken before the old one is released: the text given may
// lie inside this handle's own copy.
void ConstantString::Assign(const char* text, MemLabelIdentifier label)
{
    if (text == nullptr)
        text = "";
    const char* assigned = *text == '\0' ? CommonEmptyString() : FindCommonString(text);
    if (assigned == nullptr)
    {
        const size_t length = std::strlen(text);
        void* memory = LabelAlloc(sizeof(CountedHeader) + length + 1, 16, label);
        if (memory != nullptr)
        {
            CountedHeader* header = new (memory) CountedHeader{1, label};
            char* copy = reinterpret_cast<char*>(header + 1);
            std::memcpy(copy, text, length + 1);
            assigned = copy;
        }
        else
            assigned = CommonEmptyString();
    }
    Release();
    m_Text = assigned;
}

void ConstantString::AssignShared(const ConstantString& other)
{
    if (this == &other)
        return;
    Release();
    CopyConstruct(other);
}

void ConstantString::CopyConstruct(const ConstantString& other)
{
    m_Text = other.m_Text;
    if (IsCounted(m_Text))
        AtomicAdd(&HeaderOf(m_Text)->useCount, 1);
}

void ConstantString::Release()
{
    if (IsCounted(m_Text))
    {
        CountedHeader* header = HeaderOf(m_Text);
        if (AtomicAdd(&header->useCount, -1) == 0)
            LabelFree(header, header->label);
    }
    m_Text = nullptr;
}

bool ConstantString::IsCommon() const { return IsCommonString(m_Text); }

uint32_t ConstantString::GetUseCount() const
{
    return IsCounted(m_Text) ? static_cast<uint32_t>(HeaderOf(m_Text)->useCount) : 0;
}
