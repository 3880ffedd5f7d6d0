// Reading a large serialized file from memory: many small objects and a few
// large ones, with the plain read (unchanged layout), the converting read
// (changed layout) and the byte-swapped read, beside a hand decoder with no
// checks and a plain memcpy of the same object bytes. Objects per second and
// bytes per second; after the table, the reads as ratios of their peers.
//
// The converting read's floor is the plain read after the object's reset:
// a converting read must reset first, because the reset is the class's own
// (the engine's objects override it, and it may set members no stored field
// holds, or fields whose conversion fails), so no plan over the stored
// fields can stand in for it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectAdapter.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
struct Material
{
    static const char* GetTypeString() { return "Material"; }
};

// A small object as scenes hold thousands of: about 80 bytes stored.
struct Item
{
    static const char* GetTypeString() { return "Item"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Layer);
        TRANSFER(m_Enabled);
        transfer.Align();
        TRANSFER(m_Position);
        TRANSFER(m_Material);
        TRANSFER(m_Weight);
    }
    std::string m_Name;
    int32_t m_Layer = 0;
    bool m_Enabled = false;
    std::vector<float> m_Position;
    PPtr<Material> m_Material;
    double m_Weight = 0;
};

// The same item as an older build stored it: another order, a narrower layer.
struct OldItem
{
    static const char* GetTypeString() { return "Item"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Layer);
        TRANSFER(m_Enabled);
        transfer.Align();
        TRANSFER(m_Name);
        TRANSFER(m_Position);
        TRANSFER(m_Material);
        TRANSFER(m_Weight);
    }
    std::string m_Name;
    int16_t m_Layer = 0;
    bool m_Enabled = false;
    std::vector<float> m_Position;
    PPtr<Material> m_Material;
    double m_Weight = 0;
};

// A large object: a mesh-sized block of vertices.
struct Blob
{
    static const char* GetTypeString() { return "Blob"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Vertices);
    }
    std::vector<float> m_Vertices;
};

constexpr int kItemClassID = 1001;
constexpr int kBlobClassID = 1002;
constexpr int kSmallObjects = 20000;
constexpr int kLargeObjects = 4;
constexpr size_t kLargeVertexCount = 1 << 18;

