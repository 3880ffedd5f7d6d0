// JPEG through libjpeg(-turbo). Its errors long-jump back into the function
// that set the jump buffer; nothing with a destructor lives in those frames.
// The source manager and its buffer live in libjpeg's own pool and go with
// the decompression object.
#include <csetjmp>
#include <cstdlib>

#include <jpeglib.h>

#include "Runtime/Images/ImageDecoder.h"
#include "Runtime/Images/TextureFormat.h"

// The libjpeg manager must stay the first member: the callbacks get only info->err and cast it
// back to this type to reach the jump buffer and the flag.
struct JpegErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    jpeg_progress_mgr progress;
    bool warned;
};

namespace
{
constexpr size_t kInputBufferBytes = 65536;
// A progressive file may hold any number of scans, each decoded in full.
constexpr int kMaxScans = 1000;

// The manager comes first here too, since FillInputBuffer casts info->src back to this type.
struct JpegSource
{
    jpeg_source_mgr manager;
    ImageDecoder* decoder;
    // The stream ran out and the inserted end-of-image marker was handed on.
    bool shortRead;
    // Room for the end-of-image marker behind a short read.
    JOCTET buffer[kInputBufferBytes + 2];
};

// libjpeg requires that error_exit never returns, so this prints the message and jumps to the
// latest setjmp, in ReadHeader or DecodeRows.
void ExitOnJpegError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning about corrupt or missing data; the rest are traces.
void NoteJpegMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    // Only the first warning is printed; a damaged file can raise a great many. Trace messages are
    // dropped.
    if (level < 0 && !errors->warned)
    {
        errors->warned = true;
        (*info->err->output_message)(info);
    }
}

// libjpeg calls this progress monitor repeatedly while it decodes. Scan 1000 still passes and scan
// 1001 jumps out like an error, but with no message printed.
void StopAfterTooManyScans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Refills the whole buffer. A read shorter than 65536 bytes is taken as the end of the stream and
// gets an end-of-image marker behind it, so a cut file ends decoding instead of starving it. A
// file of exactly 65536 bytes gets its marker on the next call, which reads 0 bytes and hands on
// the marker alone.
boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    size_t count = source->decoder->Read(source->buffer, kInputBufferBytes);
    if (count < kInputBufferBytes)
    {
        source->buffer[count++] = 0xFF;
        source->buffer[count++] = JPEG_EOI;
        source->shortRead = true;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    // FALSE would mean suspension, which the callers here do not handle.
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long n)
{
    if (n <= 0)
        return;
    jpeg_source_mgr& source = *info->src;
    auto remaining = static_cast<size_t>(n);
    // Skipping 70000 bytes with 65536 buffered leaves 4464 to skip after one refill. The loop ends
    // even past the end of the stream, because each refill yields at least the two marker bytes.
    while (remaining > source.bytes_in_buffer)
    {
        remaining -= source.bytes_in_buffer;
        FillInputBuffer(info);
    }
    source.next_input_byte += remaining;
    source.bytes_in_buffer -= remaining;
}

// Must run under a set jump buffer, as the pool allocation can raise a libjpeg error. The
// permanent pool keeps the source until the decompression object is destroyed.
void InstallSource(j_decompress_ptr info, ImageDecoder* decoder)
{
    auto* source = static_cast<JpegSource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegSource)));
    source->decoder = decoder;
    source->shortRead = false;
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    info->src = &source->manager;
    // The first fill happens here because InitSource does nothing. It comes after shortRead is
    // cleared, since a small file sets that flag at once.
    FillInputBuffer(info);
}

bool OutputColorSpaceFor(int format, J_COLOR_SPACE& space)
{
    switch (format)
    {
    case kTexFormatRGB24:
        space = JCS_RGB;
        return true;
    case kTexFormatRGBA32:
        space = JCS_EXT_RGBA;
        return true;
    case kTexFormatARGB32:
        space = JCS_EXT_ARGB;
        return true;
    case kTexFormatRGB24Unnamed:
        space = JCS_EXT_BGR;
        return true;
    case kTexFormatBGRA32:
        space = JCS_EXT_BGRA;
        return true;
    default:
        return false;
    }
}
}  // namespace

