/*
 * Walks a byte buffer with one offset, mOffset, that every read moves on. ReadLine skips control
 * bytes, finds the end of the line and has the static overload decode it; ReadDictionary calls it
 * until the buffer is used up. Lines already taken do not come back, so a dictionary holds only
 * what lies after the current offset.
 */
#include "Managed/Toolkit/Widgets/ByteReader.h"

#include <algorithm>

#include "Platform/ScriptRuntime/Registration.h"

namespace toolkit
{
using ostrac::Array;
using ostrac::Ref;
using ostrac::String;

namespace
{
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
// Bytes below this are control bytes, skipped before a line.
constexpr uint8_t kFirstPrintable = 32;

// The class library's white space, which trimming removes.
bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
           (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' ||
           c == u'\u3000';
}

Ref<String> Trimmed(const char16_t* begin, const char16_t* end)
{
    while (begin < end && IsWhiteSpace(*begin))
        ++begin;
    while (end > begin && IsWhiteSpace(end[-1]))
        --end;
    return String::CreateUtf16(begin, static_cast<int32_t>(end - begin));
}
}  // namespace

ByteReader::ByteReader(Array<uint8_t> bytes) : mBuffer(std::move(bytes)) {}

// A null asset leaves the buffer none: canRead is then false, ReadLine returns none and
// ReadDictionary returns an empty dictionary.
ByteReader::ByteReader(MoxelEngine::TextAsset* asset)
    : mBuffer(asset != nullptr ? Array<uint8_t>::FromObject(asset->bytes().Get()) : Array<uint8_t>())
{}

Ref<String> ByteReader::ReadLine()
{
    if (!mBuffer)
        return nullptr;
    const int32_t length = mBuffer.Length();
    const uint8_t* bytes = mBuffer.begin();
    // The bytes are unsigned, so UTF-8 bytes from 128 up are not taken for control bytes. Tabs
    // that indent a line are skipped too.
    while (mOffset < length && bytes[mOffset] < kFirstPrintable)
        ++mOffset;
    if (mOffset >= length)
    {
        mOffset = length;
        return nullptr;
    }
    int32_t end = mOffset;
    // For "a=1\r\nb" the scan stops at 3 and mOffset becomes 4; the line feed there is skipped by
    // the next call.
    while (end < length && bytes[end] != kLineFeed && bytes[end] != kCarriageReturn)
        ++end;
    Ref<String> line = ReadLine(mBuffer, mOffset, end - mOffset);
    // Past the stopping byte, or one past the end when the line ran to it.
    mOffset = end + 1;
    return line;
}

Ref<String> ByteReader::ReadLine(const Array<uint8_t>& buffer, int32_t start, int32_t count)
{
    if (!buffer)
        return nullptr;
    // The start is clamped first, so the room left is never negative: of 10 bytes, start 8 and
    // count 5 give 2 bytes.
    const int32_t from = std::clamp(start, 0, buffer.Length());
    const int32_t take = std::clamp(count, 0, buffer.Length() - from);
    return String::Create(reinterpret_cast<const char*>(buffer.begin() + from), static_cast<size_t>(take));
}

Ref<ostrac::StringDictionary> ByteReader::ReadDictionary()
{
    Ref<ostrac::StringDictionary> dictionary = ostrac::StringDictionary::Create();
    while (canRead())
    {
        const Ref<String> line = ReadLine();
        if (!line)
            break;
        const char16_t* begin = line->GetChars();
        const char16_t* end = begin + line->GetLength();
        // "a=b=c" gives the key "a" and the value "b=c"; a line without "=" is passed over.
        const char16_t* separator = std::find(begin, end, u'=');
        // Both sides must hold something; a side of spaces trims to empty.
        if (separator == end || separator == begin || separator + 1 == end)
            continue;
        dictionary->set_Item(Trimmed(begin, separator), Trimmed(separator + 1, end));
    }
    return dictionary;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::ByteReader, ostrac::Object) { OSTRAC_FIELDS(mBuffer, mOffset).Private(); }
