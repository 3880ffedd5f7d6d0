// The blitter's pixel layouts: channel widths and top bits, the named
// layouts, the layout of every texture format, and owned surfaces.
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Images/BlitPixelFormat.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Tables of expected values are checked against the blitter's layout descriptions: first the width
// and top bit worked out from a mask, then the constant layouts, then the layouts looked up by
// texture format number. The mask helper tested first also supplies the expected slot values for
// the constant layouts, so a fault in it shows up in both tests. The last test turns from
// descriptions to storage and checks the size of an owned surface and the result when that size
// cannot be represented.
constexpr uint32_t kIntegerRGBA = kPixelInteger | kPixelRGBA;

// The format is held by reference, so a row reads the layout constant itself, not a copy. The
// constants must outlive the table.
struct NamedCase
{
    const char* name;
    const BlitPixelFormat& format;
    uint32_t flags;
    uint32_t red, green, blue, alpha;
};
}  // namespace

TEST(BlitPixelFormat, ChannelWidthAndTopBit)
{
    // Width runs from the lowest set bit to the highest, gaps included: 0x0101 has two set bits
    // but is 9 wide. An empty mask has width 0 and top bit 0xFF, which keeps it apart from mask 1,
    // whose top bit is 0.
    struct Case
    {
        uint32_t mask;
        int width;
        int topBit;
    } cases[] = {
        {0xF800, 5, 15}, {0x07E0, 6, 10}, {0x001F, 5, 4}, {0x8000, 1, 15}, {0xFF000000u, 8, 31},
        {1, 1, 0},       {8, 1, 3},       {0x0101, 9, 8}, {0, 0, 0xFF},
    };
    for (const Case& c : cases)
    {
        const ChannelWidthAndTopBit channel = ComputeChannelWidthAndTopBit(c.mask);
        EXPECT_EQ(c.width, channel.width) << std::hex << c.mask;
        EXPECT_EQ(c.topBit, channel.topBit) << std::hex << c.mask;
    }
}

