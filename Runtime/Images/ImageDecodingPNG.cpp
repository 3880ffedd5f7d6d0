// PNG through libpng. Its errors long-jump back into the function that set
// the jump buffer; nothing with a destructor lives in those frames, and the
// row pointers are allocated before the jump buffer is set.
#include <csetjmp>
#include <cstdlib>

#include <png.h>

#include "Runtime/Images/ImageDecoder.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Ancillary chunks (text, profiles) are never needed for pixels.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
constexpr double kScreenGamma = 2.0;
constexpr png_byte kOpaque = 255;

// libpng expects exactly n bytes. png_error does not return: it jumps to the setjmp of the
// function that is reading.
void ReadPNGBytes(png_structp png, png_bytep buffer, png_size_t n)
{
    auto* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    if (decoder->Read(buffer, n) < n)
        png_error(png, "Read Error");
}

bool IsPNGOutputFormat(int format)
{
    return format == kTexFormatBGRA32 || format == kTexFormatARGB32 || format == kTexFormatRGBA32;
}
}  // namespace

PngDecoder::~PngDecoder() { Release(); }

void PngDecoder::Release()
{
    // libpng frees both structures together; the info pointer is passed only if it was created, as
    // ReadHeader can fail between the two.
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::ReadHeader()
{
    // With null handlers libpng keeps its own, which print errors and then jump.
    m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (m_Png != nullptr)
        m_Info = png_create_info_struct(m_Png);
    if (m_Png == nullptr || m_Info == nullptr)
    {
        Release();
        Fail();
        return;
    }
    if (setjmp(png_jmpbuf(m_Png)) != 0)
    {
        Release();
        Fail();
        return;
    }
    // The limits go in before png_read_info, so an oversized header is refused while it is being
    // read. SetSize then applies the loaders' own check.
    const auto maxDimension = static_cast<png_uint_32>(GetMaxDimension());
    png_set_user_limits(m_Png, maxDimension, maxDimension);
    png_set_chunk_malloc_max(m_Png, kMaxChunkBytes);
    png_set_read_fn(m_Png, this, ReadPNGBytes);
    png_read_info(m_Png, m_Info);
    SetSize(png_get_image_width(m_Png, m_Info), png_get_image_height(m_Png, m_Info));
    if (IsFailed())
        Release();
}

void PngDecoder::ReadImage(uint8_t* data, int rowBytes, bool flip, int format)
{
    if (IsFailed())
        return;
    auto** rows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(GetHeight())));
    if (rows == nullptr || !IsPNGOutputFormat(format))
        Fail();
    else
        DecodeRows(rows, data, rowBytes, flip, format);
    // DecodeRows returns normally even after a libpng error, so the row pointers are freed on
    // every path.
    std::free(rows);
    Release();
}

void PngDecoder::DecodeRows(uint8_t** rows, uint8_t* data, int rowBytes, bool flip, int format)
{
    // ReadHeader's jump buffer ended with its frame, so this function needs its own.
    if (setjmp(png_jmpbuf(m_Png)) != 0)
    {
        Fail();
        return;
    }
    const int bitDepth = png_get_bit_depth(m_Png, m_Info);
    const int colorType = png_get_color_type(m_Png, m_Info);
    const bool hasTransparency = png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk counts as alpha because it is expanded to a channel below. Without either, a
    // filler byte of 255 supplies the fourth byte.
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(m_Png);
        if (!hasAlpha)
            png_set_filler(m_Png, kOpaque, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        if (hasAlpha)
            png_set_swap_alpha(m_Png);
        else
            png_set_filler(m_Png, kOpaque, PNG_FILLER_BEFORE);
    }
    else if (!hasAlpha)
        png_set_filler(m_Png, kOpaque, PNG_FILLER_AFTER);

    if (bitDepth == 16)
        png_set_strip_16(m_Png);
    if (bitDepth < 8)
        png_set_packing(m_Png);
    // Checksum mismatches are ignored quietly and the data is used, in critical and ancillary
    // chunks alike.
    png_set_crc_action(m_Png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(m_Png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(m_Png);
    // Catches grey with and without alpha: type 4 without the alpha bit is 0, while RGBA, type 6,
    // leaves 2.
    if ((colorType & ~PNG_COLOR_MASK_ALPHA) == 0)
        png_set_gray_to_rgb(m_Png);
    double fileGamma = 0.0;
    // libpng corrects by the product of the two gammas. A file gamma of 0.5 gives 2.0 * 0.5 = 1,
    // which changes nothing; files without a gAMA chunk keep their stored values.
    if (m_GammaCorrection && png_get_gAMA(m_Png, m_Info, &fileGamma) != 0)
        png_set_gamma(m_Png, kScreenGamma, fileGamma);

    // Must precede png_read_update_info. It returns 7 for Adam7 files and 1 for plain ones.
    const int passes = png_set_interlace_handling(m_Png);
    png_read_update_info(m_Png, m_Info);
    // Every transform above ends in four bytes a pixel.
    if (png_get_rowbytes(m_Png, m_Info) != static_cast<size_t>(GetWidth()) * 4 ||
        static_cast<size_t>(rowBytes) < static_cast<size_t>(GetWidth()) * 4)
    {
        Fail();
        return;
    }
    for (int row = 0; row < GetHeight(); ++row)
        rows[row] = DestinationRow(data, rowBytes, flip, row);
    // Each pass goes over all rows and adds its pixels to those of the earlier passes, so the
    // destination must stay untouched between passes.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(m_Png, rows, nullptr, static_cast<png_uint_32>(GetHeight()));
    // Reads the chunks behind the pixels; an error here still fails the decoder, although the rows
    // are already written.
    png_read_end(m_Png, nullptr);
}
