// Fuzz target: what the social screens make of other hosts' and players'
// text. The selector picks the reader: the graph's answer about a picture,
// a gift sender's two-line name, or a board row's name (first and last name
// split at the first NUL) with a gift's delay read from the first bytes.
// A picture is fetched only for a JSON object whose "data"."is_silhouette"
// is the boolean false; the cut names never grow past their limits nor end
// inside a surrogate pair.
#include <cstdint>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Game/Social/ProfilePictureAnswer.h"
#include "Managed/Game/Social/SocialRowText.h"

namespace
{
using ostrac::Ref;
using ostrac::String;

bool SaysOwnPicture(const std::string& text)
{
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_object())
        return false;
    const nlohmann::json& data = parsed["data"];
    return data.contains("is_silhouette") && data["is_silhouette"].is_boolean() && !data["is_silhouette"].get<bool>();
}

bool EndsInsidePair(const Ref<String>& text)
{
    const int32_t length = text->GetLength();
    return length > 0 && text->GetChars()[length - 1] >= 0xD800 && text->GetChars()[length - 1] <= 0xDBFF;
}
}  // namespace

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    switch (input.selector % 3)
    {
        case 0:
            FuzzCheck((bookstore::ReadProfilePictureAnswer(text) == bookstore::ProfilePictureAnswer::OwnPicture) ==
                      SaysOwnPicture(text));
            break;
        case 1: {
            const Ref<String> name = String::Create(text.c_str(), text.size());
            const Ref<String> lines = bookstore::TwoLineName(name);
            FuzzCheck(lines && lines->GetLength() <= name->GetLength() + 5);
            break;
        }
        default: {
            const size_t split = text.find('\0');
            const std::string first = text.substr(0, split);
            const std::string last = split == std::string::npos ? std::string() : text.substr(split + 1);
            const Ref<String> shown = bookstore::BoardRowName(String::Create(first.c_str(), first.size()),
                                                              String::Create(last.c_str(), last.size()));
            FuzzCheck(shown && shown->GetLength() <= bookstore::kBoardNameCharacters + 2);
            FuzzCheck(!EndsInsidePair(shown) || shown->GetLength() <= bookstore::kBoardNameCharacters);
            int32_t delay = 0;
            std::memcpy(&delay, text.data(), std::min(sizeof delay, text.size()));
            const std::string clock = bookstore::DelayText(delay);
            FuzzCheck(clock.size() >= 5 && clock[clock.size() - 3] == ':');
            break;
        }
    }
}
