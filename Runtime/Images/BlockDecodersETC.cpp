/*
 * Decodes 4x4 ETC1, ETC2 and EAC blocks into bytes, stored row by row although the blocks number
 * their pixels column by column. A colour block is loaded as one big-endian 64-bit value, and
 * DecodeETC2Color picks its mode from a mode bit and from overflowing base colours. The mode
 * decoders compute unclamped colours and pass them to SetRGB, which clamps and marks the pixel
 * opaque. EAC data takes a separate path through DecodeEACChannel, which serves both ETC2 alpha
 * and the one- and two-channel formats.
 */
#include "Runtime/Images/BlockDecodersETC.h"

#include <algorithm>

namespace
{
// The row is the subblock's 3-bit table number and the column the selector's low bit; the
// selector's high bit supplies the sign.
constexpr int kETCModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr int kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row is a block's 4-bit table number, the column a pixel's 3-bit selector.
constexpr int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// Byte 0 lands in bits 63 to 56, which the bit positions used by all the decoders rely on.
uint64_t LoadBigEndian64(const uint8_t* block)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | block[i];
    return value;
}

// `count` bits whose highest is bit `top` of the 64-bit block.
int Bits(uint64_t block, int count, int top) { return static_cast<int>((block >> (top - count + 1)) & ((1u << count) - 1)); }
uint8_t Clamp255(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
// These widen by repeating the top bits, so the largest input gives 255: Extend4(15) is 240 | 15.
int Extend4(int v) { return (v << 4) | v; }
int Extend5(int v) { return (v << 3) | (v >> 2); }
int Extend6(int v) { return (v << 2) | (v >> 4); }
int Extend7(int v) { return (v << 1) | (v >> 6); }
// Two's complement in 3 bits: 0..3 stay, 4..7 become -4..-1.
int SignExtend3(int v) { return v >= 4 ? v - 8 : v; }

// Pixel (x, y) is index x * 4 + y of the block's selector bits.
int Selector(uint64_t block, int x, int y)
{
    // The two selector bits lie 16 apart: pixel (1, 2) has index 6, with its high bit at 22 and
    // its low bit at 6.
    const int i = x * 4 + y;
    return static_cast<int>((((block >> (16 + i)) & 1) << 1) | ((block >> i) & 1));
}

// The decoded block: RGB triples and alphas, row by row.
struct ETCPixels
{
    // Borrowed buffers of 48 and 16 bytes. Both must be valid, as the setters write to them
    // without a test.
    uint8_t* rgb;
    uint8_t* alpha;
};

// Callers may pass values outside 0..255, such as a base plus its modifier; this is where they are
// clamped.
void SetRGB(const ETCPixels& out, int index, const int rgb[3])
{
    for (int ch = 0; ch < 3; ++ch)
        out.rgb[index * 3 + ch] = Clamp255(rgb[ch]);
    out.alpha[index] = 255;
}

void SetTransparent(const ETCPixels& out, int index)
{
    out.rgb[index * 3] = out.rgb[index * 3 + 1] = out.rgb[index * 3 + 2] = 0;
    out.alpha[index] = 0;
}

// Individual or differential mode; `punchThrough` with the opaque bit clear
// makes selector 2 transparent and the small modifiers 0.
void DecodeSubblocks(uint64_t block, bool differential, bool punchThrough, bool opaque, const ETCPixels& out)
{
    int base[2][3];
    for (int ch = 0; ch < 3; ++ch)
    {
        // Red, green and blue start at bits 63, 55 and 47, one byte each.
        const int top = 63 - ch * 8;
        if (differential)
        {
            const int first = Bits(block, 5, top);
            base[0][ch] = Extend5(first);
            // The second base is an offset from the first, added before widening: 20 with offset
            // bits 6 (-2) gives 18, widened to 148. DecodeETC2Color has already checked that the
            // sum lies in 0..31.
            base[1][ch] = Extend5(first + SignExtend3(Bits(block, 3, top - 5)));
        }
        else
        {
            base[0][ch] = Extend4(Bits(block, 4, top));
            base[1][ch] = Extend4(Bits(block, 4, top - 4));
        }
    }
    const int tables[2] = {Bits(block, 3, 39), Bits(block, 3, 36)};
    const bool flip = (block >> 32) & 1;
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // The flip bit splits the block into top and bottom halves; without it the halves are
            // left and right.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int selector = Selector(block, x, y);
            if (punchThrough && !opaque && selector == 2)
            {
                SetTransparent(out, y * 4 + x);
                continue;
            }
            // For table 0, selectors 0 to 3 give +2, +8, -2 and -8.
            int modifier = kETCModifiers[tables[sub]][selector & 1];
            // Selector 2 has left the loop body above, so this concerns selector 0, which then
            // shows the plain base colour.
            if (punchThrough && !opaque && (selector & 1) == 0)
                modifier = 0;
            if (selector >= 2)
                modifier = -modifier;
            const int rgb[3] = {base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier};
            SetRGB(out, y * 4 + x, rgb);
        }
    }
}

