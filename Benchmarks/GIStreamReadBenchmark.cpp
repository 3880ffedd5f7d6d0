// Reading a 4 MB input-workspace file in the kit's small reads (its 2-, 4-,
// 8- and 16-byte fields, in order) through MoxelGeoStream, beside std::fread
// of the same sequence through a 4096-byte stdio buffer, and a floor that
// reads the whole file in one call and copies each field out of memory.
// After the table, prints our time as a ratio of fread's and of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr size_t kFileBytes = 4u << 20;
// One sample point as the kit reads it: cluster, flags, position, normal.
constexpr size_t kFieldSizes[] = {4, 2, 2, 16, 8, 4};
constexpr size_t kFieldBlock = 36;

const std::string& StreamFilePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/moxel-gi-stream-XXXXXX";
        const int descriptor = mkstemp(pattern);
        std::vector<char> bytes(kFileBytes);
        for (size_t index = 0; index < bytes.size(); ++index)
            bytes[index] = static_cast<char>(index * 31 + 7);
        if (descriptor >= 0)
        {
            ssize_t written = write(descriptor, bytes.data(), bytes.size());
            (void)written;
            close(descriptor);
        }
        return std::string(pattern);
    }();
    return path;
}

// Calls read(field, size) for every field of the file in order.
template <class Reader>
void ReadEveryField(Reader read)
{
    unsigned char field[16];
    for (size_t offset = 0; offset + kFieldBlock <= kFileBytes; offset += kFieldBlock)
    {
        for (size_t size : kFieldSizes)
            read(field, size);
    }
    benchmark::DoNotOptimize(field);
}

void BM_MoxelGeoStreamFields(benchmark::State& state)
{
    FileEntry entry(StreamFilePath().c_str());
    FileAccessor file;
    file.Open(entry, kFilePermissionRead);
    for (auto _ : state)
    {
        MoxelGeoStream stream(file);
        ReadEveryField([&](unsigned char* field, size_t size) { stream.Read(field, size, 1); });
    }
    file.Close();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_StdioFreadFields(benchmark::State& state)
{
    for (auto _ : state)
    {
        FILE* file = std::fopen(StreamFilePath().c_str(), "rb");
        std::setvbuf(file, nullptr, _IOFBF, 4096);
        ReadEveryField([&](unsigned char* field, size_t size) { std::fread(field, size, 1, file); });
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_WholeReadAndCopyFields(benchmark::State& state)
{
    std::vector<unsigned char> bytes(kFileBytes);
    for (auto _ : state)
    {
        const int descriptor = open(StreamFilePath().c_str(), O_RDONLY);
        ssize_t got = read(descriptor, bytes.data(), bytes.size());
        close(descriptor);
        benchmark::DoNotOptimize(got);
        size_t position = 0;
        ReadEveryField([&](unsigned char* field, size_t size) {
            std::memcpy(field, bytes.data() + position, size);
            position += size;
        });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

BENCHMARK(BM_MoxelGeoStreamFields);
BENCHMARK(BM_StdioFreadFields);
BENCHMARK(BM_WholeReadAndCopyFields);
}  // namespace

int main(int argc, char** argv)
{
    StartRuntime();
    const int result = RatioReporter::RunAll(
        argc, argv,
        {{"MoxelGeoStream / fread with a 4096-byte buffer", "BM_MoxelGeoStreamFields", "BM_StdioFreadFields"},
         {"MoxelGeoStream / one read and a memcpy per field", "BM_MoxelGeoStreamFields", "BM_WholeReadAndCopyFields"}});
    unlink(StreamFilePath().c_str());
    StopRuntime();
    return result;
}
