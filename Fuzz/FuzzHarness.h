// What every fuzz target shares: libFuzzer's entry points are defined once,
// in FuzzHarness.cpp, and call the two functions a target defines. The
// input's first byte is the selector (the reader, version or window a
// target picks); the rest is the bytes to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzInput
{
    uint8_t selector;
    const uint8_t* bytes;
    size_t size;
};

// Defined by each target: once before the first input, then per input.
// Inputs shorter than the selector byte never reach a target.
void FuzzSetUp();
void FuzzOneInput(const FuzzInput& input);

// Splits raw bytes into the selector and the rest for a target's input.
inline void FuzzRunBytes(void (*oneInput)(const FuzzInput&), const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    oneInput(FuzzInput{data[0], data + 1, size - 1});
}

#if defined(MOXEL_FUZZ_REPLAY)
// The sanitized test build compiles every target into one replay program
// (FuzzReplay.cpp), in batches: the build includes each target's file
// between a definition and an undefinition of MOXEL_FUZZ_TARGET, its name,
// so that its two functions take that name (FuzzTypeTreeSetUp,
// FuzzTypeTreeOneInput) and the program adds them to its list by it.
#define MOXEL_FUZZ_JOIN_TOKENS(first, second) first##second
#define MOXEL_FUZZ_JOIN(first, second) MOXEL_FUZZ_JOIN_TOKENS(first, second)
#define FuzzSetUp MOXEL_FUZZ_JOIN(MOXEL_FUZZ_TARGET, SetUp)
#define FuzzOneInput MOXEL_FUZZ_JOIN(MOXEL_FUZZ_TARGET, OneInput)

struct FuzzReplayTarget
{
    const char* name;
    void (*setUp)();
    void (*oneInput)(const FuzzInput&);
};

// Adds a target to the replay program's list; returns true, so that a
// static object's initializer can add it.
bool AddFuzzReplayTarget(const FuzzReplayTarget& target);
#endif

// A value as stored in the input bytes, wherever they are aligned.
template <class Value> Value FuzzRead(const uint8_t* bytes)
{
    Value value{};
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// XORs the input over the start of a seed's bytes, so that mutations change
// a well-formed file rather than replace it.
template <class Bytes> void XorInputInto(Bytes& bytes, const FuzzInput& input)
{
    for (size_t i = 0; i < input.size && i < bytes.size(); ++i)
        bytes[i] ^= input.bytes[i];
}

// A broken promise of the code under test: stops the run, and libFuzzer
// keeps the input that broke it.
inline void FuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}
