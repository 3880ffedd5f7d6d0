// The download file callbacks: opening only once bytes have arrived with a
// size estimated from the progress, reads that end at what has arrived and
// never wait, seeks only into received bytes, and the partial-data lock
// around every access.
#include <gtest/gtest.h>

#include <numeric>

#include "Runtime/Audio/WWWStreamHandle.h"
#include "Tests/Runtime/Audio/DownloadStreamFake.h"

namespace
{
// Calls the open, read, seek and close callbacks directly, in the kit's place, over a FakeDownload
// whose bytes and progress the test sets with Receive. The download travels as the file name into
// the open, which returns it as the handle along with a record holding the told size and the
// position. OpenRecord stores that record in m_Record, which makes the destructor close it; a test
// that calls Open itself must close its own record. The destructor then checks that no
// partial-data lock is left.
class DownloadStream : public testing::Test
{
protected:
    DownloadStream() : m_Download(new FakeDownload("http://127.0.0.1/sound.wav")) {}
    ~DownloadStream() override
    {
        // Closed before the lock count is checked, so locks taken by the close are counted as
        // well.
        if (m_Record != nullptr)
            WWWStreamClose(m_Handle, m_Record);
        EXPECT_EQ(0, m_Download->locksHeld) << "every lock is given back";
        // The fake's destructor is private, so it is given up through Release and not deleted.
        m_Download->Release();
    }

    void Receive(size_t count, float progress)
    {
        m_Download->bytes.resize(count);
        // Byte i holds i % 256, so a value read back tells its offset, and receiving more leaves
        // the earlier bytes as they were.
        std::iota(m_Download->bytes.begin(), m_Download->bytes.end(), uint8_t{0});
        m_Download->progress = progress;
    }
    FMOD_RESULT Open(unsigned int& size)
    {
        return WWWStreamOpen(reinterpret_cast<const char*>(m_Download), 0, &size, &m_Handle, &m_UserData);
    }
    WWWStreamHandle& OpenRecord()
    {
        unsigned int size = 0;
        EXPECT_EQ(FMOD_OK, Open(size));
        m_Record = static_cast<WWWStreamHandle*>(m_UserData);
        return *m_Record;
    }

