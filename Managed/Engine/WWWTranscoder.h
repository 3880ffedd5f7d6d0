// MoxelEngine.WWWTranscoder: the byte-level escaper behind forms and
// WWW.EscapeURL. URL encoding writes lower-case hexadecimal and turns a
// blank into '+'; quoted-printable encoding writes upper-case hexadecimal
// and turns a blank into '_'.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace MoxelEngine
{
class WWWTranscoder : public ostrac::Object
{
public:
    static constexpr uint8_t ucHexChars[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    static constexpr uint8_t lcHexChars[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    static constexpr uint8_t urlEscapeChar = '%';
    static constexpr uint8_t urlSpace = '+';
    static constexpr uint8_t urlForbidden[25] = {'@', '&', ';', ':', '<', '>', '=', '?', '"', '\'', '/', '\\', '!',
                                                 '#', '%', '+', '$', ',', '{', '}', '|', '^', '[', ']', '`'};
    static constexpr uint8_t qpEscapeChar = '=';
    static constexpr uint8_t qpSpace = '_';
    static constexpr uint8_t qpForbidden[9] = {'&', ';', '=', '?', '"', '\'', '%', '+', '_'};

    // A blank becomes `space`; bytes 0x21..0x7E outside `forbidden` stay;
    // every other byte becomes `escapeChar` and two hexadecimal digits.
    static ostrac::Array<uint8_t> Encode(const ostrac::Array<uint8_t>& input, uint8_t escapeChar, uint8_t space,
                                         const ostrac::Array<uint8_t>& forbidden, bool uppercase);
    static ostrac::Array<uint8_t> URLEncode(const ostrac::Array<uint8_t>& toEncode);
    static ostrac::Ref<ostrac::String> URLEncode(const ostrac::Ref<ostrac::String>& toEncode,
                                                 const ostrac::Encoding* e);
    static ostrac::Ref<ostrac::String> QPEncode(const ostrac::Ref<ostrac::String>& toEncode, const ostrac::Encoding* e);
    // hexChars[b / 16], hexChars[b % 16]; a table shorter than 16 raises
    // System.IndexOutOfRangeException.
    static ostrac::Array<uint8_t> Byte2Hex(uint8_t b, const ostrac::Array<uint8_t>& hexChars);
    static bool ByteArrayContains(const ostrac::Array<uint8_t>& array, uint8_t b);
    // Whether every byte lies in 0x20..0x7E.
    static bool SevenBitClean(const ostrac::Array<uint8_t>& input);
    static bool SevenBitClean(const ostrac::Ref<ostrac::String>& s, const ostrac::Encoding* e);
};
}  // namespace MoxelEngine
