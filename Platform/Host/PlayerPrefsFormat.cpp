// Encoding and strict decoding of the preferences file.
#include "Platform/Host/PlayerPrefsFormat.h"

namespace
{
const char kHeader[] = "pellmora-prefs 1\n";
constexpr size_t kHeaderLength = sizeof(kHeader) - 1;

bool IsDigit(const std::string& bytes, size_t position)
{
    return position < bytes.size() && bytes[position] >= '0' && bytes[position] <= '9';
}

// Reads a decimal length (no sign, at least one digit, no leading zero) that
// fits in what is left of the input; so no overflow and no read past the end.
bool ReadLength(const std::string& bytes, size_t& position, size_t& length)
{
    if (IsDigit(bytes, position + 1) && bytes[position] == '0')
        return false;
    size_t start = position;
    length = 0;
    while (IsDigit(bytes, position))
    {
        length = length * 10 + static_cast<size_t>(bytes[position] - '0');
        if (length > bytes.size())
            return false;
        ++position;
    }
    return position > start;
}

bool Expect(const std::string& bytes, size_t& position, char c)
{
    if (position >= bytes.size() || bytes[position] != c)
        return false;
    ++position;
    return true;
}

bool DecodeEntry(const std::string& bytes, size_t& position, PlayerPrefsEntries& entries)
{
    size_t keyLength = 0;
    size_t valueLength = 0;
    if (!ReadLength(bytes, position, keyLength) || !Expect(bytes, position, ' ') ||
        !ReadLength(bytes, position, valueLength) || !Expect(bytes, position, '\n'))
        return false;
    if (bytes.size() - position < keyLength + valueLength)
        return false;
    std::string key = bytes.substr(position, keyLength);
    position += keyLength;
    std::string value = bytes.substr(position, valueLength);
    position += valueLength;
    // Strictly ascending keys: the encoder's order, and no key twice.
    if (!Expect(bytes, position, '\n') || (!entries.empty() && !(entries.rbegin()->first < key)))
        return false;
    entries.emplace_hint(entries.end(), std::move(key), std::move(value));
    return true;
}
}

std::string EncodePlayerPrefs(const PlayerPrefsEntries& entries)
{
    std::string bytes(kHeader, kHeaderLength);
    for (const auto& [key, value] : entries)
    {
        bytes += std::to_string(key.size());
        bytes += ' ';
        bytes += std::to_string(value.size());
        bytes += '\n';
        bytes += key;
        bytes += value;
        bytes += '\n';
    }
    return bytes;
}

bool DecodePlayerPrefs(const std::string& bytes, PlayerPrefsEntries& entries)
{
    entries.clear();
    if (bytes.size() > kMaxPlayerPrefsFileSize || bytes.compare(0, kHeaderLength, kHeader) != 0)
        return false;
    size_t position = kHeaderLength;
    while (position < bytes.size())
    {
        if (!DecodeEntry(bytes, position, entries))
        {
            entries.clear();
            return false;
        }
    }
    return true;
}
