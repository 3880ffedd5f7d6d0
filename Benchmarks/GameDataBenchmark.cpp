// The game's data reads and saves beside their peers, in one process:
// reading the shipped stage table and a 35-level profile through the
// records beside pugixml parsing the same text and walking it into plain
// structs with the same conversions (pugixml's parse alone is the floor),
// and saving the five documents through the runtime's atomic writes beside
// writing the same bytes with write, fsync and rename directly (the fsync
// calls alone are the floor).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/File.h"
#include "RatioReporter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
namespace fs = std::filesystem;
using bookstore::DataRecord;

constexpr int kLevels = 35;

// Binary mode hands the bytes over unaltered. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadContent(const char* relative)
{
    std::ifstream file(fs::path(MOXEL_CONTENT_FOLDER) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The level profile of a player who played every level.
std::string PlayedLevels()
{
    // The declaration says utf-16 although the text is held in single bytes. The pugixml
    // benchmarks therefore name UTF-8 when they load it, leaving nothing to detection.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<LevelProfile>\n  <Levels>\n";
    // Level 3, for example, gets the name "3" and a score of 3702; the last level, 35, scores
    // 43190.
    for (int level = 1; level <= kLevels; ++level)
        text += "    <Level Name=\"" + std::to_string(level) + "\">\n      <Score>" + std::to_string(level * 1234) +
                "</Score>\n      <Star>3</Star>\n      <Unlock>true</Unlock>\n    </Level>\n";
    return text + "  </Levels>\n</LevelProfile>\n";
}

struct Environment
{
    // The script runtime is up before any benchmark makes a script string or record, because they
    // all reach their input through Env.
    Environment()
    {
        StartRuntime();
        ostrac::InitializeRuntime("Game Data Benchmark");
        stages = ReadContent("Resources/Config/NpcStageConfig.xml");
        levels = PlayedLevels();
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal. The unique folder keeps concurrent runs off each other's
        // files.
        char pattern[] = "/tmp/gamedata-bench-XXXXXX";
        folder = mkdtemp(pattern);
    }
    std::string stages;
    std::string levels;
    std::string folder;
};

Environment& Env()
{
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static Environment* environment = new Environment();
    return *environment;
}

// The plain structs of the peer, filled with the conversions the records use.
struct PlainStage
{
    int level = 0;
    float gameTime = 0;
    int maximumNPC = 0;
    std::string tutorial;
    float minimum = 0, maximum = 0;
    // The lengths of star, normal and disturb must match the name lists handed to FillAttributes,
    // which writes one element per name.
    int star[3] = {};
    int money = 0, happy = 0;
    int normal[9] = {};
    int disturb[6] = {};
};

struct PlainLevel
{
    int name = 0, score = 0, star = 0;
    // Kept as the text of the element; the peer does not turn it into a bool.
    std::string unlock;
};

// strtol stops at the first character that does not fit and returns 0 for empty text. As pugixml
// answers an absent attribute or child with an empty string, a missing number reads as 0.
int Int(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }
float Float(const char* text) { return std::strtof(text, nullptr); }

// The position of a name in the list decides the element it fills: with {"Level1", "Level2",
// "Level3"}, Level2 goes to values[1]. Nothing checks the length, so the array must have at least
// as many elements as there are names.
void FillAttributes(pugi::xml_node element, int* values, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* name : names)
        values[i++] = Int(element.attribute(name).value());
}

void BM_StageTableThroughTheRecord(benchmark::State& state)
{
    // The script string is made once, outside the loop, so only reading it is timed.
    const ostrac::Ref<ostrac::String> text = ostrac::String::Create(Env().stages.c_str(), Env().stages.size());
    // One record is filled again on every pass, which leaves its own allocation out of the time.
    ostrac::Ref<bookstore::NpcStageConfig> table = ostrac::New<bookstore::NpcStageConfig>();
    for (auto _ : state)
    {
        table->Init(text);
        // Using the result keeps the compiler from dropping work whose outcome nobody reads.
        benchmark::DoNotOptimize(table->stageLevel->Count());
    }
}

void BM_StageTableThroughPugixml(benchmark::State& state)
{
    const std::string& text = Env().stages;
    for (auto _ : state)
    {
        // The record converts the script string to UTF-8 first; so does the peer.
        const std::string utf8 = text;
        // The document lives for a single pass, so building and freeing its tree are both in the
        // measured time.
        pugi::xml_document document;
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
        std::vector<PlainStage> stages;
        // document_element steps over the XML declaration to the root. If a step of the chain is
        // missing, pugixml yields a null node and the loop simply runs zero times.
        for (pugi::xml_node node : document.document_element().child("StageConfigs").children("StageConfig"))
        {
            // The reference holds only until the next emplace_back, which may move the vector's
            // elements; it is not used past this turn of the loop.
            PlainStage& stage = stages.emplace_back();
            stage.level = Int(node.attribute("Level").value());
            stage.gameTime = Float(node.child_value("GameTime"));
            stage.maximumNPC = Int(node.child_value("MaximumNPC"));
            stage.tutorial = node.child_value("Tutorial");
            stage.minimum = Float(node.child("CreateTime").attribute("Minimum").value());
            // The lookup uses exactly this spelling of the attribute. A name that the document
            // does not contain gives 0 without any error.
            stage.maximum = Float(node.child("CreateTime").attribute("Maxmimum").value());
            FillAttributes(node.child("Star"), stage.star, {"Level1", "Level2", "Level3"});
            stage.money = Int(node.child("StageTarget").attribute("Money").value());
            stage.happy = Int(node.child("StageTarget").attribute("Happy").value());
            FillAttributes(node.child("NPCNormal"), stage.normal,
                           {"Boy", "Girl", "StudentBoy", "StudentGirl", "BusinessMan", "HouseWife", "GrandMa", "UniBoy",
                            "UniGirl"});
            FillAttributes(node.child("NPCDisturb"), stage.disturb,
                           {"DeliverMan", "Crying", "Talking", "Sitting", "Kid", "Santa"});
        }
        benchmark::DoNotOptimize(stages.data());
    }
}

// No copy of the text and no walk over the tree: what remains is the parse that any reader built
// on pugixml has to pay for.
void BM_StageTableParseOnly(benchmark::State& state)
{
    const std::string& text = Env().stages;
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
}

void BM_LevelProfileThroughTheRecord(benchmark::State& state)
{
    const ostrac::Ref<ostrac::String> text = ostrac::String::Create(Env().levels.c_str(), Env().levels.size());
    ostrac::Ref<bookstore::LevelProfile> profile = ostrac::New<bookstore::LevelProfile>();
    for (auto _ : state)
    {
        // Same pattern as the stage table, on a document of 35 small elements that consist mostly
        // of child text instead of attributes.
        profile->Init(text);
        benchmark::DoNotOptimize(profile->levelList->Count());
    }
}

void BM_LevelProfileThroughPugixml(benchmark::State& state)
{
    const std::string& text = Env().levels;
    for (auto _ : state)
    {
        // The copy stands for the string conversion on the record's side, as in the stage table's
        // peer.
        const std::string utf8 = text;
        pugi::xml_document document;
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
        std::vector<PlainLevel> levels;
        for (pugi::xml_node node : document.document_element().child("Levels").children("Level"))
        {
            PlainLevel& level = levels.emplace_back();
            level.name = Int(node.attribute("Name").value());
            level.score = Int(node.child_value("Score"));
            level.star = Int(node.child_value("Star"));
            level.unlock = node.child_value("Unlock");
        }
        benchmark::DoNotOptimize(levels.data());
    }
}

void BM_LevelProfileParseOnly(benchmark::State& state)
{
    const std::string& text = Env().levels;
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
}

// The five save records with a played game in them.
std::vector<ostrac::Ref<DataRecord>> SaveRecords()
{
    ostrac::Ref<bookstore::PlayerProfile> player = ostrac::New<bookstore::PlayerProfile>();
    // This record is not read from a document, so a default-made entry is added to give it
    // something to write.
    player->profile->Add(ostrac::New<bookstore::Profile>().Get());
    ostrac::Ref<bookstore::LevelProfile> levels = ostrac::New<bookstore::LevelProfile>();
    levels->Init(ostrac::String::Create(Env().levels.c_str(), Env().levels.size()));
    ostrac::Ref<bookstore::ShopProfile> shop = ostrac::New<bookstore::ShopProfile>();
    shop->Init(ostrac::String::Create(ReadContent("Resources/Template/ShopProfile.xml").c_str()));
    ostrac::Ref<bookstore::StoryProfile> stories = ostrac::New<bookstore::StoryProfile>();
    stories->Init(ostrac::String::Create(ReadContent("Resources/Template/StoryProfile.xml").c_str()));
    ostrac::Ref<bookstore::AchievementProfile> achievements = ostrac::New<bookstore::AchievementProfile>();
    achievements->Init(ostrac::String::Create(ReadContent("Resources/Template/AchievementProfile.xml").c_str()));
    // The order must be that of kDocuments, since the save benchmarks pair a record with its file
    // name by index.
    return {player, levels, shop, stories, achievements};
}

// Entry i names the file for element i of SaveRecords; the floor benchmark also takes its number
// of files from here.
const char* const kDocuments[] = {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml",
                                  "AchievementProfile.xml"};

void BM_SaveThroughTheRuntime(benchmark::State& state)
{
    const std::vector<ostrac::Ref<DataRecord>> records = SaveRecords();
    // The paths are made ahead of the loop, so joining them is not part of the measured save.
    std::vector<ostrac::Ref<ostrac::String>> paths;
    for (const char* name : kDocuments)
        paths.push_back(ostrac::String::Create((Env().folder + "/" + name).c_str()));
    for (auto _ : state)
    {
        // Turning the records into XML is timed here, whereas BM_SaveByHand makes its texts
        // beforehand. The ratio between the two thus includes the serializing as well as the
        // writing. All five texts exist before the first file is written.
        std::vector<ostrac::Ref<ostrac::String>> texts;
        for (const ostrac::Ref<DataRecord>& record : records)
            texts.push_back(record->GetXML());
        for (size_t i = 0; i < texts.size(); ++i)
            ostrac::File::WriteAllText(paths[i].Get(), texts[i].Get());
    }
}

// The same bytes, already made, written by hand: the least an atomic save does.
void BM_SaveByHand(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const ostrac::Ref<DataRecord>& record : SaveRecords())
        texts.push_back(ostrac::Utf8(record->GetXML()));
    // A descriptor for the folder itself, needed because flushing a file does not flush the
    // directory entry that names it.
    const int folderFd = open(Env().folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state)
    {
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // The prefix keeps these files apart from those BM_SaveThroughTheRuntime writes into
            // the same folder.
            const std::string path = Env().folder + "/hand-" + kDocuments[i];
            // The temporary file sits beside its target because rename replaces a file in one step
            // only within one file system.
            const std::string temporary = path + ".tmp";
            const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            benchmark::DoNotOptimize(write(fd, texts[i].data(), texts[i].size()));
            // The data is flushed before the rename. The other way round, a crash could leave the
            // final name on a file whose contents never reached the disk.
            fsync(fd);
            close(fd);
            rename(temporary.c_str(), path.c_str());
            // Flushes the folder so that the rename itself survives a crash. With the flush of the
            // data that makes two per document, ten per pass.
            fsync(folderFd);
        }
    }
    close(folderFd);
}

