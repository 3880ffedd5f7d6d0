// Many reads of one opened file: what the file keeps set up between reads
// (the type read plainly last, its transfer left on the stream) must give
// every read what a read of a freshly opened file gives, in any order of
// types, files, byte orders and read modes, across re-opens and for a read
// made from inside another read of the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/TypeConversions.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The counter as an older build stored it: a field before the value, so
// objects of its class take the converting read.
struct OldCounter
{
    static const char* GetTypeString() { return "Counter"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Before);
        TRANSFER(m_Value);
    }
    int32_t m_Before = -1;
    int32_t m_Value = 0;
};

constexpr int kOldCounterClassID = 1003;
constexpr int kObjectsPerFile = 9;

// Books, counters and old counters in turn; the values depend on the seed.
DynamicArray<uint8_t> WriteMixedFile(bool bigEndian, int seed)
{
    SerializedFileWriter writer(15, bigEndian);
    for (int i = 0; i < kObjectsPerFile; ++i)
    {
        if (i % 3 == 0)
        {
            Book book = MakeBook(seed + i);
            writer.AddObject(book, kBookClassID);
        }
        else if (i % 3 == 1)
        {
            Counter counter;
            counter.m_Value = seed * 100 + i;
            writer.AddObject(counter, kCounterClassID);
        }
        else
        {
            OldCounter old;
            old.m_Value = -(seed * 100 + i);
            writer.AddObject(old, kOldCounterClassID);
        }
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

struct Step
{
    size_t file;
    int64_t pathID;
    int mode;
    bool persistent;
};

// Everything a read hands back.
struct Outcome
{
    bool found = false;
    Book book;
    int32_t value = 0;
    uint32_t flags = 0;
    bool persistent = false;
    bool converted = false;
    bool storedTreeOfItsType = false;
    std::string log;

    bool operator==(const Outcome& other) const
    {
        return found == other.found && book == other.book && value == other.value && flags == other.flags &&
               persistent == other.persistent && converted == other.converted &&
               storedTreeOfItsType == other.storedTreeOfItsType && log == other.log;
    }
};

template <class T>
void ReadInto(SerializedFile& file, const Step& step, int classID, T& object, Outcome& outcome)
{
    SerializedObjectAdapter<T> adapter(object, classID);
    const TypeTree* storedTree = nullptr;
    outcome.converted = true;
    LogCapture log;
    outcome.found = file.ReadObject(step.pathID, step.mode, step.persistent, adapter, &storedTree, &outcome.converted);
    outcome.flags = adapter.GetLastTransferFlags();
    outcome.persistent = adapter.IsPersistent();
    outcome.storedTreeOfItsType =
        storedTree != nullptr && storedTree == file.GetTypes().at(classID).m_StoredTree;
    outcome.log = log.Text();
}

Outcome Read(SerializedFile& file, const Step& step)
{
    Outcome outcome;
    const int classID = file.GetClassID(step.pathID);
    if (classID == kBookClassID)
        ReadInto(file, step, classID, outcome.book, outcome);
    else
    {
        Counter counter;
        ReadInto(file, step, classID, counter, outcome);
        outcome.value = counter.m_Value;
    }
    return outcome;
}

class RepeatedReads : public testing::Test, public MappedReferences
{
protected:
    void SetUp() override { RegisterAllConverters(); }
    void TearDown() override { ClearConverters(); }
};
}

TEST_F(RepeatedReads, ReadsInAnyOrderGiveWhatAFreshFileGives)
{
    const DynamicArray<uint8_t> bytes[] = {WriteMixedFile(false, 1), WriteMixedFile(true, 2)};
    std::vector<Step> steps;
    int turn = 0;
    auto add = [&](size_t file, int64_t pathID) {
        steps.push_back(Step{file, pathID, turn % 2, turn % 3 != 0});
        ++turn;
    };
    // Each file in order, each object twice in a row, both files in turn, backwards, then scattered.
    for (size_t file = 0; file < 2; ++file)
    {
        for (int64_t pathID = 1; pathID <= kObjectsPerFile; ++pathID)
            add(file, pathID);
    }
    for (int64_t pathID = 1; pathID <= kObjectsPerFile; ++pathID)
    {
        add(0, pathID);
        add(0, pathID);
    }
    for (int64_t pathID = 1; pathID <= kObjectsPerFile; ++pathID)
    {
        add(0, pathID);
        add(1, pathID);
    }
    for (int64_t pathID = kObjectsPerFile; pathID >= 1; --pathID)
        add(1, pathID);
    for (int i = 0; i < 40; ++i)
        add(size_t(i * 7 % 2), 1 + (i * 5 + i / 3) % kObjectsPerFile);

    OpenedFile files[] = {OpenedFile(bytes[0]), OpenedFile(bytes[1])};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        OpenedFile fresh(bytes[step.file]);
        const Outcome expected = Read(*fresh, step);
        const Outcome outcome = Read(*files[step.file], step);
        ASSERT_TRUE(expected.found);
        EXPECT_TRUE(outcome == expected) << "step " << i << ": file " << step.file << ", object " << step.pathID
                                         << ", mode " << step.mode;
    }
    // The values are the written ones, not merely the same twice.
    const Outcome book = Read(*files[1], Step{1, 4, 0, true});
    EXPECT_TRUE(book.book == MakeBook(2 + 3));
    EXPECT_FALSE(book.converted);
    EXPECT_EQ(0x301u, book.flags);
    EXPECT_EQ(-202, Read(*files[1], Step{1, 3, 0, true}).value);
    EXPECT_TRUE(Read(*files[1], Step{1, 3, 0, true}).converted);
}

