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

    DictionaryValue() = default;
    static DictionaryValue String(std::string text);
    static DictionaryValue Number(double number);
    static DictionaryValue Data(std::vector<uint8_t> bytes);
    // Seconds since the Unix epoch.
    static DictionaryValue Date(double seconds);
    static DictionaryValue Array();
    static DictionaryValue Dictionary();

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == Kind::kNull; }
    const std::string& GetString() const { return m_Text; }
    double GetNumber() const { return m_Number; }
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

private:
    Kind m_Kind = Kind::kNull;
    std::string m_Text;
    double m_Number = 0.0;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::pair<std::string, DictionaryValue>> m_Items;
};