template <class ItemLayout>
DynamicArray<uint8_t> MakeFile(bool bigEndian)
{
    SerializedFileWriter writer(15, bigEndian);
    for (int i = 0; i < kSmallObjects; ++i)
    {
        ItemLayout item;
        item.m_Name = "item" + std::to_string(i);
        item.m_Layer = static_cast<decltype(item.m_Layer)>(i % 32);
        item.m_Enabled = i % 3 != 0;
        item.m_Position = {float(i), 1.0f, -2.0f};
        item.m_Weight = 0.25 * i;
        writer.AddObject(item, kItemClassID);
    }
    for (int i = 0; i < kLargeObjects; ++i)
    {
        Blob blob;
        blob.m_Vertices.assign(kLargeVertexCount, float(i));
        writer.AddObject(blob, kBlobClassID);
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

// Reads the objects in [first, last] of an opened file, every iteration,
// each reset first when asked, as the converting read resets it.
template <class T>
void ReadObjects(benchmark::State& state, const DynamicArray<uint8_t>& bytes, int classID, int64_t first, int64_t last,
                 bool resetFirst = false)
{
    SerializedFile* file = SerializedFile::Create();
    if (file->OpenFromMemory(bytes, 0) != SerializedFile::kOpened)
    {
        state.SkipWithError("the file does not open");
        file->Release();
        return;
    }
    uint64_t objectBytes = 0;
    for (int64_t pathID = first; pathID <= last; ++pathID)
        objectBytes += file->FindObject(pathID)->info.byteSize;

    T object;
    SerializedObjectAdapter<T> adapter(object, classID);
    // The loading code reads into objects it knows only as targets: hidden
    // here too, so that the compiler cannot call the object's transfer directly.
    SerializedObjectTarget* target = &adapter;
    benchmark::DoNotOptimize(target);
    for (auto _ : state)
    {
        for (int64_t pathID = first; pathID <= last; ++pathID)
        {
            if (resetFirst)
                target->Reset();
            file->ReadObject(pathID, 0, true, *target, nullptr, nullptr);
            benchmark::DoNotOptimize(object);
        }
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
    state.SetBytesProcessed(state.iterations() * int64_t(objectBytes));
    file->Release();
}

// Built inside the started runtime and freed before it stops.
struct Files
{
    DynamicArray<uint8_t> current = MakeFile<Item>(false);
    DynamicArray<uint8_t> old = MakeFile<OldItem>(false);
    DynamicArray<uint8_t> bigEndian = MakeFile<Item>(true);
};
Files* g_Files = nullptr;

const DynamicArray<uint8_t>& CurrentFile()
{
    return g_Files->current;
}

const DynamicArray<uint8_t>& OldFile()
{
    return g_Files->old;
}

const DynamicArray<uint8_t>& BigEndianFile()
{
    return g_Files->bigEndian;
}

void BM_ReadSmallObjects(benchmark::State& state)
{
    ReadObjects<Item>(state, CurrentFile(), kItemClassID, 1, kSmallObjects);
}

void BM_ReadSmallObjectsSwapped(benchmark::State& state)
{
    ReadObjects<Item>(state, BigEndianFile(), kItemClassID, 1, kSmallObjects);
}

void BM_ReadSmallObjectsConverting(benchmark::State& state)
{
    ReadObjects<Item>(state, OldFile(), kItemClassID, 1, kSmallObjects);
}

// What the converting read's order (reset, then read) costs with nothing
// to convert: the plain read of each object after its reset.
void BM_ReadSmallObjectsAfterReset(benchmark::State& state)
{
    ReadObjects<Item>(state, CurrentFile(), kItemClassID, 1, kSmallObjects, true);
}

void BM_ReadLargeObjects(benchmark::State& state)
{
    ReadObjects<Blob>(state, CurrentFile(), kBlobClassID, kSmallObjects + 1, kSmallObjects + kLargeObjects);
}

void BM_ReadLargeObjectsSwapped(benchmark::State& state)
{
    ReadObjects<Blob>(state, BigEndianFile(), kBlobClassID, kSmallObjects + 1, kSmallObjects + kLargeObjects);
}

// The floor: copying the same object bytes, object by object.
void CopyObjects(benchmark::State& state, int64_t first, int64_t last)
{
    const DynamicArray<uint8_t>& bytes = CurrentFile();
    SerializedFile* file = SerializedFile::Create();
    file->OpenFromMemory(bytes, 0);
    std::vector<ObjectInfo> objects;
    uint64_t objectBytes = 0;
    for (int64_t pathID = first; pathID <= last; ++pathID)
    {
        objects.push_back(file->FindObject(pathID)->info);
        objectBytes += objects.back().byteSize;
    }
    file->Release();

    std::vector<uint8_t> destination(bytes.size());
    for (auto _ : state)
    {
        for (const ObjectInfo& object : objects)
            std::memcpy(destination.data() + object.byteStart, bytes.data() + object.byteStart, object.byteSize);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(objects.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(objectBytes));
}

// Below the plain read, above the copy: the small objects decoded into
// items by hand, with no check, no dispatch and no reader, straight from
// the file's bytes. What filling a string and a vector per object costs on
// its own, so the plain read can be judged against it.
size_t AlignedToFour(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

template <class T>
T StoredValue(const uint8_t* stored, size_t& offset)
{
    T value;
    std::memcpy(&value, stored + offset, sizeof(T));
    offset += sizeof(T);
    return value;
}

void DecodeItemUnchecked(const uint8_t* stored, Item& item)
{
    size_t offset = 0;
    const int32_t nameLength = StoredValue<int32_t>(stored, offset);
    item.m_Name.assign(reinterpret_cast<const char*>(stored + offset), static_cast<size_t>(nameLength));
    offset = AlignedToFour(offset + static_cast<size_t>(nameLength));
    item.m_Layer = StoredValue<int32_t>(stored, offset);
    item.m_Enabled = StoredValue<uint8_t>(stored, offset) != 0;
    offset = AlignedToFour(offset);
    const int32_t count = StoredValue<int32_t>(stored, offset);
    item.m_Position.resize(static_cast<size_t>(count));
    std::memcpy(item.m_Position.data(), stored + offset, static_cast<size_t>(count) * sizeof(float));
    offset += static_cast<size_t>(count) * sizeof(float);
    // The file's items reference no material: the reference stays null.
    offset += sizeof(int32_t) + sizeof(int64_t);
    item.m_Weight = StoredValue<double>(stored, offset);
}

bool SameItems(const Item& a, const Item& b)
{
    return a.m_Name == b.m_Name && a.m_Layer == b.m_Layer && a.m_Enabled == b.m_Enabled &&
           a.m_Position == b.m_Position && a.m_Material == b.m_Material && a.m_Weight == b.m_Weight;
}

void BM_DecodeSmallObjectsUnchecked(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = CurrentFile();
    SerializedFile* file = SerializedFile::Create();
    file->OpenFromMemory(bytes, 0);
    std::vector<uint32_t> starts;
    bool decodedAsRead = true;
    for (int64_t pathID = 1; pathID <= kSmallObjects; ++pathID)
    {
        starts.push_back(file->FindObject(pathID)->info.byteStart);
        Item read;
        SerializedObjectAdapter<Item> adapter(read, kItemClassID);
        file->ReadObject(pathID, 0, true, adapter, nullptr, nullptr);
        Item decoded;
        DecodeItemUnchecked(bytes.data() + starts.back(), decoded);
        decodedAsRead = decodedAsRead && SameItems(read, decoded);
    }
    file->Release();
    if (!decodedAsRead)
    {
        state.SkipWithError("the decoder does not give what the read gives");
        return;
    }

    Item item;
    for (auto _ : state)
    {
        for (uint32_t start : starts)
        {
            DecodeItemUnchecked(bytes.data() + start, item);
            benchmark::DoNotOptimize(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSmallObjects);
}

void BM_MemcpySmallObjects(benchmark::State& state)
{
    CopyObjects(state, 1, kSmallObjects);
}

void BM_MemcpyLargeObjects(benchmark::State& state)
{
    CopyObjects(state, kSmallObjects + 1, kSmallObjects + kLargeObjects);
}

// Header and metadata: the tables of all objects.
void BM_OpenFile(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = CurrentFile();
    for (auto _ : state)
    {
        SerializedFile* file = SerializedFile::Create();
        benchmark::DoNotOptimize(file->OpenFromMemory(bytes, 0));
        file->Release();
    }
    state.SetItemsProcessed(state.iterations() * (kSmallObjects + kLargeObjects));
}
}

BENCHMARK(BM_ReadSmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallObjectsSwapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallObjectsConverting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallObjectsAfterReset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSmallObjectsUnchecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeObjectsSwapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLargeObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    StartRuntime();
    RegisterAllConverters();
    g_Files = new Files;
    const int result = RatioReporter::RunAll(
        argc, argv,
        {{"plain read / unchecked decode", "BM_ReadSmallObjects", "BM_DecodeSmallObjectsUnchecked"},
         {"swapped read / plain read", "BM_ReadSmallObjectsSwapped", "BM_ReadSmallObjects"},
         {"converting read / plain read", "BM_ReadSmallObjectsConverting", "BM_ReadSmallObjects"},
         {"converting read / its floor (reset, then plain read)", "BM_ReadSmallObjectsConverting",
          "BM_ReadSmallObjectsAfterReset"},
         {"reset, then plain read / plain read", "BM_ReadSmallObjectsAfterReset", "BM_ReadSmallObjects"},
         {"large read / memcpy", "BM_ReadLargeObjects", "BM_MemcpyLargeObjects"}});
    delete g_Files;
    ClearConverters();
    StopRuntime();
    return result;
}
