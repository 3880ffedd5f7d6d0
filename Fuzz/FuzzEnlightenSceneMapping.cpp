// Fuzz target: arbitrary realtime-GI scene mapping records through the
// renderer lookup build and every query. The bytes fill the four record
// arrays (the selector splits them); no query may read outside an array,
// and whatever a query finds is inside the mapping's own records.
#include <algorithm>
#include <cstring>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Renderers/EnlightenSceneMapping.h"

namespace
{
// Cuts the input into values from front to back. m_At never passes m_End, so input of any length
// yields records and none has to be rejected.
class EnlightenSceneMappingReader
{
public:
    EnlightenSceneMappingReader(const uint8_t* bytes, size_t size) : m_At(bytes), m_End(bytes + size) {}

    template <class T> T Next()
    {
        // Zeroed first because the copy below may be partial: with two bytes 05 01 left, a
        // little-endian int32_t reads as 0x0105, 261, and an exhausted input gives 0. memcpy also
        // allows for m_At being unaligned, but T has to be trivially copyable.
        T value{};
        const size_t size = std::min(sizeof(T), static_cast<size_t>(m_End - m_At));
        std::memcpy(&value, m_At, size);
        m_At += size;
        return value;
    }
    bool Done() const { return m_At == m_End; }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

Hash128 NextHash(EnlightenSceneMappingReader& reader)
{
    // Small values, so that hashes repeat and the queries find them.
    const uint8_t value = reader.Next<uint8_t>();
    // Same value in both arguments, the form in which the queries build their hashes, so a record
    // byte of 0 to 7 can be matched.
    return Hash128(value, value);
}

template <class T> bool Inside(const DynamicArray<T>& array, const T* element)
{
    // Null means nothing was found and passes; end() itself does not.
    return element == nullptr || (element >= array.begin() && element < array.end());
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    EnlightenSceneMappingReader reader(input.bytes, input.size);
    EnlightenSceneMapping mapping;
    // Upper limits, as a short input stops the loops earlier. Selector 0x1A gives 2 renderers and
    // 3 systems.
    const int renderers = input.selector & 7, systems = (input.selector >> 3) & 7;
    for (int i = 0; i < renderers && !reader.Done(); ++i)
    {
        EnlightenRendererInformation record;
        record.renderer = reader.Next<int8_t>();
        record.systemId = reader.Next<int32_t>();
        record.instanceHash = NextHash(reader);
        mapping.m_Renderers.push_back(record);
    }
    for (int i = 0; i < systems && !reader.Done(); ++i)
    {
        EnlightenSystemInformation record;
        // Index and size are taken raw, so the range may lie outside m_Renderers or its sum may
        // wrap.
        record.rendererIndex = reader.Next<uint32_t>();
        record.rendererSize = reader.Next<uint32_t>();
        record.atlasIndex = reader.Next<int32_t>();
        record.inputSystemHash = NextHash(reader);
        record.radiositySystemHash = NextHash(reader);
        mapping.m_Systems.push_back(record);
    }
    // At most one atlas. Braced initialisers run left to right, so the integer is read before the
    // hash.
    if (!reader.Done())
        mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{reader.Next<int32_t>(), NextHash(reader), 0});
    // Ends because each pass starts with at least one byte left and consumes it.
    while (!reader.Done())
    {
        EnlightenTerrainChunksInformation record;
        record.firstSystemId = reader.Next<int32_t>();
        record.numChunksInX = reader.Next<int32_t>();
        record.numChunksInY = reader.Next<int32_t>();
        mapping.m_TerrainChunks.push_back(record);
    }
    // Follows the last push_back; the arrays must stay unchanged from here on for the pointer
    // checks to hold.
    mapping.BuildRendererLookup();

    for (int32_t id = -4; id <= 4; ++id)
    {
        FuzzCheck(Inside(mapping.m_Renderers, mapping.FindRendererInformation(id)));
        mapping.GetInputSystemHash(id);
        mapping.GetInstanceHash(id);
        int32_t first = 0, x = 0, y = 0;
        if (mapping.FindTerrainChunks(first, id, &x, &y))
            FuzzCheck(first >= 0 && static_cast<size_t>(first) < mapping.m_Systems.size());
        for (uint8_t hash = 0; hash < 4; ++hash)
        {
            Vector4f st;
            mapping.GetTerrainChunkUVScaleOffset(st, id, Hash128(hash, hash));
        }
    }
    for (uint8_t value = 0; value < 8; ++value)
    {
        const Hash128 hash(value, value);
        int32_t x = 0, y = 0;
        mapping.GetTerrainChunkCounts(x, y, hash);
        const int index = mapping.FindSystemIndex(hash);
        FuzzCheck(index >= -1 && index < static_cast<int>(mapping.m_Systems.size()));
        FuzzCheck(Inside(mapping.m_Systems, mapping.FindSystem(hash)));
        FuzzCheck(Inside(mapping.m_SystemAtlases, mapping.FindSystemAtlas(hash)));
        mapping.HasRadiositySystemHash(hash);
    }
    // Covers one index below and one past the valid ones: -1 to 3 for three systems. Without the
    // cast, -1 would compare as a huge unsigned number and the loop would never run.
    for (int system = -1; system <= static_cast<int>(mapping.m_Systems.size()); ++system)
    {
        const EnlightenRendererInformation* first = mapping.GetSystemRenderers(system);
        const uint32_t count = mapping.GetSystemRendererCount(system);
        if (first != nullptr)
            FuzzCheck(Inside(mapping.m_Renderers, first) && first + count <= mapping.m_Renderers.end());
    }
    DynamicArray<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
    // One hash per system, repeats included.
    FuzzCheck(hashes.size() == mapping.m_Systems.size());
    for (const EnlightenRendererInformation& record : mapping.m_Renderers)
        GetRendererRealtimeLightmapST(nullptr, record);
}
