// The program binary cache on Mesa: private files named by the program,
// reloading in a second device, every damaged file falling back to a
// compile from source, special files refused without a wait, and what
// killed writes left removed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Host/TemporaryFiles.h"
#include "Runtime/GfxDevice/opengles/ProgramBinaryCacheGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/PlantedFiles.h"

namespace
{
// The tests pass kCachedProgram + 7 to SplitGlslStages to step over the seven characters of
// "!!GLES3", so a prefix of another length needs those offsets changed too. Both uniforms feed an
// output, which keeps the linker from dropping them; BuildFromCache looks _Color up.
const char* const kCachedProgram = "!!GLES3"
                                   "#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
                                   "uniform highp vec4 _Offset;\n"
                                   "void main() { gl_Position = _glesVertex + _Offset; }\n#endif\n"
                                   "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n"
                                   "uniform vec4 _Color;\nout vec4 c;\nvoid main() { c = _Color; }\n#endif\n";

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and no error, so a caller that needs the
    // bytes has to check for that.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int ModeOf(const std::string& path)
{
    struct stat info = {};
    // The mask drops the file type bits, so a folder compares as plain 0700. A missing path gives
    // -1, which equals no mode.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class ProgramBinaryCacheTest : public GlslProgramTest
{
protected:
    // Builds the program, checks it works, and answers whether it came from the cache.
    bool BuildFromCache()
    {
        GpuProgramCreationOutput output;
        GlslGpuProgramGLES* program = Build(kCachedProgram, output);
        EXPECT_NE(nullptr, program);
        // EXPECT_NE only notes the failure and goes on, and ASSERT_NE cannot be used in a function
        // that returns a value, hence the return by hand.
        if (program == nullptr)
            return false;
        // These checks run for a compiled and a loaded program alike, so a binary that loads but
        // has lost its parameters or its attribute location fails here too.
        EXPECT_TRUE(program->IsSupported());
        EXPECT_NE(nullptr, output.parameters->FindParameter(GetPropertyNameIndex("_Color")));
        EXPECT_EQ(0, m_Api->gl.glGetAttribLocation(program->GetGLProgram(), "_glesVertex"));
        const bool cached = program->WasLoadedFromCache();
        Destroy(program);
        return cached;
    }
    std::string CacheFile() const
    {
        // Works the name out from the stage texts and the level, as the cache is expected to.
        // Folder and name are joined without a separator, so the folder has to end in one.
        return ShaderCacheFolder() + GetProgramCacheFileName(SplitGlslStages(kCachedProgram + 7), Level());
    }
};
}  // namespace

TEST_F(ProgramBinaryCacheTest, StoresPrivatelyAndReloadsInASecondDevice)
{
    ASSERT_TRUE(GetDeviceCaps().gles.hasProgramBinaryCache);
    EXPECT_EQ(ShaderCacheFolder(), GetShaderCacheFolder());
    // Nothing is stored yet, so this build compiles; it also writes the file whose mode is checked
    // below.
    EXPECT_FALSE(BuildFromCache());
    EXPECT_EQ(0700, ModeOf(ShaderCacheFolder()));
    EXPECT_EQ(0600, ModeOf(CacheFile()));

    ASSERT_NE(nullptr, MakeCurrentDevice());
    EXPECT_TRUE(BuildFromCache());
    // Nothing but the one program file is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShaderCacheFolder()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(1, files);
}

TEST_F(ProgramBinaryCacheTest, DamagedFilesAreReplacedByACompileFromSource)
{
    const auto rejectedByDriver = [](const std::vector<uint8_t>& good) {
        // A well-formed file whose binary the driver refuses.
        const ProgramBinaryDriver driver{GetDeviceCaps().rendererString, GetDeviceCaps().versionString};
        ProgramBinaryView view;
        EXPECT_TRUE(ParseProgramBinaryFile(good.data(), good.size(), driver, view));
        // The garbage gets the good file's format, length and driver strings and a header built
        // for it, so the file parses and the refusal is left to the driver.
        std::vector<uint8_t> garbage(view.length, 0x5A);
        return BuildProgramBinaryFile(view.format, driver, garbage.data(), garbage.size());
    };
    const auto shorterThanHeader = [](const std::vector<uint8_t>& good) {
        return std::vector<uint8_t>(good.begin(), good.begin() + 10);
    };
    const auto flippedBinaryByte = [](const std::vector<uint8_t>& good) {
        std::vector<uint8_t> bad = good;
        // The last byte belongs to the binary, so the header stays intact and the checksum alone
        // gives the damage away.
        bad.back() ^= 0x01;
        return bad;
    };
    const struct
    {
        const char* what;
        // A plain function pointer: the unary plus below converts each lambda, which works only
        // while none of them captures anything.
        std::vector<uint8_t> (*damage)(const std::vector<uint8_t>&);
    } cases[] = {{"driver rejection", +rejectedByDriver},
                 {"shorter than its header", +shorterThanHeader},
                 {"checksum mismatch", +flippedBinaryByte}};
    for (const auto& c : cases)
    {
        // The case before ended with a sound file on disk, which the first build here would load
        // instead of compiling.
        std::filesystem::remove(CacheFile());
        EXPECT_FALSE(BuildFromCache()) << c.what;
        const std::vector<uint8_t> good = ReadFile(CacheFile());
        // Stops here on an empty file, since the damage functions take ten bytes from it or touch
        // its last one.
        ASSERT_FALSE(good.empty()) << c.what;
        WriteFile(CacheFile(), c.damage(good));

        ASSERT_NE(nullptr, MakeCurrentDevice());
        EXPECT_FALSE(BuildFromCache()) << c.what;
        // The compile stored a sound file again, which the next device loads.
        ASSERT_NE(nullptr, MakeCurrentDevice());
        EXPECT_TRUE(BuildFromCache()) << c.what;
    }
}

TEST(ProgramBinaryFile, ReaderRefusesEveryMismatch)
{
    const ProgramBinaryDriver driver{"llvmpipe", "OpenGL ES 3.2 Mesa"};
    const uint8_t binary[] = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> good = BuildProgramBinaryFile(77, driver, binary, sizeof(binary));
    ProgramBinaryView view;
    ASSERT_TRUE(ParseProgramBinaryFile(good.data(), good.size(), driver, view));
    EXPECT_EQ(77u, view.format);
    EXPECT_EQ(sizeof(binary), view.length);
    EXPECT_EQ(0, std::memcmp(binary, view.binary, sizeof(binary)));

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // What the reader is told, while the bytes were built for the driver above; just the first
        // two cases let the two differ.
        ProgramBinaryDriver driver;
    };
    std::vector<Case> cases;
    cases.push_back({"another renderer", good, {"softpipe", driver.version}});
    cases.push_back({"another version", good, {driver.renderer, "OpenGL ES 3.1 Mesa"}});
    cases.push_back({"truncated binary", std::vector<uint8_t>(good.begin(), good.end() - 1), driver});
    cases.push_back({"trailing bytes", good, driver});
    // Changes the copy held by the case; good stays as built for the cases after it.
    cases.back().bytes.push_back(0);
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 28), driver});
    // An empty vector may give a null data pointer, so the size has to be looked at before the
    // bytes.
    cases.push_back({"empty", {}, driver});
    cases.push_back({"changed binary byte", good, driver});
    cases.back().bytes.back() ^= 0x01;
    cases.push_back({"bad magic", good, driver});
    cases.back().bytes[0] ^= 0xFF;
    cases.push_back({"huge renderer length", good, driver});
    // Two bytes of the renderer's length at 0xFF claim a name far longer than the file; a reader
    // that did not check the length against the size would read past the end.
    cases.back().bytes[12] = 0xFF;
    cases.back().bytes[13] = 0xFF;
    for (const Case& c : cases)
        EXPECT_FALSE(ParseProgramBinaryFile(c.bytes.data(), c.bytes.size(), c.driver, view)) << c.what;
}

