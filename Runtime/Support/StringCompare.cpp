// Byte-wise comparison of NUL-terminated texts.
#include "Runtime/Support/StringCompare.h"

namespace
{
unsigned char SameByte(char c) { return static_cast<unsigned char>(c); }

// Going through unsigned char, as SameByte does, ranks bytes above 127 after the ASCII ones even
// where char is signed.
unsigned char LowerAsciiLetter(char c)
{
    unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

template <unsigned char (*Fold)(char)>
int CompareFolded(const char* a, const char* b)
{
    // Testing a alone for the end is enough. If b ends first, its 0 differs from a's non-zero byte
    // and stops the loop, since neither fold turns another byte into 0.
    while (*a != '\0' && Fold(*a) == Fold(*b))
    {
        ++a;
        ++b;
    }
    return static_cast<int>(Fold(*a)) - static_cast<int>(Fold(*b));
}
}

bool StringBeginsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

int StrCmp(const char* a, const char* b) { return CompareFolded<SameByte>(a, b); }

int StrICmp(const char* a, const char* b) { return CompareFolded<LowerAsciiLetter>(a, b); }

std::string ToUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    return upper;
}