    FakeDownload* m_Download;
    void* m_Handle = nullptr;
    void* m_UserData = nullptr;
    WWWStreamHandle* m_Record = nullptr;
};

TEST_F(DownloadStream, OpeningBeforeAnyByteIsNotReadyAndMakesNoRecord)
{
    unsigned int size = 7;
    // A refused open still looks at the download under the lock, once, but leaves the size and
    // both out pointers untouched.
    EXPECT_EQ(FMOD_ERR_NOTREADY, Open(size));
    EXPECT_EQ(nullptr, m_Handle);
    EXPECT_EQ(nullptr, m_UserData);
    EXPECT_EQ(7u, size);
    EXPECT_EQ(1, m_Download->locksTaken);
}

TEST_F(DownloadStream, TheKitIsToldTheSizeTheProgressPromises)
{
    struct Case
    {
        size_t received;
        float progress;
        unsigned int size;
    };
    // The size is bytes received over progress: 40000 / 0.25 = 160000. Progress 0 allows no
    // estimate, and 4000000 / 0.0001 is about 40 billion, too much for 32 bits; both give the
    // largest unsigned value.
    const Case cases[] = {
        {40000, 0.25f, 160000}, {3000, 1.0f, 3000}, {3000, 0.0f, 4294967295u}, {4000000, 0.0001f, 4294967295u}};
    for (const Case& c : cases)
    {
        Receive(c.received, c.progress);
        unsigned int size = 0;
        ASSERT_EQ(FMOD_OK, Open(size)) << c.received;
        EXPECT_EQ(c.size, size) << c.received << " at " << c.progress;
        auto* record = static_cast<WWWStreamHandle*>(m_UserData);
        EXPECT_EQ(c.size, record->size);
        EXPECT_EQ(0u, record->position);
        EXPECT_EQ(m_Download, m_Handle) << "the download is the kit's file handle";
        EXPECT_EQ(FMOD_OK, WWWStreamClose(m_Handle, record));
    }
}

TEST_F(DownloadStream, ReadsEndAtWhatHasArrivedAndNeverWait)
{
    Receive(3000, 0.5f);
    WWWStreamHandle& record = OpenRecord();
    record.position = 1000;
    std::vector<uint8_t> buffer(4096, 0xEE);
    unsigned int read = 0;
    // From 1000, only 2000 of the 4096 bytes asked for have arrived. The short read delivers
    // those, moves the position to 3000 and reports the end of the file.
    EXPECT_EQ(FMOD_ERR_FILE_EOF, WWWStreamRead(m_Handle, buffer.data(), 4096, &read, m_Record));
    EXPECT_EQ(2000u, read);
    EXPECT_EQ(3000u, record.position);
    EXPECT_EQ(static_cast<uint8_t>(1000 % 256), buffer[0]);
    EXPECT_EQ(static_cast<uint8_t>(2999 % 256), buffer[1999]);
    EXPECT_EQ(0xEE, buffer[2000]) << "nothing beyond what arrived";

    // More arrives: the read goes on from where it stopped.
    Receive(5000, 1.0f);
    EXPECT_EQ(FMOD_OK, WWWStreamRead(m_Handle, buffer.data(), 1000, &read, m_Record));
    EXPECT_EQ(1000u, read);
    EXPECT_EQ(static_cast<uint8_t>(3000 % 256), buffer[0]);

    record.position = 6000;
    read = 9;
    // At 6000, past the 5000 received, there is nothing to deliver, so the result is not-ready
    // instead of end of file and the position stays.
    EXPECT_EQ(FMOD_ERR_NOTREADY, WWWStreamRead(m_Handle, buffer.data(), 4096, &read, m_Record));
    EXPECT_EQ(6000u, record.position);
}

TEST_F(DownloadStream, SeeksReachOnlyReceivedBytesWithinTheToldSize)
{
    Receive(3000, 0.5f);
    WWWStreamHandle& record = OpenRecord();
    record.position = 100;
    // The told size is 3000 / 0.5 = 6000. Seeking to 3000, just behind the last received byte, is
    // allowed; 3001 and 5000 lie within the told size but have not arrived, and leave the position
    // at 3000.
    const std::pair<unsigned int, FMOD_RESULT> seeks[] = {
        {2000, FMOD_OK}, {3000, FMOD_OK}, {3001, FMOD_ERR_FILE_COULDNOTSEEK}, {5000, FMOD_ERR_FILE_COULDNOTSEEK}};
    for (const auto& [target, result] : seeks)
    {
        const uint32_t before = record.position;
        EXPECT_EQ(result, WWWStreamSeek(m_Handle, target, m_Record)) << target;
        EXPECT_EQ(result == FMOD_OK ? target : before, record.position) << target;
    }
    // Bytes beyond the size the kit was told are no part of its file.
    Receive(7000, 0.5f);
    // The told size stays at the 6000 worked out on opening, so 6500 is refused although 7000
    // bytes are there.
    EXPECT_EQ(FMOD_ERR_FILE_COULDNOTSEEK, WWWStreamSeek(m_Handle, 6500, m_Record));
}

TEST_F(DownloadStream, EveryCallWithoutAFileIsAnInvalidParameter)
{
    // The download is complete, so the missing file is the only reason for the refusals.
    Receive(10, 1.0f);
    unsigned int value = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    uint8_t buffer[4];
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, WWWStreamOpen(nullptr, 0, &value, &handle, &userData));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, WWWStreamClose(nullptr, nullptr));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, WWWStreamRead(nullptr, buffer, 4, &value, nullptr));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, WWWStreamSeek(nullptr, 0, nullptr));
    EXPECT_EQ(0, m_Download->locksTaken);
}
}  // namespace