// The ten flushes alone, on files already written.
void BM_SaveFsyncFloor(benchmark::State& state)
{
    std::vector<int> files;
    // Opened once, outside the loop, so that creating, opening and renaming files stay out of the
    // floor.
    for (const char* name : kDocuments)
        files.push_back(open((Env().folder + "/floor-" + name).c_str(), O_WRONLY | O_CREAT, 0600));
    const int folderFd = open(Env().folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state)
    {
        for (int fd : files)
        {
            // One byte makes the file dirty again; with nothing new to write, fsync could return
            // almost at once and the floor would be too low.
            benchmark::DoNotOptimize(write(fd, "x", 1));
            fsync(fd);
            fsync(folderFd);
        }
    }
    for (int fd : files)
        close(fd);
    close(folderFd);
}

BENCHMARK(BM_StageTableThroughTheRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageTableThroughPugixml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageTableParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelProfileThroughTheRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelProfileThroughPugixml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelProfileParseOnly)->Unit(benchmark::kMicrosecond);
// The saves are reported in milliseconds and the reads above in microseconds, as waiting for the
// disk is far slower than parsing in memory.
BENCHMARK(BM_SaveThroughTheRuntime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveByHand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFsyncFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each entry is a label, the benchmark on top and the one it is divided by: 300 microseconds
    // over 200 would give 1.5. Every runtime path appears twice, once over its peer and once over
    // its floor. The names have to match the functions registered above.
    return RatioReporter::RunAll(
        argc, argv,
        {{"stage table: record / pugixml into structs", "BM_StageTableThroughTheRecord", "BM_StageTableThroughPugixml"},
         {"stage table: record / pugixml parse (floor)", "BM_StageTableThroughTheRecord", "BM_StageTableParseOnly"},
         {"level profile: record / pugixml into structs", "BM_LevelProfileThroughTheRecord",
          "BM_LevelProfileThroughPugixml"},
         {"level profile: record / pugixml parse (floor)", "BM_LevelProfileThroughTheRecord",
          "BM_LevelProfileParseOnly"},
         {"save: runtime / write, fsync, rename", "BM_SaveThroughTheRuntime", "BM_SaveByHand"},
         {"save: runtime / fsync calls (floor)", "BM_SaveThroughTheRuntime", "BM_SaveFsyncFloor"}});
}
