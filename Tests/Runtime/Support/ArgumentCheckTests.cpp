// Null pointers handed to the hashing and path functions are logged by name
// and give a safe result instead of a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Support/Crc32.h"
#include "Runtime/Support/Fnv1a.h"
#include "Runtime/Support/Guid.h"
#include "Runtime/Support/MurmurHash.h"
#include "Runtime/Support/PathNames.h"
#include "Runtime/Support/SpookyHash.h"

TEST(NullArguments, AreLoggedAndGiveSafeResults)
{
    uint64_t seed = 7;
    // Each case returns whether the result was right, and its function name must turn up in the
    // log.
    const struct
    {
        const char* function;
        std::function<bool()> callIsSafe;
    } cases[] = {
        {"Crc32Update", [] { return Crc32Update(0x1234u, nullptr, 5) == 0x1234u; }},
        {"StringHashFNV1a", [] { return StringHashFNV1a(nullptr) == StringHashFNV1a(""); }},
        {"MurmurHash2", [] { return MurmurHash2(nullptr, 5, 9u) == MurmurHash2("", 0, 9u); }},
        {"MurmurHash64A", [] { return MurmurHash64A(nullptr, 5, 9u) == MurmurHash64A("", 0, 9u); }},
        {"SpookyHash128", [&seed] {
             // Only the second seed pointer is null. The valid one must not be written, so seed
             // stays 7.
             SpookyHash128("abc", 3, &seed, nullptr);
             return seed == 7;
         }},
        {"SplitTextAt", [] { return SplitTextAt(nullptr, 4, '/').empty(); }},
        {"ToForwardSlashes", [] {
             // There is no result to compare; the case passes if the call returns and the log
             // names the function.
             ToForwardSlashes(nullptr);
             return true;
         }},
        {"SkipPathPrefix", [] { return SkipPathPrefix(nullptr, "mem:", 4, false) == nullptr; }},
        {"SkipPathPrefix", [] {
             const char* text = "/a";
             // Compares pointers, not text: without a prefix the very same pointer has to come
             // back.
             return SkipPathPrefix(text, nullptr, 4, false) == text;
         }},
        {"GUIDToHexChars", [] {
             GUIDToHexChars(GUID(), nullptr);
             return true;
         }},
    };
    for (const auto& c : cases)
    {
        // Captured anew for each case, so the log of one call cannot satisfy the next. This
        // matters for SkipPathPrefix, which appears twice.
        testing::internal::CaptureStdout();
        const bool safe = c.callIsSafe();
        // Ends the capture before the checks, so their failure reports reach the real output.
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(safe) << c.function;
        EXPECT_NE(std::string::npos, log.find(c.function)) << c.function << " logged: " << log;
    }
}

TEST(NullArguments, EmptyInputsNeedNoPointer)
{
    // A null pointer with a count of 0 is ordinary empty input, so these calls must give the empty
    // result and log nothing.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0x1234u, Crc32Update(0x1234u, nullptr, 0));
    EXPECT_EQ(MurmurHash2("", 0, 3u), MurmurHash2(nullptr, 0, 3u));
    EXPECT_TRUE(SplitTextAt(nullptr, 0, '/').empty());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}