// T and H modes differ only in how they build the four paints; the selector is a direct index
// here. In a non-opaque block paint 2 is never shown.
void DecodePaints(uint64_t block, const int paints[4][3], bool punchThrough, bool opaque, const ETCPixels& out)
{
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const int selector = Selector(block, x, y);
            if (punchThrough && !opaque && selector == 2)
                SetTransparent(out, y * 4 + x);
            else
                SetRGB(out, y * 4 + x, paints[selector]);
        }
    }
}

void DecodeTMode(uint64_t block, bool punchThrough, bool opaque, const ETCPixels& out)
{
    // Red is stored in two pieces around bit 58. That bit and bits 63 to 61 carry no colour, which
    // leaves them free to push the red sum out of range and so signal this mode.
    const int c1[3] = {Extend4((Bits(block, 2, 60) << 2) | Bits(block, 2, 57)), Extend4(Bits(block, 4, 55)),
                       Extend4(Bits(block, 4, 51))};
    const int c2[3] = {Extend4(Bits(block, 4, 47)), Extend4(Bits(block, 4, 43)), Extend4(Bits(block, 4, 39))};
    // The index skips bit 33, which is the differential or opaque bit.
    const int d = kETCDistances[(Bits(block, 2, 35) << 1) | Bits(block, 1, 32)];
    const int paints[4][3] = {{c1[0], c1[1], c1[2]},
                              {c2[0] + d, c2[1] + d, c2[2] + d},
                              {c2[0], c2[1], c2[2]},
                              {c2[0] - d, c2[1] - d, c2[2] - d}};
    DecodePaints(block, paints, punchThrough, opaque, out);
}

void DecodeHMode(uint64_t block, bool punchThrough, bool opaque, const ETCPixels& out)
{
    const int r1 = Bits(block, 4, 62);
    const int g1 = (Bits(block, 3, 58) << 1) | Bits(block, 1, 52);
    const int b1 = (Bits(block, 1, 51) << 3) | Bits(block, 3, 49);
    const int r2 = Bits(block, 4, 46);
    const int g2 = Bits(block, 4, 42);
    const int b2 = Bits(block, 4, 38);
    const int packed1 = (r1 << 8) | (g1 << 4) | b1;
    const int packed2 = (r2 << 8) | (g2 << 4) | b2;
    // The index's lowest bit is not stored but follows from the order of the two colours. With bit
    // 34 set, bit 32 clear and packed colours 0xF00 and 0x0F0, the index is 4 + 0 + 1 = 5 and the
    // distance 32.
    const int index = (Bits(block, 1, 34) << 2) | (Bits(block, 1, 32) << 1) | (packed1 >= packed2 ? 1 : 0);
    const int d = kETCDistances[index];
    const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const int paints[4][3] = {{c1[0] + d, c1[1] + d, c1[2] + d},
                              {c1[0] - d, c1[1] - d, c1[2] - d},
                              {c2[0] + d, c2[1] + d, c2[2] + d},
                              {c2[0] - d, c2[1] - d, c2[2] - d}};
    DecodePaints(block, paints, punchThrough, opaque, out);
}

// Fits a plane through three colours: o at pixel (0, 0), h at x = 4 and v at y = 4, the last two
// just outside the block. There are no selectors, and every pixel is opaque even with
// punch-through alpha.
void DecodePlanarMode(uint64_t block, const ETCPixels& out)
{
    const int o[3] = {Extend6(Bits(block, 6, 62)), Extend7((Bits(block, 1, 56) << 6) | Bits(block, 6, 54)),
                      Extend6((Bits(block, 1, 48) << 5) | (Bits(block, 2, 44) << 3) | Bits(block, 3, 41))};
    const int h[3] = {Extend6((Bits(block, 5, 38) << 1) | Bits(block, 1, 32)), Extend7(Bits(block, 7, 31)),
                      Extend6(Bits(block, 6, 24))};
    const int v[3] = {Extend6(Bits(block, 6, 18)), Extend7(Bits(block, 7, 12)), Extend6(Bits(block, 6, 5))};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            int rgb[3];
            for (int ch = 0; ch < 3; ++ch)
                rgb[ch] = (x * (h[ch] - o[ch]) + y * (v[ch] - o[ch]) + 4 * o[ch] + 2) >> 2;
            SetRGB(out, y * 4 + x, rgb);
        }
    }
}

// ETC2's colour block; the differential bit is the opaque bit with punch-through alpha.
void DecodeETC2Color(uint64_t block, bool punchThrough, const ETCPixels& out)
{
    const bool differentialBit = (block >> 33) & 1;
    // With punch-through the bit no longer chooses individual mode, so such blocks are always read
    // as differential or as one of the overflow modes.
    const bool opaque = !punchThrough || differentialBit;
    if (!punchThrough && !differentialBit)
    {
        DecodeSubblocks(block, false, false, true, out);
        return;
    }
    // A sum outside 0..31 cannot be a base colour and selects another mode instead: red 30 with
    // offset 3 gives 33, hence T mode. The tests run in the order red, green, blue, and the first
    // overflow decides, whatever the later channels hold.
    const int r = Bits(block, 5, 63) + SignExtend3(Bits(block, 3, 58));
    const int g = Bits(block, 5, 55) + SignExtend3(Bits(block, 3, 50));
    const int b = Bits(block, 5, 47) + SignExtend3(Bits(block, 3, 42));
    if (r < 0 || r > 31)
        DecodeTMode(block, punchThrough, opaque, out);
    else if (g < 0 || g > 31)
        DecodeHMode(block, punchThrough, opaque, out);
    else if (b < 0 || b > 31)
        DecodePlanarMode(block, out);
    else
        DecodeSubblocks(block, true, punchThrough, opaque, out);
}

