// Decoders of PNG (libpng) and JPEG (libjpeg) files into 8-bit pixels. A
// decoder reads the header as soon as it has a source, and then one image
// into the caller's pixels. Every codec error, a size past the decoder's
// largest side, and a destination format the codec cannot produce leave the
// decoder failed with a size of 0 and its codec state released; nothing is
// logged beyond what the libraries print.
#pragma once

#include <cstddef>
#include <cstdint>

struct png_struct_def;
struct png_info_def;
struct jpeg_decompress_struct;

// The unread part of bytes in memory.
struct ImageMemorySource
{
    const uint8_t* data = nullptr;
    uint32_t remaining = 0;
};

// Copies up to n bytes of an ImageMemorySource into the buffer and returns
// how many it copied.
size_t ReadMemoryBytes(void* source, uint8_t* buffer, size_t n);

class ImageDecoder
{
public:
    // Reads up to n bytes into the buffer; returns the count read.
    using ReadFunction = size_t (*)(void* user, uint8_t* buffer, size_t n);

    // maxDimension bounds each side of the image (at most the loaders'
    // limit), checked from the header before any pixel is decoded.
    explicit ImageDecoder(int maxDimension);
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Null data, or more bytes than a 32-bit count holds, fails.
    void SetMemorySource(const uint8_t* data, size_t size);
    virtual void SetReader(void* user, ReadFunction read);
    // Opens the codec and reads the file's header.
    virtual void ReadHeader() = 0;
    // Decodes every row into width x height pixels of `format` at data. With
    // flip, the file's top row goes to the last row (row 0 is the bottom of
    // the picture). Nothing on a failed decoder.
    virtual void ReadImage(uint8_t* data, int rowBytes, bool flip, int format) = 0;

    bool IsFailed() const { return m_Failed; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Reads through the reader; the codecs' input callbacks call it.
    size_t Read(uint8_t* buffer, size_t n) { return m_Read(m_ReadUser, buffer, n); }

protected:
    // Failed, with a size of 0.
    void Fail();
    // Takes the header's size, or fails when it is not loadable.
    void SetSize(uint64_t width, uint64_t height);
    // Where the file's row `fileRow` goes in the destination.
    uint8_t* DestinationRow(uint8_t* data, int rowBytes, bool flip, int fileRow) const;
    int GetMaxDimension() const { return m_MaxDimension; }

private:
    bool m_Failed = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_MaxDimension = 0;
    void* m_ReadUser = nullptr;
    ReadFunction m_Read = nullptr;
    ImageMemorySource m_Memory;
};

// Gives RGBA32, ARGB32 or BGRA32; palette, grey, tRNS, 16-bit and gAMA files
// are expanded, stripped and gamma-corrected (screen gamma 2.0) on the way.
class PngDecoder : public ImageDecoder
{
public:
    using ImageDecoder::ImageDecoder;
    ~PngDecoder() override;
    // On by default; off keeps the stored values of files with a gamma.
    void SetGammaCorrection(bool correct) { m_GammaCorrection = correct; }

    void ReadHeader() override;
    void ReadImage(uint8_t* data, int rowBytes, bool flip, int format) override;

private:
    void Release();
    // The part of ReadImage under the codec's jump buffer.
    void DecodeRows(uint8_t** rows, uint8_t* data, int rowBytes, bool flip, int format);

    png_struct_def* m_Png = nullptr;
    png_info_def* m_Info = nullptr;
    bool m_GammaCorrection = true;
};

struct JpegErrorManager;

// Gives RGB24, RGBA32, ARGB32, BGRA32 or format 8 (blue, green, red).
// Progressive files stop with an error past 1,000 scans.
class JpegDecoder : public ImageDecoder
{
public:
    using ImageDecoder::ImageDecoder;
    ~JpegDecoder() override;

    void ReadHeader() override;
    void ReadImage(uint8_t* data, int rowBytes, bool flip, int format) override;
    // Whether libjpeg warned about corrupt or missing data (which it fills
    // in), or the file ended before its end-of-image marker.
    bool HasWarned() const;

private:
    void Release();
    bool DecodeRows(uint8_t* data, int rowBytes, bool flip);

    jpeg_decompress_struct* m_Jpeg = nullptr;
    JpegErrorManager* m_Errors = nullptr;
    bool m_Warned = false;
};