TEST(ProgramBinaryFile, NamesFollowTheStagesAndTheLevel)
{
    const GlslStageTexts a = SplitGlslStages("#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n");
    // The same letters as in a, but in one stage: the name has to depend on where the stages part,
    // not only on the characters.
    const GlslStageTexts b = SplitGlslStages("#ifdef VERTEX\nvf\n#endif\n");
    const std::string name = GetProgramCacheFileName(a, 2);
    EXPECT_EQ(64u + 4u, name.size());
    EXPECT_EQ(".bin", name.substr(64));
    EXPECT_EQ(std::string::npos, name.find_first_not_of("0123456789abcdef.bin"));
    EXPECT_EQ(name, GetProgramCacheFileName(a, 2));
    EXPECT_NE(name, GetProgramCacheFileName(a, 3));
    EXPECT_NE(name, GetProgramCacheFileName(b, 2));
}

TEST_F(ProgramBinaryCacheTest, ImmersionRenderersKeepNoCache)
{
    DeviceCaps caps = GetDeviceCaps();
    caps.rendererString = "Immersion GPU";
    EXPECT_FALSE(InitProgramBinaryCache(*m_Api, caps));
    EXPECT_TRUE(GetShaderCacheFolder().empty());
    // The refusal emptied the global folder, so a start with the real capabilities puts the cache
    // back.
    EXPECT_TRUE(InitProgramBinaryCache(*m_Api, GetDeviceCaps()));
}