// One EAC channel as 11-bit values (0..2047, or -1023..1023 signed) or, for
// ETC2 alpha, 8-bit values.
void DecodeEACChannel(const uint8_t* bytes, bool elevenBit, bool isSigned, int values[16])
{
    const uint64_t block = LoadBigEndian64(bytes);
    // Signed bases are symmetric, so -128 is taken as -127.
    const int base = isSigned ? std::max(static_cast<int>(static_cast<int8_t>(bytes[0])), -127) : bytes[0];
    const int multiplier = Bits(block, 4, 55);
    const int* modifiers = kEACModifiers[Bits(block, 4, 51)];
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            // Pixel 0 uses bits 47 to 45 and pixel 15 bits 2 to 0, counted down the columns.
            const int selector = Bits(block, 3, 47 - 3 * (x * 4 + y));
            const int modifier = modifiers[selector];
            int value;
            // An 11-bit base is scaled by 8, and unsigned ones add 4 to sit mid-step: base 128,
            // multiplier 2 and modifier -3 give 1028 - 48 = 980. Multiplier 0 applies the modifier
            // unscaled, for the finest steps; in the 8-bit form it makes the block flat.
            if (!elevenBit)
                value = std::clamp(base + modifier * multiplier, 0, 255);
            else if (isSigned)
                value = std::clamp(base * 8 + (multiplier == 0 ? modifier : modifier * multiplier * 8), -1023, 1023);
            else
                value = std::clamp(base * 8 + 4 + (multiplier == 0 ? modifier : modifier * multiplier * 8), 0, 2047);
            values[y * 4 + x] = value;
        }
    }
}

// The signed range is shifted to start at 0, so -1023 becomes 0, 0 becomes 127 and 1023 becomes
// 255.
uint8_t ElevenBitToByte(int value, bool isSigned)
{
    if (isSigned)
        return static_cast<uint8_t>((value + 1023) * 255 / 2046);
    return static_cast<uint8_t>(value * 255 / 2047);
}
}  // namespace

void DecodeETC2Block(uint64_t block, uint8_t rgb[48], uint8_t* alphas, bool punchThrough)
{
    // Stands in for the alphas when the caller passes null, so the setters need no test.
    uint8_t ignoredAlphas[16];
    DecodeETC2Color(block, punchThrough, ETCPixels{rgb, alphas != nullptr ? alphas : ignoredAlphas});
}

void DecodeETC2AlphaBlock(const uint8_t* block, uint8_t alphas[16])
{
    // The 8-bit form is already clamped to 0..255, so the narrowing below loses nothing.
    int values[16];
    DecodeEACChannel(block, false, false, values);
    for (int i = 0; i < 16; ++i)
        alphas[i] = static_cast<uint8_t>(values[i]);
}

void DecodeETC2PixelBlock(const uint8_t* block, bool punchThrough, uint8_t pixels[16][4])
{
    uint8_t rgb[48];
    uint8_t alphas[16];
    DecodeETC2Block(LoadBigEndian64(block), rgb, alphas, punchThrough);
    for (int i = 0; i < 16; ++i)
    {
        pixels[i][0] = rgb[i * 3];
        pixels[i][1] = rgb[i * 3 + 1];
        pixels[i][2] = rgb[i * 3 + 2];
        pixels[i][3] = alphas[i];
    }
}

// ETC2 decodes every ETC1 block alike; a block ETC1 cannot hold (a
// differential base out of range) gets the meaning ETC2 gives it, as on GPUs
// that sample ETC1 data as ETC2.
void DecodeETC1Block(const uint8_t* block, uint8_t pixels[16][4]) { DecodeETC2PixelBlock(block, false, pixels); }

void DecodeEACRBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4])
{
    int reds[16];
    DecodeEACChannel(block, true, isSigned, reds);
    for (int i = 0; i < 16; ++i)
    {
        pixels[i][0] = ElevenBitToByte(reds[i], isSigned);
        pixels[i][1] = pixels[i][2] = 0;
        pixels[i][3] = 255;
    }
}

void DecodeEACRGBlock(const uint8_t* block, bool isSigned, uint8_t pixels[16][4])
{
    // Red comes first because it also writes green, blue and alpha; the loop below then replaces
    // the zero green from the second 8 bytes.
    DecodeEACRBlock(block, isSigned, pixels);
    int greens[16];
    DecodeEACChannel(block + 8, true, isSigned, greens);
    for (int i = 0; i < 16; ++i)
        pixels[i][1] = ElevenBitToByte(greens[i], isSigned);
}
