// The program binary cache: linked programs kept as files in the caches
// folder's "/MoxelShaderCache/" and loaded instead of compiling the same
// program again. Files are named by the SHA-256 of the program's stage
// texts and level, written privately (folder 0700, files 0600) through a
// temporary file and a rename, and carry a header that ties the binary to
// the driver that made it; any mismatch deletes the file and the program
// compiles from source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GLDispatchGLES;
struct DeviceCaps;
struct GlslStageTexts;
struct VertexChannelMap;

// Decides whether the cache can be used on this context and prepares its
// folder; called by the capability fill.
bool InitProgramBinaryCache(GLDispatchGLES& api, const DeviceCaps& caps);
// The folder with its trailing "/", empty while the cache is off.
const std::string& GetShaderCacheFolder();

// "<64 hex digits>.bin" from the stage texts and the level.
std::string GetProgramCacheFileName(const GlslStageTexts& stages, int level);

// A linked program from the cache with its attributes bound, or 0.
uint32_t LoadCachedProgram(GLDispatchGLES& api, const GlslStageTexts& stages, VertexChannelMap* channels);
// Keeps a program just linked from source.
void StoreCachedProgram(GLDispatchGLES& api, const GlslStageTexts& stages, uint32_t program);

// The driver a binary belongs to.
struct ProgramBinaryDriver
{
    std::string renderer;
    std::string version;
};

// A cache file's binary, pointing into the file's bytes.
struct ProgramBinaryView
{
    uint32_t format = 0;
    const uint8_t* binary = nullptr;
    size_t length = 0;
};

std::vector<uint8_t> BuildProgramBinaryFile(uint32_t format, const ProgramBinaryDriver& driver, const uint8_t* binary,
                                            size_t length);
// False for anything but a whole, intact file of this driver.
bool ParseProgramBinaryFile(const uint8_t* data, size_t size, const ProgramBinaryDriver& driver,
                            ProgramBinaryView& view);
