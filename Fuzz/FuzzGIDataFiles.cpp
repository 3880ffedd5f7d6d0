// Fuzz target: the seven GI data-file readers on arbitrary bytes, read from an
// in-memory file through the engine's stream. The selector picks the kind;
// with bit 3 set the input is laid over a well-formed file of that kind (one
// the kit's writer made), so mutations reach the blocks past the header.
// Whatever a reader accepts is walked and released, and afterwards no kit
// block may be left allocated.
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/KitDataObjects.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// The bit also counts towards the kind, since the kind is the whole selector modulo 7: selector 1
// reads raw bytes as kind 1, selector 8 lays them over the seed of the same kind 1. Both ways
// reach all seven kinds.
constexpr uint8_t kGIDataFilesOverSeedBit = 8;
constexpr int kKindCount = 7;
const char* const kFuzzGIFolder = "mem:/gi";

// Counts the kit's live blocks, so a reader that leaks one stops the run.
class FuzzCountingGeoAllocator : public Geo::GeoMemoryAllocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* tag) override
    {
        void* pointer = m_Ansi.Allocate(size, alignment, tag);
        // A failed allocation returns null and adds nothing, so the count holds only blocks that
        // were really handed out.
        m_Live += pointer != nullptr ? 1 : 0;
        return pointer;
    }
    void Free(void* pointer) override
    {
        --m_Live;
        m_Ansi.Free(pointer);
    }
    int live() const { return m_Live; }

private:
    Geo::AnsiAllocator m_Ansi;
    int m_Live = 0;
};

FuzzCountingGeoAllocator g_FuzzGeoAllocator;
Hash128 g_FuzzGIHash(0x1122334455667788ull, 0x99aabbccddeeff00ull);
// Indexed by kind, in the order FuzzGIExtension lists them. FuzzSetUp allocates and fills it, and
// it lasts for the whole run.
std::vector<std::string>* g_FuzzGISeeds = nullptr;
// Every byte a reader hands back is read into it, so the sanitizers see a
// record that claims more than it holds.
volatile uint32_t g_FuzzGISink = 0;

// The index is the kind number that the seeds and the cases of ReadFuzzGIKind also use, so the
// order of the three must change together. The array is static because the returned pointer looks
// into one of its strings.
const char* FuzzGIExtension(int kind)
{
    static const std::string tagged[] = {
        std::string(kGIInputWorkspaceExtension) + ".neo", kGIVisibilityExtension,    kGIAlbedoWorkspaceExtension,
        std::string(kGISystemCoreExtension) + ".neo",     kGINormalTextureExtension, kGIClusterImageExtension,
        std::string(kGIProbeSetCoreExtension) + ".neo"};
    static_assert(sizeof(tagged) / sizeof(tagged[0]) == kKindCount);
    return tagged[kind].c_str();
}

// The readers are given the same folder and hash, so a file written here is the one they look up.
// One path per kind means each input replaces the last one of its kind.
std::string FuzzGIPath(int kind)
{
    return std::string(kFuzzGIFolder) + "/" + MakeGIFileName(g_FuzzGIHash, FuzzGIExtension(kind));
}

void WriteFuzzGIFile(int kind, const std::string& bytes)
{
    const std::string path = FuzzGIPath(kind);
    FileEntry entry(path.c_str());
    FileAccessor file;
    uint64_t written = 0;
    file.Open(entry, kFilePermissionWrite);
    file.Write(bytes.size(), bytes.data(), written);
    file.Close();
}

std::string ReadFuzzGIFile(int kind)
{
    const std::string path = FuzzGIPath(kind);
    FileEntry entry(path.c_str());
    FileAccessor file;
    std::string bytes;
    if (!file.Open(entry, kFilePermissionRead))
        return bytes;
    bytes.resize(file.Size());
    uint64_t read = 0;
    file.Read(bytes.size(), bytes.data(), read);
    return bytes;
}