// A file opened again over other bytes reads the new ones.
TEST_F(RepeatedReads, ReopenedFileReadsItsNewStream)
{
    const DynamicArray<uint8_t> first = WriteMixedFile(false, 1);
    const DynamicArray<uint8_t> second = WriteMixedFile(false, 3);
    SerializedFile* file = SerializedFile::Create();
    ASSERT_EQ(SerializedFile::kOpened, file->OpenFromMemory(first, 0));
    EXPECT_EQ(101, Read(*file, Step{0, 2, 0, true}).value);
    EXPECT_EQ(104, Read(*file, Step{0, 5, 0, true}).value);
    EXPECT_TRUE(Read(*file, Step{0, 4, 0, true}).book == MakeBook(4));
    ASSERT_EQ(SerializedFile::kOpened, file->OpenFromMemory(second, 0));
    EXPECT_EQ(301, Read(*file, Step{0, 2, 0, true}).value);
    EXPECT_EQ(304, Read(*file, Step{0, 5, 0, true}).value);
    const Outcome book = Read(*file, Step{0, 4, 1, false});
    EXPECT_TRUE(book.book == MakeBook(6));
    EXPECT_EQ(0x800101u, book.flags);
    EXPECT_EQ("", book.log);
    file->Release();
}

namespace
{
// What the next envelope read does half-way through, once; kept outside the
// envelope, which a converting read first resets.
std::function<void()> g_InsideNextEnvelope;

// An object whose read reads another object of the same file half-way through.
struct Envelope
{
    static const char* GetTypeString() { return "Envelope"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Name);
        if (g_InsideNextEnvelope)
        {
            const std::function<void()> inside = std::move(g_InsideNextEnvelope);
            g_InsideNextEnvelope = nullptr;
            inside();
        }
        TRANSFER(m_Sealed);
    }
    std::string m_Name;
    int32_t m_Sealed = 0;
};

constexpr int kEnvelopeClassID = 1004;

// The same envelope as an older build stored it: its seal first and
// narrower, so its objects take the converting read.
struct OldEnvelope
{
    static const char* GetTypeString() { return "Envelope"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Sealed);
        transfer.Align();
        TRANSFER(m_Name);
    }
    std::string m_Name;
    int16_t m_Sealed = 0;
};

template <class Layout>
DynamicArray<uint8_t> WriteEnvelopes()
{
    SerializedFileWriter writer(15, false);
    for (int i = 1; i <= 3; ++i)
    {
        Layout envelope;
        envelope.m_Name = "envelope " + std::to_string(i);
        envelope.m_Sealed = static_cast<decltype(envelope.m_Sealed)>(i * 11);
        writer.AddObject(envelope, kEnvelopeClassID);
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}
}

TEST_F(RepeatedReads, ReadInsideAReadOfTheSameFileLeavesTheOuterReadWhole)
{
    // The plain read's kept transfer, then the converting read's.
    const DynamicArray<uint8_t> files[] = {WriteEnvelopes<Envelope>(), WriteEnvelopes<OldEnvelope>()};
    for (const DynamicArray<uint8_t>& bytes : files)
    {
        SCOPED_TRACE(&bytes == &files[0] ? "current layout" : "old layout");
        OpenedFile file(bytes);
        auto read = [&](int64_t pathID, Envelope& envelope) {
            SerializedObjectAdapter<Envelope> adapter(envelope, kEnvelopeClassID);
            return file->ReadObject(pathID, 0, true, adapter, nullptr, nullptr);
        };
        LogCapture log;
        Envelope first;
        ASSERT_TRUE(read(1, first));
        Envelope inner;
        Envelope outer;
        g_InsideNextEnvelope = [&] { EXPECT_TRUE(read(3, inner)); };
        ASSERT_TRUE(read(2, outer));
        EXPECT_EQ("envelope 2", outer.m_Name);
        EXPECT_EQ(22, outer.m_Sealed);
        EXPECT_EQ("envelope 3", inner.m_Name);
        EXPECT_EQ(33, inner.m_Sealed);
        Envelope again;
        ASSERT_TRUE(read(1, again));
        EXPECT_EQ("envelope 1", again.m_Name);
        EXPECT_EQ(11, again.m_Sealed);
        EXPECT_EQ("", log.Text());
    }
}

