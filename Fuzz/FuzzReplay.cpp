// The fuzz targets as the sanitized test build runs them: every target is
// compiled into this one program (FuzzHarness.h), and a run takes one of
// them by name through its seeds, then inputs mutated from them for a few
// seconds. It finds what a seed or a near miss of one breaks on every test
// run; the coverage-guided search stays with Tools/fuzz. The mutations
// follow a fixed random sequence, so a rerun repeats them, and the input
// that stops the program is written out first, to become a test.
//   moxel_fuzz_replay <target> [--seeds <list>] [--root <folder>] [--seconds <n>] [--finding <file>]
//   moxel_fuzz_replay <target> <input file>...   runs those inputs alone, with the engine's log shown
// A seed list (Fuzz/<target>.seeds) holds one glob below the root a line;
// "**/" in one matches any depth of folders, as the shell's globstar does.
#include "Fuzz/FuzzHarness.h"

#include <sanitizer/common_interface_defs.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <glob.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The targets in the order the program's files added them.
std::vector<FuzzReplayTarget>& ReplayTargets()
{
    static std::vector<FuzzReplayTarget> targets;
    return targets;
}

const FuzzReplayTarget* FindReplayTarget(const std::string& name)
{
    for (const FuzzReplayTarget& target : ReplayTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

struct ReplayOptions
{
    const FuzzReplayTarget* target = nullptr;
    fs::path seedList;
    fs::path root = ".";
    double seconds = 3;
    std::string findingPath = "fuzz-finding";
    std::vector<fs::path> inputs;
};

// The input running now and where it goes when the program dies with it:
// read by signal handlers, so plain data only.
const Bytes* gRunningInput = nullptr;
char gFindingPath[4096] = "fuzz-finding";

void WriteAll(int file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t written = write(file, bytes, size);
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void KeepRunningInput()
{
    if (gRunningInput == nullptr)
        return;
    int file = open(gFindingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    WriteAll(file, gRunningInput->data(), gRunningInput->size());
    close(file);
    static const char kMessage[] = "fuzz replay: the input that stopped the program (run it alone for its log) is ";
    WriteAll(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    WriteAll(STDERR_FILENO, gFindingPath, strlen(gFindingPath));
    WriteAll(STDERR_FILENO, "\n", 1);
}

// The sanitizers report their own faults and call the death callback; a
// broken FuzzCheck (a trap) and an abort reach these handlers instead.
void KeepInputAndDie(int signalNumber)
{
    KeepRunningInput();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void RunInput(const FuzzReplayTarget& target, const Bytes& input)
{
    gRunningInput = &input;
    FuzzRunBytes(target.oneInput, input.data(), input.size());
    gRunningInput = nullptr;
}

std::optional<Bytes> ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The files of one "<folder>/**/<pattern>" line: every file below the
// folder whose path, from some folder on, matches the pattern.
std::vector<fs::path> DeepMatches(const fs::path& folder, const std::string& pattern)
{
    std::vector<fs::path> matches;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        if (!it->is_regular_file())
            continue;
        std::string relative = it->path().lexically_relative(folder).string();
        for (size_t start = 0; start != std::string::npos;)
        {
            if (fnmatch(pattern.c_str(), relative.c_str() + start, FNM_PATHNAME) == 0)
            {
                matches.push_back(it->path());
                break;
            }
            start = relative.find('/', start);
            if (start != std::string::npos)
                ++start;
        }
    }
    return matches;
}

std::vector<fs::path> ShallowMatches(const fs::path& pattern)
{
    std::vector<fs::path> matches;
    glob_t found{};
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
    {
        for (size_t i = 0; i < found.gl_pathc; ++i)
            if (fs::is_regular_file(found.gl_pathv[i]))
                matches.emplace_back(found.gl_pathv[i]);
    }
    globfree(&found);
    return matches;
}

// Every line of a seed list must match a file: a moved seed folder would
// otherwise leave the target running on nothing.
std::optional<std::vector<Bytes>> ReadSeeds(const ReplayOptions& options)
{
    std::vector<Bytes> seeds;
    if (options.seedList.empty())
        return seeds;
    std::ifstream list(options.seedList);
    if (!list)
    {
        std::fprintf(stderr, "fuzz replay: cannot read the seed list %s\n", options.seedList.c_str());
        return std::nullopt;
    }
    std::vector<fs::path> files;
    for (std::string line; std::getline(list, line);)
    {
        if (line.empty())
            continue;
        size_t deep = line.find("**/");
        std::vector<fs::path> matches = deep == std::string::npos
                                            ? ShallowMatches(options.root / line)
                                            : DeepMatches(options.root / line.substr(0, deep), line.substr(deep + 3));
        if (matches.empty())
        {
            std::fprintf(stderr, "fuzz replay: the seed pattern %s in %s matches no file\n", line.c_str(),
                         options.seedList.c_str());
            return std::nullopt;
        }
        files.insert(files.end(), matches.begin(), matches.end());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        std::optional<Bytes> bytes = ReadFile(file);
        if (!bytes)
        {
            std::fprintf(stderr, "fuzz replay: cannot read the seed %s\n", file.c_str());
            return std::nullopt;
        }
        seeds.push_back(std::move(*bytes));
    }
    return seeds;
}

// Values at the edges of the ranges readers check: counts, lengths, signs.
constexpr std::array<uint32_t, 8> kEdgeValues = {0u, 1u, 0x7fu, 0x80u, 0xffu, 0xffffu, 0x7fffffffu, 0xffffffffu};

// One to four changes of the kinds that pass a reader's first checks and
// reach its later ones: a changed selector, bit or byte, an edge value over
// a field, bytes inserted, appended, erased or cut off.
Bytes Mutate(const Bytes& base, std::mt19937_64& random)
{
    Bytes input = base;
    auto below = [&random](size_t bound) { return bound == 0 ? size_t{0} : static_cast<size_t>(random() % bound); };
    size_t changes = 1 + below(4);
    for (size_t change = 0; change < changes; ++change)
    {
        switch (below(7))
        {
            case 0:
                if (!input.empty())
                    input[0] = static_cast<uint8_t>(random());
                break;
            case 1:
                if (!input.empty())
                    input[below(input.size())] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 2:
                if (!input.empty())
                    input[below(input.size())] = static_cast<uint8_t>(kEdgeValues[below(kEdgeValues.size())]);
                break;
            case 3:
                if (input.size() >= sizeof(uint32_t))
                {
                    uint32_t value = kEdgeValues[below(kEdgeValues.size())];
                    std::memcpy(input.data() + below(input.size() - sizeof(uint32_t) + 1), &value, sizeof(value));
                }
                break;
            case 4: {
                size_t at = below(input.size() + 1);
                size_t count = 1 + below(64);
                Bytes inserted(count);
                for (uint8_t& byte : inserted)
                    byte = static_cast<uint8_t>(random());
                input.insert(input.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
                break;
            }
            case 5:
                if (!input.empty())
                {
                    size_t at = below(input.size());
                    size_t count = std::min(input.size() - at, 1 + below(16));
                    input.erase(input.begin() + static_cast<ptrdiff_t>(at),
                                input.begin() + static_cast<ptrdiff_t>(at + count));
                }
                break;
            default:
                input.resize(below(input.size() + 1));
                break;
        }
    }
    return input;
}

int RunInputFiles(const FuzzReplayTarget& target, const std::vector<fs::path>& files)
{
    target.setUp();
    for (const fs::path& file : files)
    {
        std::optional<Bytes> bytes = ReadFile(file);
        if (!bytes)
        {
            std::fprintf(stderr, "fuzz replay: cannot read the input %s\n", file.c_str());
            return 2;
        }
        RunInput(target, *bytes);
        std::fprintf(stderr, "fuzz replay: %s ran without a finding\n", file.c_str());
    }
    return 0;
}

std::optional<ReplayOptions> ParseOptions(int argc, char** argv)
{
    ReplayOptions options;
    if (argc < 2 || std::strncmp(argv[1], "--", 2) == 0)
    {
        std::fprintf(stderr, "fuzz replay: the first argument names the target to run\n");
        return std::nullopt;
    }
    options.target = FindReplayTarget(argv[1]);
    if (options.target == nullptr)
    {
        std::fprintf(stderr, "fuzz replay: this program has no fuzz target named %s\n", argv[1]);
        return std::nullopt;
    }
    for (int i = 2; i < argc; ++i)
    {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0)
        {
            options.inputs.emplace_back(name);
            continue;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "fuzz replay: %s needs a value\n", name.c_str());
            return std::nullopt;
        }
        const char* value = argv[++i];
        if (name == "--seeds")
            options.seedList = value;
        else if (name == "--root")
            options.root = value;
        else if (name == "--finding")
            options.findingPath = value;
        else if (name == "--seconds")
        {
            char* end = nullptr;
            options.seconds = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(options.seconds >= 0))
            {
                std::fprintf(stderr, "fuzz replay: --seconds takes a number of seconds, not %s\n", value);
                return std::nullopt;
            }
        }
        else
        {
            std::fprintf(stderr, "fuzz replay: unknown switch %s\n", name.c_str());
            return std::nullopt;
        }
    }
    if (options.findingPath.size() >= sizeof(gFindingPath))
    {
        std::fprintf(stderr, "fuzz replay: the finding's path is too long\n");
        return std::nullopt;
    }
    return options;
}
}  // namespace

bool AddFuzzReplayTarget(const FuzzReplayTarget& target)
{
    ReplayTargets().push_back(target);
    return true;
}

int main(int argc, char** argv)
{
    std::optional<ReplayOptions> options = ParseOptions(argc, argv);
    if (!options)
        return 2;
    if (!options->inputs.empty())
        return RunInputFiles(*options->target, options->inputs);
    std::optional<std::vector<Bytes>> seeds = ReadSeeds(*options);
    if (!seeds)
        return 2;
    std::snprintf(gFindingPath, sizeof(gFindingPath), "%s", options->findingPath.c_str());
    std::error_code ignored;
    fs::create_directories(fs::path(options->findingPath).parent_path(), ignored);
    __sanitizer_set_death_callback(KeepRunningInput);
    signal(SIGILL, KeepInputAndDie);
    signal(SIGABRT, KeepInputAndDie);

    // The set-up's log stays; rejected inputs log an error each to standard
    // output, which is closed for them as under libFuzzer's -close_fd_mask=1.
    // Reports go to standard error.
    const FuzzReplayTarget& target = *options->target;
    target.setUp();
    std::fflush(stdout);
    int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0)
    {
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
    }
    for (const Bytes& seed : *seeds)
        RunInput(target, seed);

    // The empty input is a base too, so a target without seeds gets short
    // inputs made of random bytes.
    std::vector<Bytes> bases = *seeds;
    bases.emplace_back();
    std::mt19937_64 random(0x5eed);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options->seconds));
    size_t mutated = 0;
    while (Clock::now() < end)
    {
        RunInput(target, Mutate(bases[static_cast<size_t>(random() % bases.size())], random));
        ++mutated;
    }
    std::fprintf(stderr, "fuzz replay: %zu seeds and %zu mutated inputs ran without a finding\n", seeds->size(),
                 mutated);
    return 0;
}
