// A download's body: bytes kept in order across block boundaries, joined
// on reading, and growing again after a read.
#include <gtest/gtest.h>

#include <string>

#include "Platform/URLLoading/DownloadBody.h"

namespace
{
std::string Read(DownloadBody& body)
{
    const uint8_t* data = body.Data();
    return data == nullptr ? "<none>" : std::string(reinterpret_cast<const char*>(data), body.Size());
}

void Append(DownloadBody& body, const std::string& bytes)
{
    body.Append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

TEST(DownloadBody, KeepsEveryByteInOrderAcrossBlocksAndReads)
{
    DownloadBody body(16);
    EXPECT_EQ("<none>", Read(body));
    EXPECT_FALSE(body.HasData());

    std::string expected;
    const std::string pieces[] = {"a", std::string(DownloadBody::kBlockBytes - 1, 'b'), "cd",
                                  std::string(2 * DownloadBody::kBlockBytes + 3, 'e')};
    for (const std::string& piece : pieces)
    {
        Append(body, piece);
        expected += piece;
    }
    EXPECT_EQ(expected.size(), body.Size());
    EXPECT_EQ(expected, Read(body));

    Append(body, "after the read");
    expected += "after the read";
    EXPECT_EQ(expected, Read(body));
    EXPECT_EQ(expected, Read(body)) << "reading twice changes nothing";
}

TEST(DownloadBody, AnEmptyArrivalStillCountsAsData)
{
    DownloadBody body(0);
    Append(body, "");
    EXPECT_TRUE(body.HasData());
    EXPECT_NE(nullptr, body.Data());
    EXPECT_EQ(0u, body.Size());
}
