/*
 * Builds tagged values: each factory fills the fields its kind uses and leaves the rest at their
 * defaults. Arrays and dictionaries share one vector of key and value pairs, arrays with empty
 * keys, so counting and indexing work alike for both. Calls that change or search a container
 * check the kind first and do nothing, or find nothing, on the wrong one.
 */
#include "Platform/Host/DictionaryValue.h"

DictionaryValue DictionaryValue::String(std::string text)
{
    DictionaryValue value;
    value.m_Kind = Kind::kString;
    value.m_Text = std::move(text);
    return value;
}

DictionaryValue DictionaryValue::Number(double number) { return Number(kNumberTypeDouble, number); }

DictionaryValue DictionaryValue::Number(char typeCode, double number)
{
    DictionaryValue value;
    value.m_Kind = Kind::kNumber;
    value.m_NumberType = typeCode;
    value.m_Number = number;
    return value;
}

// Stores the number twice because a double is exact only up to 2^53: 9007199254740993 reads as
// 9007199254740992 from GetNumber, but unchanged from GetInteger.
DictionaryValue DictionaryValue::Integer(char typeCode, int64_t number)
{
    DictionaryValue value;
    value.m_Kind = Kind::kNumber;
    value.m_NumberType = typeCode;
    value.m_IsInteger = true;
    value.m_Integer = number;
    value.m_Number = static_cast<double>(number);
    return value;
}

DictionaryValue DictionaryValue::Data(std::vector<uint8_t> bytes)
{
    DictionaryValue value;
    value.m_Kind = Kind::kData;
    value.m_Bytes = std::move(bytes);
    return value;
}

DictionaryValue DictionaryValue::Date(double seconds)
{
    DictionaryValue value;
    value.m_Kind = Kind::kDate;
    // Shares the field of numbers; only the kind tells a date from a number.
    value.m_Number = seconds;
    return value;
}

DictionaryValue DictionaryValue::Array()
{
    DictionaryValue value;
    value.m_Kind = Kind::kArray;
    return value;
}

DictionaryValue DictionaryValue::Dictionary()
{
    DictionaryValue value;
    value.m_Kind = Kind::kDictionary;
    return value;
}

void DictionaryValue::Append(DictionaryValue value)
{
    if (m_Kind == Kind::kArray)
        m_Items.emplace_back(std::string(), std::move(value));
}

void DictionaryValue::Set(const std::string& key, DictionaryValue value)
{
    if (m_Kind != Kind::kDictionary)
        return;
    // A linear search, which keeps keys unique; a replaced value stays at its key's old position.
    for (auto& item : m_Items)
    {
        if (item.first == key)
        {
            item.second = std::move(value);
            return;
        }
    }
    m_Items.emplace_back(key, std::move(value));
}

// The pointer leads into m_Items, so adding a key or removing one can leave it dangling.
const DictionaryValue* DictionaryValue::Find(const std::string& key) const
{
    if (m_Kind != Kind::kDictionary)
        return nullptr;
    for (const auto& item : m_Items)
        if (item.first == key)
            return &item.second;
    return nullptr;
}

void DictionaryValue::Remove(const std::string& key)
{
    if (m_Kind != Kind::kDictionary)
        return;
    std::erase_if(m_Items, [&key](const auto& item) { return item.first == key; });
}

// Compares representation, not just value: Integer('i', 1) differs from Number(1.0). Dictionaries
// with the same entries inserted in another order differ too.
bool DictionaryValue::operator==(const DictionaryValue& other) const
{
    return m_Kind == other.m_Kind && m_Text == other.m_Text && m_Number == other.m_Number &&
           m_Integer == other.m_Integer && m_NumberType == other.m_NumberType && m_IsInteger == other.m_IsInteger &&
           m_Bytes == other.m_Bytes && m_Items == other.m_Items;
}
