// The effectors' random variation: a xorshift128 generator whose state is
// the one seed 0 gives (each word the previous times 1812433253, plus 1),
// so every run draws the same variations.
#pragma once

#include <cstdint>

class EffectorRandom
{
public:
    // The next draw in [0, 1).
    float Next()
    {
        const uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return static_cast<float>(m_W & 0x7FFFFFu) * 1.1920930e-7f;
    }

    uint32_t GetX() const { return m_X; }
    uint32_t GetY() const { return m_Y; }
    uint32_t GetZ() const { return m_Z; }
    uint32_t GetW() const { return m_W; }

private:
    uint32_t m_X = 0u;
    uint32_t m_Y = 1u;
    uint32_t m_Z = 0x6C078966u;
    uint32_t m_W = 0x714ACB3Fu;
};
