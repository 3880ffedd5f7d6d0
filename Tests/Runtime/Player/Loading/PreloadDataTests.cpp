// The stored form of PreloadData.
#include <gtest/gtest.h>

#include "Runtime/Player/Loading/PreloadData.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"

TEST(PreloadData, WithNoAssetsAndNoDependenciesItWritesTwoZeroCountsAfterItsName)
{
    PreloadData data(kMemSerializationId, kCreateAndRegister);
    data.SetName("ab");
    // Sixteen bytes in all: the length 2, the two characters with two zeros that pad them to a
    // multiple of four, then a four-byte zero count for each list.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, WriteStoredWith([&](BinaryWriteTransfer& transfer) { data.VirtualTransferWrite(transfer); }));
}

TEST(PreloadData, WritesItsAssetsThenItsDependencies)
{
    PreloadData data(kMemSerializationId, kCreateAndRegister);
    data.m_Assets.push_back(PPtr<Object>(0));
    data.m_Dependencies.push_back("bundle");
    // An empty name is a bare zero length with no padding after it. The null reference takes 12
    // zero bytes behind its count, and "bundle", with 6 characters, gets two zeros to reach 8.
    const std::vector<uint8_t> expected = {0, 0, 0, 0,                                // name
                                           1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // one null PPtr
                                           1, 0, 0, 0, 6, 0, 0, 0, 'b', 'u', 'n', 'd', 'l', 'e', 0, 0};
    EXPECT_EQ(expected, WriteStoredWith([&](BinaryWriteTransfer& transfer) { data.VirtualTransferWrite(transfer); }));
}
