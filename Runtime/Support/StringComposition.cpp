// Concatenation, joining, trimming and splitting of texts.
#include "Runtime/Support/StringComposition.h"

std::string ConcatCStrings(const char* a, const char* b)
{
    std::string result(a != nullptr ? a : "");
    result += b != nullptr ? b : "";
    return result;
}

TempString TempStringJoin(std::string_view left, std::string_view separator, std::string_view right)
{
    TempString result(left.data(), left.size());
    // "a" and "" joined by ", " give "a", with no dangling separator.
    if (!left.empty() && !right.empty())
        result.append(separator.data(), separator.size());
    result.append(right.data(), right.size());
    return result;
}

std::string TrimString(std::string_view text, std::string_view set)
{
    size_t first = text.find_first_not_of(set);
    // Empty text, or text made up only of set characters, ends here; substr would throw on npos.
    if (first == std::string_view::npos)
        return std::string();
    size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

void SplitString(std::string_view text, char separator, std::vector<std::string>& pieces, int limit)
{
    int appended = 0;
    size_t position = 0;
    while (position < text.size())
    {
        // Only pieces added by this call count, not those already in the vector. "a,,b" with limit
        // 2 gives "a" and ",b", because the rest is taken as it stands.
        if (limit > 0 && appended == limit - 1)
        {
            pieces.emplace_back(text.substr(position));
            return;
        }
        size_t end = text.find(separator, position);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > position)
        {
            pieces.emplace_back(text.substr(position, end - position));
            ++appended;
        }
        // After the last piece this is one past the size, which the loop test accepts as the end.
        position = end + 1;
    }
}
