// The two text routines of program sources: taking the "#ifdef NAME" blocks
// out of a combined GLSL text, and recognising array uniform names. Every
// scan is bounded by the text's own length.
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
// Length of "#endif": the rest resumes one character after it.
constexpr size_t kEndifSkip = 6;

bool IsGlslBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The position just past the "#endif" that closes a block whose body starts
// at `from`, counting nested "#if" directives; npos when it is missing.
size_t FindBlockEnd(const std::string& source, size_t from)
{
    int depth = 1;
    size_t h = from;
    while (depth > 0)
    {
        const size_t e = source.find("#endif", h);
        if (e == std::string::npos)
            return std::string::npos;
        const size_t i = source.find("#if", h);
        if (i != std::string::npos && i < e)
        {
            ++depth;
            h = i + 1;
        }
        else
        {
            --depth;
            h = e + 1;
        }
    }
    return h;
}
}  // namespace

std::string ExtractDefineBlock(const std::string& defineName, const std::string& source, std::string* rest)
{
    const std::string needle = "#ifdef " + defineName;
    std::string result;
    if (rest != nullptr)
        rest->clear();
    bool tookBlock = false;
    size_t d = 0;
    size_t from = 0;
    for (;;)
    {
        const size_t p = source.find(needle, from);
        if (p == std::string::npos)
            break;
        const size_t q = p + needle.size();
        // The name matches only as a whole word followed by white space.
        if (q >= source.size() || !IsGlslBlank(source[q]))
        {
            from = q;
            continue;
        }
        const size_t h = FindBlockEnd(source, q);
        if (h == std::string::npos)
            break;
        result.append(source, q, h - 1 - q);
        if (rest != nullptr)
        {
            const size_t keptFrom = tookBlock ? d + kEndifSkip : 0;
            if (p > keptFrom)
                rest->append(source, keptFrom, p - keptFrom);
        }
        tookBlock = true;
        d = h;
        from = h;
    }
    if (rest != nullptr)
    {
        if (!tookBlock)
            *rest = source;
        else if (d + kEndifSkip < source.size())
            rest->append(source, d + kEndifSkip, std::string::npos);
    }
    return result;
}

bool IsArrayUniformName(const char* name, unsigned length, int arraySize, bool* endsWithIndexZero)
{
    const bool indexZero = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndexZero != nullptr)
        *endsWithIndexZero = indexZero;
    return indexZero || arraySize > 1;
}
