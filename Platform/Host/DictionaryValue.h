// DictionaryValue: the small value type of notification payloads (strings,
// numbers, data, dates, arrays and dictionaries). Payloads often come from
// outside the program; observers treat them as data only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DictionaryValue
{
public:
    enum class Kind
    {
        kNull,
        kString,
        kNumber,
        kData,
        kDate,
        kArray,
        kDictionary,
    };

    // Numbers keep the one-character type code of what they were made
    // from, as the platform's numbers report it: 'c' boolean or char, 's'
    // 16-bit, 'i' 32-bit, 'q' 64-bit integers, 'f' float, 'd' double.
    static constexpr char kNumberTypeBoolean = 'c';
    static constexpr char kNumberTypeInt16 = 's';
    static constexpr char kNumberTypeInt32 = 'i';
    static constexpr char kNumberTypeInt64 = 'q';
    static constexpr char kNumberTypeFloat = 'f';
    static constexpr char kNumberTypeDouble = 'd';

    DictionaryValue() = default;
    static DictionaryValue String(std::string text);
    // A double ('d').
    static DictionaryValue Number(double number);
    // A floating-point number of the type code given.
    static DictionaryValue Number(char typeCode, double number);
    // An integer (or boolean) number of the type code given, kept exactly.
    static DictionaryValue Integer(char typeCode, int64_t number);
    static DictionaryValue Data(std::vector<uint8_t> bytes);
    // Seconds since the Unix epoch.
    static DictionaryValue Date(double seconds);
    static DictionaryValue Array();
    static DictionaryValue Dictionary();

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == Kind::kNull; }
    const std::string& GetString() const { return m_Text; }
    double GetNumber() const { return m_Number; }
    char GetNumberType() const { return m_NumberType; }
    bool IsIntegerNumber() const { return m_IsInteger; }
    // The exact value of an integer number; the number truncated otherwise.
    int64_t GetInteger() const { return m_Integer; }
    const std::vector<uint8_t>& GetData() const { return m_Bytes; }

    // Arrays.
    void Append(DictionaryValue value);
    // Arrays and dictionaries; 0 for other kinds.
    size_t GetCount() const { return m_Items.size(); }
    const DictionaryValue& GetItem(size_t index) const { return m_Items[index].second; }

    // Dictionaries: keys in insertion order; a key set again replaces its value.
    void Set(const std::string& key, DictionaryValue value);
    // Null for a key that is absent.
    const DictionaryValue* Find(const std::string& key) const;
    const std::string& GetKey(size_t index) const { return m_Items[index].first; }
    void Remove(const std::string& key);

    bool operator==(const DictionaryValue& other) const;

private:
    Kind m_Kind = Kind::kNull;
    std::string m_Text;
    double m_Number = 0.0;
    int64_t m_Integer = 0;
    char m_NumberType = kNumberTypeDouble;
    bool m_IsInteger = false;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::pair<std::string, DictionaryValue>> m_Items;
};
