// MD5 against the test suite of RFC 1321.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Classes/Shell/Device/MoxelMD5.h"
#include "Runtime/Support/StringConversion.h"

// Runs each message of the table through the hash and compares the digest, written out as
// lower-case hex, with the expected string. A last check passes a null pointer with length 0 and
// expects the same digest as the empty string.
TEST(MoxelMD5, MatchesTheKnownVectors)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
    {
        uint8_t digest[kMD5DigestSize];
        // The length leaves out the terminating zero, so "abc" is hashed as 3 bytes. The
        // 62-character message leaves no room for the padding and length in its 64-byte block, and
        // the 80-character one fills a block by itself, so both take two rounds.
        EXPECT_TRUE(MoxelMD5(c.text, std::strlen(c.text), digest));
        EXPECT_EQ(c.digest, BytesToHexString(digest, sizeof(digest))) << '"' << c.text << '"';
    }
    uint8_t digest[kMD5DigestSize];
    EXPECT_TRUE(MoxelMD5(nullptr, 0, digest));
    EXPECT_EQ(cases[0].digest, BytesToHexString(digest, sizeof(digest))) << "no data is the empty message";
}
