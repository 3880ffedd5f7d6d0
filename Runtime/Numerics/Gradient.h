// Gradient: the colour gradient of particles, trails and script fields: up to
// eight colour keys and eight alpha keys at times 0..65535, evaluated in 8-bit
// fixed point, stored as "GradientNEW".
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"

struct OptimizedGradient;

class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    // The transfer is defined with the other value-type transfers
    // (Serialize/CurveTransfers.h).
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // White and opaque from time 0 to 65535.
    Gradient();

    // The colour at time (a fraction of 0..65535); times outside the keys
    // take the nearest key's colour.
    ColorRGBA32 Evaluate(uint32_t time) const;

    // Fills table with the colours at every distinct key time (OptimizedGradient.cpp).
    void BuildOptimized(OptimizedGradient& table) const;

    // Colour key i is the r, g, b of m_Keys[i]; alpha key i is the a of the same entry.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // The counts in use, whatever the stored counts say.
    int GetColorKeyCount() const { return m_NumColorKeys < kMaxKeys ? m_NumColorKeys : kMaxKeys; }
    int GetAlphaKeyCount() const { return m_NumAlphaKeys < kMaxKeys ? m_NumAlphaKeys : kMaxKeys; }

private:
    // Run after every read: a gradient has 2 to 8 keys of each kind.
    void RepairKeyCounts();

    static constexpr const char* kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3",
                                                        "key4", "key5", "key6", "key7"};
    static constexpr const char* kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                              "ctime4", "ctime5", "ctime6", "ctime7"};
    static constexpr const char* kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                              "atime4", "atime5", "atime6", "atime7"};
};
