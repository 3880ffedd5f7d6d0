// The program binary cache's files: naming, the header that ties a binary
// to its driver, private writes and checked reads.
//
// File layout (machine byte order): magic, file format version, GL binary
// format, renderer length, version length, binary length, CRC-32 of the
// binary (seven 32-bit words), then the renderer and version strings and the
// binary itself. The file's size must equal the header's sum exactly.
#include "Runtime/GfxDevice/opengles/ProgramBinaryCacheGLES.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nettle/sha2.h>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/Host/TemporaryFiles.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Support/Crc32.h"

namespace
{
constexpr uint32_t kProgramBinaryMagic = 0x4250584Du;  // "MXPB"
constexpr uint32_t kProgramBinaryFileVersion = 1;
constexpr size_t kHeaderWords = 7;
constexpr size_t kHeaderBytes = kHeaderWords * sizeof(uint32_t);
constexpr mode_t kFolderMode = 0700;
// Drivers and binaries larger than this are not kept.
constexpr size_t kMaxCachedBinaryBytes = size_t{64} << 20;
// A kept binary with its header and room for the driver's names.
constexpr size_t kMaxCacheFileBytes = kMaxCachedBinaryBytes + kHeaderBytes + (size_t{1} << 16);

std::string g_ShaderCacheFolder;

uint32_t BinaryChecksum(const uint8_t* binary, size_t length)
{
    return Crc32Finish(Crc32Update(Crc32Init(), binary, length));
}

// Copies the bytes at the cursor and answers the position after them.
uint8_t* Put(uint8_t* cursor, const void* bytes, size_t count)
{
    if (count != 0)
        std::memcpy(cursor, bytes, count);
    return cursor + count;
}

uint32_t ReadWord(const uint8_t* data, size_t index)
{
    uint32_t word = 0;
    std::memcpy(&word, data + index * sizeof(word), sizeof(word));
    return word;
}

bool MakePrivateFolder(const std::string& path)
{
    // Parents first, each created private when missing.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    // A folder that existed already is made private too, and must be ours.
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return (info.st_mode & 0777) == kFolderMode || chmod(path.c_str(), kFolderMode) == 0;
}

// Written whole to a private temporary file, then renamed over the name,
// so a reader sees the old file or the new one, never a part.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temporary;
    const int file = CreateTemporaryFileBeside(path, temporary);
    if (file < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        ok = wrote > 0;
        done += ok ? static_cast<size_t>(wrote) : 0;
    }
    ok = close(file) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

// "<64 hex digits>.bin", as GetProgramCacheFileName names the files.
bool IsProgramCacheFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".bin";
    constexpr size_t kDigits = 2 * SHA256_DIGEST_SIZE;
    return name.size() == kDigits + kExtension.size() && name.substr(kDigits) == kExtension &&
           std::all_of(name.begin(), name.begin() + kDigits,
                       [](char character) { return std::isxdigit(static_cast<unsigned char>(character)) != 0; });
}

ProgramBinaryDriver CurrentDriver()
{
    const DeviceCaps& caps = GetDeviceCaps();
    return {caps.rendererString, caps.versionString};
}
}  // namespace

std::vector<uint8_t> BuildProgramBinaryFile(uint32_t format, const ProgramBinaryDriver& driver, const uint8_t* binary,
                                            size_t length)
{
    const uint32_t header[kHeaderWords] = {kProgramBinaryMagic,
                                           kProgramBinaryFileVersion,
                                           format,
                                           static_cast<uint32_t>(driver.renderer.size()),
                                           static_cast<uint32_t>(driver.version.size()),
                                           static_cast<uint32_t>(length),
                                           BinaryChecksum(binary, length)};
    std::vector<uint8_t> bytes(kHeaderBytes + driver.renderer.size() + driver.version.size() + length);
    uint8_t* cursor = Put(bytes.data(), header, kHeaderBytes);
    cursor = Put(cursor, driver.renderer.data(), driver.renderer.size());
    cursor = Put(cursor, driver.version.data(), driver.version.size());
    Put(cursor, binary, length);
    return bytes;
}