TEST(BlitPixelFormat, NamedLayoutsCarryTheirMasksWidthsAndTopBits)
{
    // The low bits of flags hold the bits per pixel, such as 16 for RGB565. Gray8 keeps its mask
    // in the blue field, and a mask of 0 means that the layout lacks the channel.
    const NamedCase cases[] = {
        {"Gray8", kBlitGray8, 0x88000008u, 0, 0, 0xFF, 0},
        {"Alpha8", kBlitAlpha8, 0x88000008u, 0, 0, 0, 0xFF},
        {"RGB332", kBlitRGB332, 8 | kIntegerRGBA, 0xE0, 0x1C, 0x03, 0},
        {"RGB565", kBlitRGB565, 16 | kIntegerRGBA, 0xF800, 0x07E0, 0x001F, 0},
        {"BGR24", kBlitBGR24, 24 | kIntegerRGBA, 0xFF0000, 0xFF00, 0xFF, 0},
        {"ARGB1555", kBlitARGB1555, 16 | kIntegerRGBA, 0x7C00, 0x03E0, 0x001F, 0x8000},
        {"ARGB4444", kBlitARGB4444, 16 | kIntegerRGBA, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {"BGRA32", kBlitBGRA32, 32 | kIntegerRGBA, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
        {"RGB24", kBlitRGB24, 24 | kIntegerRGBA, 0xFF, 0xFF00, 0xFF0000, 0},
        {"RGBA32", kBlitRGBA32, 32 | kIntegerRGBA, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
        {"RGBA4444", kBlitRGBA4444, 16 | kIntegerRGBA, 0xF000, 0x0F00, 0x00F0, 0x000F},
        {"ARGB32", kBlitARGB32, 32 | kIntegerRGBA, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF},
    };
    for (const NamedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.flags, c.format.flags);
        EXPECT_EQ(c.red, c.format.redMask);
        EXPECT_EQ(c.green, c.format.greenMask);
        EXPECT_EQ(c.blue, c.format.blueMask);
        EXPECT_EQ(c.alpha, c.format.alphaMask);
        // The order must follow the slot numbers, blue first, because the same index reads
        // channelWidth and channelTopBit below.
        const uint32_t slotMasks[4] = {c.blue, c.green, c.red, c.alpha};
        const bool grayAlpha = (c.flags & kPixelGrayAlpha) != 0;
        for (int slot = 0; slot < 4; ++slot)
        {
            const ChannelWidthAndTopBit expected = ComputeChannelWidthAndTopBit(slotMasks[slot]);
            // The gray/alpha layouts fill only the blue and alpha slots.
            const bool filled = !grayAlpha || slot == kBlitSlotBlue || slot == kBlitSlotAlpha;
            EXPECT_EQ(filled ? expected.width : 0, c.format.channelWidth[slot]) << "slot " << slot;
            // An absent channel is recorded in two ways. RGB565 has 0xFF as its alpha top bit,
            // from the empty mask, while the unfilled red and green slots of Gray8 hold 0.
            EXPECT_EQ(filled ? expected.topBit : 0, c.format.channelTopBit[slot]) << "slot " << slot;
        }
    }
    // These two have the same flags, 0x88000008, and differ only in their masks, so a comparison
    // of flags alone would take them for equal.
    EXPECT_FALSE(EqualBlitPixelFormats(kBlitAlpha8, kBlitGray8));
}

TEST(BlitPixelFormat, TextureFormatsMapToTheirLayouts)
{
    struct Case
    {
        int textureFormat;
        const BlitPixelFormat& expected;
    } named[] = {
        {kTexFormatAlpha8, kBlitAlpha8},      {kTexFormatARGB4444, kBlitARGB4444}, {kTexFormatRGB24, kBlitRGB24},
        {kTexFormatRGBA32, kBlitRGBA32},      {kTexFormatARGB32, kBlitARGB32},     {kTexFormatRGB565, kBlitRGB565},
        {kTexFormatRGB24Unnamed, kBlitBGR24}, {kTexFormatRGBA4444, kBlitRGBA4444}, {kTexFormatBGRA32, kBlitBGRA32},
    };
    for (const Case& c : named)
        EXPECT_TRUE(EqualBlitPixelFormats(c.expected, GetBlitPixelFormat(c.textureFormat))) << c.textureFormat;

    // For half and float types a mask names a component, not bits of the pixel: 1 is the first
    // component, 2 the second, 4 the third and 8 the fourth. The unnamed format therefore has
    // alpha first with 1 and red second with 2. The integer rows use ordinary bit masks.
    struct Components
    {
        int textureFormat;
        uint32_t type;
        uint32_t bytes;
        uint32_t red, green, blue, alpha;
    } components[] = {
        {kTexFormatRHalf, kPixelHalf, 2, 1, 0, 0, 0},
        {kTexFormatRGHalf, kPixelHalf, 4, 1, 2, 0, 0},
        {kTexFormatRGBAHalf, kPixelHalf, 8, 1, 2, 4, 8},
        {kTexFormatRFloat, kPixelFloat, 4, 1, 0, 0, 0},
        {kTexFormatRGFloat, kPixelFloat, 8, 1, 2, 0, 0},
        {kTexFormatRGBAFloat, kPixelFloat, 16, 1, 2, 4, 8},
        {kTexFormatRGBAFloatUnnamed, kPixelFloat, 16, 2, 4, 8, 1},
        {kTexFormatYUY2, kPixelInteger, 2, 0xFF00, 0x00FF, 0, 0},
        {kTexFormatABGR32Frame, kPixelInteger, 4, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF},
    };
    for (const Components& c : components)
    {
        SCOPED_TRACE(c.textureFormat);
        const BlitPixelFormat format = GetBlitPixelFormat(c.textureFormat);
        // The size in flags is in bits, so RGBAFloat with 16 bytes carries 128, and BytesPerPixel
        // has to return the 16 again.
        EXPECT_EQ(c.type | kPixelRGBA | (c.bytes * 8), format.flags);
        EXPECT_EQ(c.bytes, format.BytesPerPixel());
        EXPECT_EQ(c.red, format.redMask);
        EXPECT_EQ(c.green, format.greenMask);
        EXPECT_EQ(c.blue, format.blueMask);
        EXPECT_EQ(c.alpha, format.alphaMask);
    }
    // Alpha mask 1 has its top bit at 0, so for component masks the top bit is also the
    // component's index: mask 8 would give 3.
    EXPECT_EQ(0, GetBlitPixelFormat(kTexFormatRGBAFloatUnnamed).channelTopBit[kBlitSlotAlpha]);

    // The list mixes named formats that have no blitter layout, compressed ones among them, with
    // plain numbers, including a negative one and 999. The lookup must cope with these without a
    // range check by its caller.
    for (int format :
         std::initializer_list<int>{0, kTexFormatR16, kTexFormatDXT1, kTexFormatDXT5, kTexFormatSizeless,
                                    kTexFormatPVRTC_RGB4, kTexFormatETC2_RGBA8, kTexFormatASTC_RGBA_12x12, 23, -1, 999})
    {
        const BlitPixelFormat unsupported = GetBlitPixelFormat(format);
        // Combining the fields with OR lets one comparison show that they are all zero, the form
        // in which an unsupported format is reported.
        EXPECT_EQ(0u, unsupported.flags | unsupported.redMask | unsupported.greenMask | unsupported.blueMask |
                          unsupported.alphaMask)
            << format;
    }
}

TEST(BlitPixelFormat, TempSurfaceOwnsOnePixelOfSlack)
{
    TempBlitSurface surface(3, 2, kBlitRGB24);
    ASSERT_NE(nullptr, surface.data);
    // Three pixels of 3 bytes with no padding: a row rounded up to 4 bytes would be 12.
    EXPECT_EQ(9u, surface.rowBytes);
    // Two rows of 9 bytes plus one extra pixel of 3 bytes.
    EXPECT_EQ(21u, surface.GetAllocatedBytes());

    // Bytes that do not fit 64 bits give no buffer rather than a short one.
    TempBlitSurface huge(uint64_t{1} << 40, uint64_t{1} << 40, kBlitBGRA32);
    // The row size, 2^42 bytes, still fits, but 2^40 such rows need 2^82 bytes. In 64 bits that
    // product wraps to 0, so the overflow must be noticed before allocating.
    EXPECT_EQ(nullptr, huge.data);
    EXPECT_EQ(0u, huge.GetAllocatedBytes());
}
