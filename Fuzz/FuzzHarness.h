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