bool ParseProgramBinaryFile(const uint8_t* data, size_t size, const ProgramBinaryDriver& driver,
                            ProgramBinaryView& view)
{
    if (size < kHeaderBytes || ReadWord(data, 0) != kProgramBinaryMagic ||
        ReadWord(data, 1) != kProgramBinaryFileVersion)
        return false;
    const size_t rendererLength = ReadWord(data, 3);
    const size_t versionLength = ReadWord(data, 4);
    const size_t binaryLength = ReadWord(data, 5);
    // Each length is checked against what remains, so the sums cannot wrap.
    size_t remaining = size - kHeaderBytes;
    if (rendererLength != driver.renderer.size() || rendererLength > remaining)
        return false;
    const uint8_t* cursor = data + kHeaderBytes;
    if (std::memcmp(cursor, driver.renderer.data(), rendererLength) != 0)
        return false;
    cursor += rendererLength;
    remaining -= rendererLength;
    if (versionLength != driver.version.size() || versionLength > remaining ||
        std::memcmp(cursor, driver.version.data(), versionLength) != 0)
        return false;
    cursor += versionLength;
    remaining -= versionLength;
    if (binaryLength == 0 || binaryLength != remaining || BinaryChecksum(cursor, binaryLength) != ReadWord(data, 6))
        return false;
    view.format = ReadWord(data, 2);
    view.binary = cursor;
    view.length = binaryLength;
    return true;
}

bool InitProgramBinaryCache(GLDispatchGLES& api, const DeviceCaps& caps)
{
    g_ShaderCacheFolder.clear();
    if (caps.rendererString.find("Immersion") != std::string::npos || caps.gles.isVivante)
        return false;
    if (api.gl.glGetProgramBinary == nullptr || api.gl.glProgramBinary == nullptr)
        return false;
    GLint formats = 0;
    api.gl.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0)
        return false;
    const std::string caches = GetCachesFolderPath();
    if (caches.empty())
        return false;
    const std::string folder = caches + "/MoxelShaderCache/";
    if (!MakePrivateFolder(folder))
    {
        LogWarning(("OpenGL ES: the program binary cache folder " + folder + " cannot be made; programs compile "
                    "from source.")
                       .c_str());
        return false;
    }
    // What writes killed before their rename left would stay forever.
    RemoveStaleTemporaryFilesIn(folder, &IsProgramCacheFileName);
    g_ShaderCacheFolder = folder;
    return true;
}

const std::string& GetShaderCacheFolder() { return g_ShaderCacheFolder; }

std::string GetProgramCacheFileName(const GlslStageTexts& stages, int level)
{
    sha256_ctx hash;
    sha256_init(&hash);
    // Each text goes in with its length, so no two stage splits hash alike.
    for (const std::string& text : stages.texts)
    {
        const uint64_t length = text.size();
        sha256_update(&hash, sizeof(length), reinterpret_cast<const uint8_t*>(&length));
        sha256_update(&hash, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    }
    const int32_t levelWord = level;
    sha256_update(&hash, sizeof(levelWord), reinterpret_cast<const uint8_t*>(&levelWord));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&hash, sizeof(digest), digest);
    static const char kHex[] = "0123456789abcdef";
    std::string name;
    for (const uint8_t byte : digest)
    {
        name += kHex[byte >> 4];
        name += kHex[byte & 0xF];
    }
    return name + ".bin";
}

uint32_t LoadCachedProgram(GLDispatchGLES& api, const GlslStageTexts& stages, VertexChannelMap* channels)
{
    if (g_ShaderCacheFolder.empty())
        return 0;
    const std::string path = g_ShaderCacheFolder + GetProgramCacheFileName(stages, api.GetLevel());
    std::vector<uint8_t> bytes;
    if (!ReadFileUpTo(path, kMaxCacheFileBytes, bytes, FileLinks::kRefuse))
        return 0;
    ProgramBinaryView view;
    if (!ParseProgramBinaryFile(bytes.data(), bytes.size(), CurrentDriver(), view))
    {
        unlink(path.c_str());
        return 0;
    }
    uint32_t program = api.gl.glCreateProgram();
    if (!BindVertexAttributes(api, program, stages.texts[kGlslStageVertex], channels))
    {
        api.DeleteProgram(program);
        return 0;
    }
    api.gl.glProgramBinary(program, view.format, view.binary, static_cast<GLsizei>(view.length));
    GLint linked = GL_FALSE;
    api.gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    // The driver refused it: the program is rebuilt and stored anew.
    api.DeleteProgram(program);
    unlink(path.c_str());
    return 0;
}

void StoreCachedProgram(GLDispatchGLES& api, const GlslStageTexts& stages, uint32_t program)
{
    if (g_ShaderCacheFolder.empty() || !GetDeviceCaps().gles.hasProgramBinaryCache)
        return;
    GLint length = 0;
    api.gl.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > kMaxCachedBinaryBytes)
        return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    api.gl.glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0 || written > length)
        return;
    const std::vector<uint8_t> file =
        BuildProgramBinaryFile(format, CurrentDriver(), binary.data(), static_cast<size_t>(written));
    WriteFileAtomically(g_ShaderCacheFolder + GetProgramCacheFileName(stages, api.GetLevel()), file);
}