// Makes a well-formed file by letting the kit's writer write the object to the kind's own path and
// reading the bytes back. The object's blocks are filled first and emptied again before it
// returns.
template <class Object, class Writer>
std::string FuzzGIObjectSeed(int kind, Object& object, Writer write)
{
    for (size_t index = 0; index < Object::kBlockCount; ++index)
    {
        // Each block gets its own length and letter, so no two look alike: block 0 is five times
        // 'a', block 1 six times 'b'.
        const std::string bytes(5 + index, static_cast<char>('a' + index));
        Enlighten::SetBlockData(object.blocks[index], bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    {
        // The inner scope ends the stream and then the file accessor before ReadFuzzGIFile opens
        // the same path.
        const std::string path = FuzzGIPath(kind);
        FileEntry entry(path.c_str());
        FileAccessor file;
        file.Open(entry, kFilePermissionWrite);
        MoxelGeoStream stream(file);
        write(object, stream);
    }
    // FuzzOneInput compares the live count with zero, not with its value after set-up, so a kit
    // block still held from here would fail the first input.
    for (Enlighten::DataBlock& block : object.blocks)
        Enlighten::SetBlockData(block, nullptr, 0);
    return ReadFuzzGIFile(kind);
}

// The numbers are laid down in the machine's own byte order, four bytes each: {8, 1, 2} gives 12
// bytes.
std::string FuzzGIInt32s(std::initializer_list<int32_t> values)
{
    std::string bytes;
    for (int32_t value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return bytes;
}

// A null pointer or a length of zero or less reads nothing. The sink is volatile, so the compiler
// can't drop the reads.
void SinkFuzzGIBytes(const void* data, int64_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int64_t index = 0; bytes != nullptr && index < length; ++index)
        g_FuzzGISink = g_FuzzGISink + bytes[index];
}

template <class Object>
void WalkFuzzGIObject(const Object& object)
{
    for (const Enlighten::DataBlock& block : object.blocks)
    {
        // An empty block has to carry a null pointer; data with a length of zero or less counts as
        // a reader's error.
        FuzzCheck(block.data == nullptr || block.length > 0);
        SinkFuzzGIBytes(block.data, block.length);
    }
}

// A null result means the reader refused the file, which is a valid outcome. An accepted object
// belongs to this function and goes back through the release call of its own kind, after the walk.
void ReadFuzzGIKind(int kind)
{
    const std::string folder = kFuzzGIFolder;
    switch (kind)
    {
        case 0:
            if (Enlighten::InputWorkspace* object = ReadInputWorkspace(folder, g_FuzzGIHash))
            {
                WalkFuzzGIObject(*object);
                Enlighten::ReleaseInputWorkspace(object);
            }
            break;
        case 1:
            if (GIVisibilityData* data = ReadVisibility(folder, g_FuzzGIHash))
            {
                SinkFuzzGIBytes(data->bytes, data->length);
                ReleaseVisibility(data);
            }
            break;
        case 2:
            if (Enlighten::TextureAlbedoWorkspaceMaterialData* object = ReadAlbedoWorkspace(folder, g_FuzzGIHash))
            {
                WalkFuzzGIObject(*object);
                Enlighten::ReleaseAlbedoWorkspace(object);
            }
            break;
        case 3:
            if (Enlighten::RadSystemCore* object = ReadSystemCore(folder, g_FuzzGIHash))
            {
                WalkFuzzGIObject(*object);
                int32_t width = 0;
                int32_t height = 0;
                // The sides are checked only when the call reports a size; a core without one is
                // accepted.
                if (Enlighten::GetAlbedoTextureSize(object, width, height))
                    FuzzCheck(width > 0 && height > 0);
                Enlighten::ReleaseRadSystemCore(object);
            }
            break;
        case 4:
            if (GINormalTexture* texture = ReadNormalTexture(folder, g_FuzzGIHash))
            {
                FuzzCheck(texture->width >= 0 && texture->height >= 0);
                // Four bytes a texel, so 2 by 1 is 8 bytes. The width is widened first because
                // 65536 by 65536 would overflow 32 bits.
                SinkFuzzGIBytes(texture->texels, static_cast<int64_t>(texture->width) * texture->height * 4);
                ReleaseNormalTexture(texture);
            }
            break;
        case 5:
            if (GIClusterImage* image = ReadClusterImage(folder, g_FuzzGIHash))
            {
                const int64_t values = static_cast<int64_t>(image->width) * image->height;
                // Values must be present exactly when the area is above zero, so a 0 by 5 image
                // must have a null pointer.
                FuzzCheck((values > 0) == (image->values != nullptr));
                SinkFuzzGIBytes(image->values, values > 0 ? values * 4 : 0);
                ReleaseClusterImage(image);
            }
            break;
        default:
            if (Enlighten::RadProbeSetCore* object = ReadProbeSetCore(folder, g_FuzzGIHash))
            {
                WalkFuzzGIObject(*object);
                Enlighten::ReleaseRadProbeSetCore(object);
            }
            break;
    }
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    GetFileSystem()->MountMemoryFileSystem();
    // Installed before the first kit object is made below, so that blocks are allocated and freed
    // through the same counter.
    Geo::SetMemoryAllocator(&g_FuzzGeoAllocator);
    // The parent is taken from a whole path, which covers any folder that is part of the generated
    // name. It must exist before the seeds are written.
    GetFileSystem()->CreateDirectoryRecursive(PathGetParent(FuzzGIPath(0)).c_str());
    g_FuzzGISeeds = new std::vector<std::string>(kKindCount);
    Enlighten::InputWorkspace workspace;
    (*g_FuzzGISeeds)[0] = FuzzGIObjectSeed(0, workspace, Enlighten::WriteInputWorkspaceToStream);
    (*g_FuzzGISeeds)[1] = FuzzGIInt32s({8, 1, 2});
    Enlighten::TextureAlbedoWorkspaceMaterialData albedo;
    (*g_FuzzGISeeds)[2] = FuzzGIObjectSeed(2, albedo, Enlighten::WriteAlbedoWorkspaceToStream);
    Enlighten::RadSystemCore core;
    Enlighten::SetRadSystemCoreSizes(core, 16, 16, Enlighten::kDefaultEnvironmentResolution, 8, 4);
    (*g_FuzzGISeeds)[3] = FuzzGIObjectSeed(3, core, Enlighten::WriteRadSystemCoreToStream);
    (*g_FuzzGISeeds)[4] = FuzzGIInt32s({2, 1, 7, 9});
    (*g_FuzzGISeeds)[5] = FuzzGIInt32s({1, 2, 4, 5});
    Enlighten::RadProbeSetCore probes;
    (*g_FuzzGISeeds)[6] = FuzzGIObjectSeed(6, probes, Enlighten::WriteRadProbeSetCoreToStream);
}

void FuzzOneInput(const FuzzInput& input)
{
    const int kind = input.selector % kKindCount;
    std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
    if ((input.selector & kGIDataFilesOverSeedBit) != 0)
    {
        // A copy, so the stored seed stays unchanged for later inputs.
        std::string laid = (*g_FuzzGISeeds)[kind];
        XorInputInto(laid, input);
        bytes = laid;
    }
    WriteFuzzGIFile(kind, bytes);
    ReadFuzzGIKind(kind);
    // This also covers refused files: a reader that returns null must have freed whatever it had
    // allocated by then.
    FuzzCheck(g_FuzzGeoAllocator.live() == 0);
}
