// Fuzz target: the HUD's readings of dialog texts and the achievement
// records on any text, taken line by line. Each line is read as a dialog's
// count text (a count reads back as the same number), filled as a dialog
// line with the selector as the thief's amount (no "[money]" is left), and
// looked up as a portrait name (only the five dialog pictures are found);
// the lines, taken in pairs of id and unlock text, make achievement
// records, and each line's lookup answers as a scan of the records for the
// first record of that id with unlock exactly "true" does.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Game/Level/LevelText.h"
#include "Managed/Game/Social/AchievementRecords.h"
#include "Platform/ScriptRuntime/Domain.h"

namespace
{
using bookstore::Achievement;
using bookstore::AchievementProfile;

std::vector<std::string> Lines(const uint8_t* bytes, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(bytes[i]));
    }
    return lines;
}

void CheckDialogLine(const std::string& line, int32_t amount)
{
    if (const std::optional<int32_t> count = bookstore::ParseDialogLineCount(line))
    {
        if (bookstore::ParseDialogLineCount(std::to_string(*count)) != count)
            std::abort();
    }
    if (bookstore::FillMoneyMark(line, amount).find("[money]") != std::string::npos)
        std::abort();
    if (const std::optional<bookstore::PortraitPicture> picture = bookstore::FindPortrait(line))
    {
        const int32_t pictures = picture->jill ? 2 : 3;
        if (picture->index < 0 || picture->index >= pictures || line.size() != 5)
            std::abort();
    }
}

void CheckAchievements(const std::vector<std::string>& lines)
{
    const ostrac::Ref<AchievementProfile> profile = ostrac::New<AchievementProfile>();
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
    {
        const ostrac::Ref<Achievement> record = ostrac::New<Achievement>();
        record->id = ostrac::String::Create(lines[i].data(), lines[i].size());
        record->unlock = ostrac::String::Create(lines[i + 1].data(), lines[i + 1].size());
        profile->achievements->Add(record.Get());
    }
    for (const std::string& id : lines)
    {
        bool expected = false;
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
        {
            if (ostrac::Utf8((*profile->achievements)[static_cast<int32_t>(i / 2)]->id) != id)
                continue;
            expected = ostrac::Utf8((*profile->achievements)[static_cast<int32_t>(i / 2)]->unlock) == "true";
            break;
        }
        if (bookstore::IsAchievementRecordUnlocked(*profile, id) != expected)
            std::abort();
    }
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    const std::vector<std::string> lines = Lines(input.bytes, input.size);
    const int32_t amount = static_cast<int32_t>(input.selector) * 1000;
    for (const std::string& line : lines)
        CheckDialogLine(line, amount);
    CheckAchievements(lines);
}
