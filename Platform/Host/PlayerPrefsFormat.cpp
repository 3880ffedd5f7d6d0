// Encoding and strict decoding of the preferences file, both versions, and
// the key rule.
#include "Platform/Host/PlayerPrefsFormat.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace
{
const char kHeader[] = "pellmora-prefs 2\n";
const char kFirstHeader[] = "pellmora-prefs 1\n";
constexpr size_t kHeaderLength = sizeof(kHeader) - 1;
// DecodeEntries skips kHeaderLength bytes (17, without the terminating zero) for either version,
// so the two headers must stay equally long.
static_assert(sizeof(kFirstHeader) == sizeof(kHeader));
const char kHexDigits[] = "0123456789abcdef";

// Space separates the fields, the line feed ends the entry and the backslash begins an escape, so
// none of them may stand raw in a field.
bool IsPlainByte(unsigned char c) { return c > ' ' && c < 0x7f && c != '\\'; }

void AppendEscaped(std::string& out, const std::string& bytes)
{
    // The bytes must be unsigned: 0xe9 as a negative char would index outside kHexDigits. Here it
    // gives digits 14 and 9, "\xe9".
    for (unsigned char c : bytes)
    {
        if (IsPlainByte(c))
        {
            out += static_cast<char>(c);
            continue;
        }
        out += "\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xf];
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The field ends at the first byte that cannot stand in it; whether it ends
// at the right one is the caller's test.
std::string ReadEscaped(const std::string& bytes, size_t& position)
{
    std::string field;
    while (position < bytes.size())
    {
        const unsigned char c = static_cast<unsigned char>(bytes[position]);
        if (IsPlainByte(c))
        {
            field += static_cast<char>(c);
            ++position;
            continue;
        }
        // An escape takes four bytes, so a cut one at the end of the input stops the field before
        // anything past the end is read.
        if (c != '\\' || bytes.size() - position < 4 || bytes[position + 1] != 'x')
            break;
        const int high = HexValue(bytes[position + 2]);
        const int low = HexValue(bytes[position + 3]);
        if (high < 0 || low < 0)
            break;
        field += static_cast<char>(high * 16 + low);
        position += 4;
    }
    return field;
}

template <class Number>
void AppendNumber(std::string& out, Number value)
{
    // Large enough for what is passed here: a 64-bit integer takes at most 20 characters, the
    // shortest form of a double at most 24.
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    out.append(text, written.ptr);
}

void AppendValue(std::string& out, const PlayerPrefValue& value)
{
    bool isUnsigned = false;
    uint64_t largest = 0;
    int64_t smallest = 0;
    if (value.IsText())
        AppendEscaped(out, value.text);
    else if (value.type == 'f')
        AppendNumber(out, static_cast<float>(value.real));
    else if (value.type == 'd')
        AppendNumber(out, value.real);
    else if (GetPlayerPrefIntegerRange(value.type, isUnsigned, largest, smallest) && isUnsigned)
        AppendNumber(out, static_cast<uint64_t>(value.integer));
    else
        AppendNumber(out, value.integer);
}

void AppendEntry(std::string& out, const std::string& key, const PlayerPrefValue& value)
{
    AppendEscaped(out, key);
    out += ' ';
    out += value.type;
    out += ' ';
    AppendValue(out, value);
    out += '\n';
}

template <class Number>
bool ParseWhole(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    // The number must fit its type and use up the whole text, so "12x" and an empty text are both
    // refused.
    return read.ec == std::errc() && read.ptr == end;
}

bool ParseInteger(char type, const std::string& text, PlayerPrefValue& value)
{
    bool isUnsigned = false;
    uint64_t largest = 0;
    int64_t smallest = 0;
    if (!GetPlayerPrefIntegerRange(type, isUnsigned, largest, smallest))
        return false;
    if (isUnsigned)
    {
        uint64_t number = 0;
        if (!ParseWhole(text, number) || number > largest)
            return false;
        value = PlayerPrefValue::Integer(type, static_cast<int64_t>(number));
        return true;
    }
    int64_t number = 0;
    // The upper limit is unsigned, so only positive numbers are cast for it; a negative one would
    // turn into a huge value and be refused.
    if (!ParseWhole(text, number) || number < smallest || (number > 0 && static_cast<uint64_t>(number) > largest))
        return false;
    value = PlayerPrefValue::Integer(type, number);
    return true;
}

// Parsing with the type's own precision matters: DecodeEntry writes the value again and compares
// the texts, so a float has to be rounded as a float.
template <class Real>
bool ParseReal(char type, const std::string& text, PlayerPrefValue& value)
{
    Real number = 0;
    if (!ParseWhole(text, number))
        return false;
    value = PlayerPrefValue::Real(type, number);
    return true;
}

bool ParseValue(char type, const std::string& text, PlayerPrefValue& value)
{
    if (type == PlayerPrefValue::kTextType)
    {
        value = PlayerPrefValue::Text(text);
        return true;
    }
    if (type == 'f')
        return ParseReal<float>(type, text, value);
    if (type == 'd')
        return ParseReal<double>(type, text, value);
    return ParseInteger(type, text, value);
}

bool Expect(const std::string& bytes, size_t& position, char c)
{
    if (position >= bytes.size() || bytes[position] != c)
        return false;
    ++position;
    return true;
}

// Strictly ascending keys: the encoder's order, and no key twice.
bool AppendInOrder(PlayerPrefsEntries& entries, std::string key, PlayerPrefValue value)
{
    // Comparing with the last key is enough, since the earlier ones are smaller already. An equal
    // key fails the test too, which refuses duplicates.
    if (!entries.empty() && !(entries.rbegin()->first < key))
        return false;
    entries.emplace_hint(entries.end(), std::move(key), std::move(value));
    return true;
}

// One line in the one form the encoder gives it: written again, it must
// come out as the same bytes.
bool DecodeEntry(const std::string& bytes, size_t& position, PlayerPrefsEntries& entries)
{
    const size_t start = position;
    std::string key = ReadEscaped(bytes, position);
    // The second test guards the read of the type byte, which may lie past the end when the input
    // stops after the space.
    if (!Expect(bytes, position, ' ') || position >= bytes.size())
        return false;
    const char type = bytes[position++];
    if (!Expect(bytes, position, ' '))
        return false;
    const std::string text = ReadEscaped(bytes, position);
    PlayerPrefValue value;
    if (!Expect(bytes, position, '\n') || !ParseValue(type, text, value))
        return false;
    // Refuses other spellings of a valid value, such as "007" for 7, "1.50" for 1.5 or "\x41" for
    // a plain "A". A field accepted by the parsers can therefore still fail here.
    std::string written;
    AppendEntry(written, key, value);
    if (bytes.compare(start, position - start, written) != 0)
        return false;
    return AppendInOrder(entries, std::move(key), std::move(value));
}

bool IsDigit(const std::string& bytes, size_t position)
{
    return position < bytes.size() && bytes[position] >= '0' && bytes[position] <= '9';
}

// A decimal length (no sign, at least one digit, no leading zero) that fits
// in what is left of the input; so no overflow and no read past the end.
bool ReadLength(const std::string& bytes, size_t& position, size_t& length)
{
    // A lone "0" passes, as an empty key or value has that length; "05" does not.
    if (IsDigit(bytes, position + 1) && bytes[position] == '0')
        return false;
    const size_t start = position;
    length = 0;
    while (IsDigit(bytes, position))
    {
        length = length * 10 + static_cast<size_t>(bytes[position] - '0');
        // Tested after each digit, so length is at most the input's size before it is multiplied
        // again and cannot overflow.
        if (length > bytes.size())
            return false;
        ++position;
    }
    return position > start;
}

// A version 1 entry: a string under a key as the old store kept it.
bool DecodeFirstVersionEntry(const std::string& bytes, size_t& position, PlayerPrefsEntries& entries)
{
    size_t keyLength = 0;
    size_t valueLength = 0;
    if (!ReadLength(bytes, position, keyLength) || !Expect(bytes, position, ' ') ||
        !ReadLength(bytes, position, valueLength) || !Expect(bytes, position, '\n'))
        return false;
    // Each length fits the input by itself, but both together may not. With 10 bytes left, lengths
    // 6 and 5 are refused here.
    if (bytes.size() - position < keyLength + valueLength)
        return false;
    std::string key = bytes.substr(position, keyLength);
    position += keyLength;
    std::string value = bytes.substr(position, valueLength);
    position += valueLength;
    return Expect(bytes, position, '\n') && AppendInOrder(entries, std::move(key), PlayerPrefValue::Text(std::move(value)));
}

// Runs one version's entry decoder up to the end of the input. Each successful call moves position
// past its entry, and a file with only a header gives no entries.
template <class DecodeOne>
bool DecodeEntries(const std::string& bytes, PlayerPrefsEntries& entries, DecodeOne decodeOne)
{
    size_t position = kHeaderLength;
    while (position < bytes.size())
    {
        if (!decodeOne(bytes, position, entries))
            return false;
    }
    return true;
}

// Keys stored before the key rule existed are renamed by it; where both
// spellings were stored, the one already spelt with "_" is the one a read
// found, and it stays.
PlayerPrefsEntries ApplyKeyRule(const PlayerPrefsEntries& stored)
{
    PlayerPrefsEntries renamed;
    // Needs its own pass before the renaming: "@" sorts before "_", so in a single pass "a@b"
    // would claim the name "a_b" ahead of the real one.
    for (const auto& [key, value] : stored)
    {
        if (key.find('@') == std::string::npos)
            renamed[key] = value;
    }
    for (const auto& [key, value] : stored)
        renamed.emplace(ApplyPlayerPrefsKeyRule(key), value);
    return renamed;
}
}  // namespace

// Iterating in key order gives the strictly ascending lines that AppendInOrder demands. The size
// cap is not applied here, so a caller has to check the length of the result.
std::string EncodePlayerPrefs(const PlayerPrefsEntries& entries)
{
    std::string bytes(kHeader, kHeaderLength);
    for (const auto& [key, value] : entries)
        AppendEntry(bytes, key, value);
    return bytes;
}

bool DecodePlayerPrefs(const std::string& bytes, PlayerPrefsEntries& entries)
{
    entries.clear();
    bool decoded = false;
    if (bytes.size() > kMaxPlayerPrefsFileSize)
        decoded = false;
    else if (bytes.compare(0, kHeaderLength, kHeader) == 0)
        decoded = DecodeEntries(bytes, entries, DecodeEntry);
    else if (bytes.compare(0, kHeaderLength, kFirstHeader) == 0)
    {
        decoded = DecodeEntries(bytes, entries, DecodeFirstVersionEntry);
        if (decoded)
            entries = ApplyKeyRule(entries);
    }
    // A failure in a later entry leaves the earlier ones decoded; they are dropped so that no
    // caller sees half a file.
    if (!decoded)
        entries.clear();
    return decoded;
}

std::string ApplyPlayerPrefsKeyRule(std::string key)
{
    std::replace(key.begin(), key.end(), '@', '_');
    return key;
}