TEST_F(ProgramBinaryCacheTest, ALoadThatFailsDeletesTheFile)
{
    EXPECT_FALSE(BuildFromCache());
    const std::vector<uint8_t> good = ReadFile(CacheFile());
    const GlslStageTexts stages = SplitGlslStages(kCachedProgram + 7);
    for (const size_t keep : {size_t{0}, size_t{10}, good.size() - 1})
    {
        WriteFile(CacheFile(), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(keep)));
        // Calls the load directly, since a build would compile after the miss and store a new
        // file, hiding the deletion.
        EXPECT_EQ(0u, LoadCachedProgram(*m_Api, stages, nullptr)) << keep;
        EXPECT_FALSE(std::filesystem::exists(CacheFile())) << keep;
    }
    // A missing file is simply no program.
    EXPECT_EQ(0u, LoadCachedProgram(*m_Api, stages, nullptr));
}

TEST_F(ProgramBinaryCacheTest, APlantedFileInPlaceOfABinaryIsNoProgramAndNoWait)
{
    EXPECT_FALSE(BuildFromCache());
    const GlslStageTexts stages = SplitGlslStages(kCachedProgram + 7);
    // Past the largest file the cache keeps: a 64 MiB binary, its header and names.
    const size_t largestFile = (size_t{64} << 20) + (size_t{1} << 16) + 28;
    for (const PlantedFileCase& special : kPlantedFileCases)
    {
        ASSERT_TRUE(PlacePlantedFile(CacheFile(), special.kind, largestFile)) << special.name;
        // A refused file never reaches the driver, so no context is needed on the loading thread.
        uint32_t program = 1;
        // Opening a FIFO for reading blocks until a writer comes, so a loader that opened it
        // plainly would hang; the last callable lets such a reader go. The variable starts at 1,
        // so the 0 below has to come from the load.
        EXPECT_TRUE(FinishesWithin(
            std::chrono::seconds(1), [&] { program = LoadCachedProgram(*m_Api, stages, nullptr); },
            [&] { UnblockFifoReader(CacheFile()); }))
            << special.name;
        EXPECT_EQ(0u, program) << special.name;
    }
    std::filesystem::remove_all(CacheFile());
}

TEST_F(ProgramBinaryCacheTest, StartingRemovesTheTemporaryFilesOfKilledWritesOnly)
{
    const std::string program = GetProgramCacheFileName(SplitGlslStages(kCachedProgram + 7), Level());
    const auto plant = [&](const std::string& name, long age) {
        const std::string path = ShaderCacheFolder() + name;
        WriteFile(path, {1, 2, 3});
        const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age);
        std::filesystem::last_write_time(path, written);
    };
    // Five seconds past the limit, so the file counts as old whichever way the limit itself is
    // treated.
    const long stale = kStaleTemporaryFileSeconds + 5;
    // The one file with all three marks: a program's file name, a dot with six characters after
    // it, and enough age.
    plant(program + ".Ab3xZ9", stale);
    // A write running in another process, and names no write makes.
    plant(program + ".Fresh1", 0);
    plant("notes.bin.Ab3xZ9", stale);
    // One digit short, 63 in place of 64; the next name has five characters after its last dot in
    // place of six.
    plant(program.substr(1) + ".Ab3xZ9", stale);
    plant(program + ".Ab3xZ", stale);

    ASSERT_TRUE(InitProgramBinaryCache(*m_Api, GetDeviceCaps()));
    EXPECT_FALSE(std::filesystem::exists(ShaderCacheFolder() + program + ".Ab3xZ9"));
    for (const std::string& kept :
         {program + ".Fresh1", std::string("notes.bin.Ab3xZ9"), program.substr(1) + ".Ab3xZ9", program + ".Ab3xZ"})
        EXPECT_TRUE(std::filesystem::exists(ShaderCacheFolder() + kept)) << kept;
}

namespace
{
// A GL entry point carries no object, so the real function has to be kept in a global, set before
// the replacement goes in.
decltype(&glGetIntegerv) g_RealGetIntegerv = nullptr;
void GL_APIENTRY NoBinaryFormats(GLenum name, GLint* value)
{
    // The driver answers each query first; just the number of binary formats is then overwritten.
    g_RealGetIntegerv(name, value);
    if (name == GL_NUM_PROGRAM_BINARY_FORMATS)
        *value = 0;
}
}  // namespace

TEST_F(ProgramBinaryCacheTest, WithoutBinaryFormatsNoFolderIsMade)
{
    // An earlier start may have made the folder, so it goes first; only then does its absence
    // below say something about this start.
    std::filesystem::remove_all(ShaderCacheFolder());
    g_RealGetIntegerv = m_Api->gl.glGetIntegerv;
    m_Api->gl.glGetIntegerv = &NoBinaryFormats;
    EXPECT_FALSE(InitProgramBinaryCache(*m_Api, GetDeviceCaps()));
    m_Api->gl.glGetIntegerv = g_RealGetIntegerv;
    EXPECT_FALSE(std::filesystem::exists(ShaderCacheFolder()));
    EXPECT_TRUE(GetShaderCacheFolder().empty());
}