// The outer read hands back its own type's stored tree, also when a read
// made from inside it is the first of another type, which that type then
// serves.
TEST_F(RepeatedReads, ReadInsideAReadOfAnotherTypeLeavesTheOuterReadItsStoredTree)
{
    SerializedFileWriter writer(15, false);
    Envelope envelope;
    envelope.m_Name = "envelope";
    envelope.m_Sealed = 11;
    writer.AddObject(envelope, kEnvelopeClassID);
    writer.AddObject(envelope, kEnvelopeClassID);
    Counter counter;
    counter.m_Value = 7;
    writer.AddObject(counter, kCounterClassID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    OpenedFile file(bytes);
    const TypeTree* const envelopeTree = file->GetTypes().at(kEnvelopeClassID).m_StoredTree;
    const TypeTree* const counterTree = file->GetTypes().at(kCounterClassID).m_StoredTree;

    for (const int64_t outerPathID : {1, 2})
    {
        SCOPED_TRACE(outerPathID);
        Counter inner;
        const TypeTree* innerTree = nullptr;
        g_InsideNextEnvelope = [&] {
            SerializedObjectAdapter<Counter> adapter(inner, kCounterClassID);
            EXPECT_TRUE(file->ReadObject(3, 0, true, adapter, &innerTree, nullptr));
        };
        Envelope outer;
        SerializedObjectAdapter<Envelope> adapter(outer, kEnvelopeClassID);
        const TypeTree* outerTree = nullptr;
        ASSERT_TRUE(file->ReadObject(outerPathID, 0, true, adapter, &outerTree, nullptr));
        EXPECT_EQ(envelopeTree, outerTree);
        EXPECT_EQ(counterTree, innerTree);
        EXPECT_EQ(7, inner.m_Value);
        EXPECT_EQ(11, outer.m_Sealed);
    }
}

// A read that ends on bad data leaves nothing behind for the next objects
// of its type, plain and converted: each read gives what a freshly opened
// file gives.
TEST_F(RepeatedReads, FaultyObjectLeavesTheNextReadsWhole)
{
    struct Case
    {
        const char* layout;
        DynamicArray<uint8_t> good;
        size_t nameCountOffset;
    };
    // Old envelopes store the seal and its padding before the name's count.
    const Case cases[] = {{"current layout", WriteEnvelopes<Envelope>(), 0},
                          {"old layout", WriteEnvelopes<OldEnvelope>(), 4}};
    // Corrupt name counts (past the object, negative) on the middle object.
    const int32_t badCounts[] = {0x7fffffff, -1};
    for (const Case& test : cases)
    {
        for (const int32_t badCount : badCounts)
        {
            SCOPED_TRACE(test.layout);
            SCOPED_TRACE(badCount);
            DynamicArray<uint8_t> bytes = test.good;
            {
                OpenedFile probe(test.good);
                const ObjectInfo& info = probe->FindObject(2)->info;
                std::memcpy(bytes.data() + info.byteStart + test.nameCountOffset, &badCount, sizeof(badCount));
            }
            OpenedFile file(bytes);
            const int64_t order[] = {2, 1, 3, 2, 1, 3, 3};
            for (const int64_t pathID : order)
            {
                auto read = [pathID](SerializedFile& from, std::string& log) {
                    Envelope envelope;
                    SerializedObjectAdapter<Envelope> adapter(envelope, kEnvelopeClassID);
                    LogCapture capture;
                    EXPECT_TRUE(from.ReadObject(pathID, 0, true, adapter, nullptr, nullptr));
                    log = capture.Text();
                    return std::make_pair(envelope.m_Name, envelope.m_Sealed);
                };
                OpenedFile fresh(bytes);
                std::string expectedLog;
                std::string log;
                const auto expected = read(*fresh, expectedLog);
                EXPECT_EQ(expected, read(*file, log)) << "object " << pathID;
                EXPECT_EQ(expectedLog, log) << "object " << pathID;
                EXPECT_EQ(pathID == 2, !log.empty()) << "object " << pathID;
            }
        }
    }
}