JpegDecoder::~JpegDecoder() { Release(); }

bool JpegDecoder::HasWarned() const { return m_Warned || (m_Errors != nullptr && m_Errors->warned); }

void JpegDecoder::Release()
{
    // The warning is saved before its owner is freed, so HasWarned still answers after ReadImage
    // has released the codec.
    if (m_Errors != nullptr)
        m_Warned = m_Warned || m_Errors->warned;
    if (m_Jpeg != nullptr)
        jpeg_destroy_decompress(m_Jpeg);
    std::free(m_Jpeg);
    std::free(m_Errors);
    // Null pointers make a second Release, such as the destructor's, harmless.
    m_Jpeg = nullptr;
    m_Errors = nullptr;
}

void JpegDecoder::ReadHeader()
{
    // Zeroed memory starts the warned flag at false and lets Release destroy an object whose
    // creation failed halfway.
    m_Jpeg = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
    m_Errors = static_cast<JpegErrorManager*>(std::calloc(1, sizeof(JpegErrorManager)));
    if (m_Jpeg == nullptr || m_Errors == nullptr)
    {
        std::free(m_Jpeg);
        std::free(m_Errors);
        m_Jpeg = nullptr;
        m_Errors = nullptr;
        Fail();
        return;
    }
    m_Jpeg->err = jpeg_std_error(&m_Errors->manager);
    m_Errors->manager.error_exit = ExitOnJpegError;
    m_Errors->manager.emit_message = NoteJpegMessage;
    if (setjmp(m_Errors->jump) != 0)
    {
        Release();
        Fail();
        return;
    }
    jpeg_create_decompress(m_Jpeg);
    // The progress pointer is set after jpeg_create_decompress, which clears the structure apart
    // from a few fields such as err.
    m_Errors->progress.progress_monitor = StopAfterTooManyScans;
    m_Jpeg->progress = &m_Errors->progress;
    InstallSource(m_Jpeg, this);
    if (jpeg_read_header(m_Jpeg, TRUE) != JPEG_HEADER_OK || m_Jpeg->image_height == 0)
    {
        Release();
        Fail();
        return;
    }
    SetSize(m_Jpeg->image_width, m_Jpeg->image_height);
    if (IsFailed())
        Release();
}

void JpegDecoder::ReadImage(uint8_t* data, int rowBytes, bool flip, int format)
{
    if (IsFailed())
        return;
    J_COLOR_SPACE space = JCS_RGB;
    if (!OutputColorSpaceFor(format, space))
    {
        Release();
        Fail();
        return;
    }
    // jpeg_read_header sets a default output colour space, so the choice must come after it and
    // before jpeg_start_decompress.
    m_Jpeg->out_color_space = space;
    if (!DecodeRows(data, rowBytes, flip))
        Fail();
    // The codec goes after success as well, so a decoder gives one image only.
    Release();
}

bool JpegDecoder::DecodeRows(uint8_t* data, int rowBytes, bool flip)
{
    // The jump buffer is set again because the one from ReadHeader died when that function
    // returned.
    if (setjmp(m_Errors->jump) != 0)
        return false;
    // The caller sized its pixels from the header, so an output of another size must not be
    // written.
    if (!jpeg_start_decompress(m_Jpeg) || m_Jpeg->output_width != static_cast<JDIMENSION>(GetWidth()) ||
        m_Jpeg->output_height != static_cast<JDIMENSION>(GetHeight()))
        return false;
    while (m_Jpeg->output_scanline < m_Jpeg->output_height)
    {
        JSAMPROW row = DestinationRow(data, rowBytes, flip, static_cast<int>(m_Jpeg->output_scanline));
        // The source never suspends, so no rows means a broken decoder.
        if (jpeg_read_scanlines(m_Jpeg, &row, 1) != 1)
            return false;
    }
    // This frees only the pools of the image; the source lives in the permanent pool and can still
    // be read below.
    jpeg_finish_decompress(m_Jpeg);
    // A whole file ends on its own marker and leaves the inserted one unread.
    const auto* source = reinterpret_cast<const JpegSource*>(m_Jpeg->src);
    if (source->shortRead && source->manager.bytes_in_buffer == 0)
        m_Errors->warned = true;
    return true;
}
