/*
 * Turns one V4L2 node into a source of BGRA frames. Open probes the node and hands its descriptor
 * to a new object, which closes it on destruction. startStreaming agrees a size and pixel format
 * with the driver, records them with the row stride in members, and maps and queues the driver's
 * buffers. readFrame decodes one filled buffer by those members and gives it back to the driver.
 * stopStreaming undoes the start, and both a restart and the destructor go through it.
 */
#include "Platform/Capture/V4L2CaptureDevice.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Only a request: the driver may grant another number, and startStreaming works with the count it
// writes back.
constexpr uint32_t kRequestedV4L2Buffers = 4;
// With two buffers the driver can fill one while readFrame holds the other.
constexpr uint32_t kMinimumV4L2Buffers = 2;
// Bounds the size arithmetic: the largest BGRA frame is 8192 * 8192 * 4 = 268435456 bytes.
constexpr uint32_t kMaxV4L2Side = 8192;
constexpr double kFrameIntervalScale = 1000000.0;

// The formats frames can be turned into BGRA from, most direct first.
const uint32_t kPreferredPixelFormats[] = {V4L2_PIX_FMT_ABGR32, V4L2_PIX_FMT_XBGR32, V4L2_PIX_FMT_BGR32,
                                           V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24};

// The default covers the 32-bit entries of kPreferredPixelFormats; a new format of another width
// needs its own case.
uint32_t BytesPerPixel(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
        case V4L2_PIX_FMT_YUYV: return 2;
        case V4L2_PIX_FMT_BGR24: return 3;
        default: return 4;
    }
}

// V4L2 states seconds per frame, so the rate is the inverse: 1/30 gives 30, 1001/30000 gives about
// 29.97. A zero on either side returns false and leaves the rate untouched.
bool RateFromInterval(const v4l2_fract& interval, double& rate)
{
    if (interval.numerator == 0 || interval.denominator == 0)
        return false;
    rate = static_cast<double>(interval.denominator) / interval.numerator;
    return true;
}

// The conversion can leave the byte range: luma 255 with neutral chroma comes to 278 and is stored
// as 255.
uint8_t ClampToByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

// Converts with integer coefficients scaled by 256, reading rows at the source's own stride and
// writing them tightly packed. A refused input leaves the frame as it was.
bool ConvertYUYVToBGRA(const uint8_t* source, size_t sourceBytes, size_t sourceRowBytes, uint32_t width,
                       uint32_t height, CaptureFrame& frame)
{
    // The sides are bounded first, so width * 2u cannot wrap. A 640x480 image with a stride of
    // 1280 needs 614400 source bytes.
    if (width == 0 || height == 0 || width > kMaxV4L2Side || height > kMaxV4L2Side || sourceRowBytes < width * 2u ||
        sourceRowBytes * height > sourceBytes)
        return false;
    frame.width = width;
    frame.height = height;
    frame.rowBytes = static_cast<size_t>(width) * 4;
    frame.bgra.resize(frame.rowBytes * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* in = source + sourceRowBytes * y;
        uint8_t* out = frame.bgra.data() + frame.rowBytes * y;
        for (uint32_t x = 0; x < width; ++x)
        {
            // Two pixels share one U and one V: Y0 U Y1 V.
            const uint8_t* pair = in + (x & ~1u) * 2;
            // For x = 5 the pair starts at byte 8 and the luma is its third byte, byte 10 of the
            // row.
            const int luma = (x & 1u) ? pair[2] : pair[0];
            const int c = luma - 16;
            const int d = pair[1] - 128;
            const int e = pair[3] - 128;
            uint8_t* pixel = out + static_cast<size_t>(x) * 4;
            // Adding 128 before the shift rounds to nearest. With neutral chroma, luma 16 gives
            // 128 >> 8 = 0 and luma 235 gives 65390 >> 8 = 255.
            pixel[0] = ClampToByte((298 * c + 516 * d + 128) >> 8);
            pixel[1] = ClampToByte((298 * c - 100 * d - 208 * e + 128) >> 8);
            pixel[2] = ClampToByte((298 * c + 409 * e + 128) >> 8);
            pixel[3] = 255;
        }
    }
    return true;
}

std::shared_ptr<V4L2CaptureDevice> V4L2CaptureDevice::Open(const std::string& node)
{
    // Non-blocking, so that waiting happens in readFrame's poll, with its timeout, and not in the
    // dequeue call. O_CLOEXEC keeps the descriptor out of programs this process starts.
    const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        LogError(FormatString("Camera %s refused to open: %s", node.c_str(), std::strerror(errno)).c_str());
        return nullptr;
    }
    v4l2_capability capability{};
    if (ioctl(fd, VIDIOC_QUERYCAP, &capability) != 0)
    {
        close(fd);
        return nullptr;
    }
    // The general mask describes the whole physical device, device_caps just this node, and it is
    // valid only when the flag is set. A camera's metadata node could otherwise pass for a capture
    // node.
    const uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
    {
        close(fd);
        return nullptr;
    }
    // Setting the frame interval is optional in V4L2. The answer is kept for
    // respondsToActiveVideoMinFrameDuration and for the rate request in startStreaming.
    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    const bool canSetInterval =
        ioctl(fd, VIDIOC_G_PARM, &parameters) == 0 && (parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME);
    const char* card = reinterpret_cast<const char*>(capability.card);
    // The card name is a fixed-size array, so the length search stops at its end even without a
    // terminator.
    std::string name(card, strnlen(card, sizeof(capability.card)));
    // The constructor is private, which rules out make_shared. From here the object owns the
    // descriptor.
    return std::shared_ptr<V4L2CaptureDevice>(new V4L2CaptureDevice(fd, std::move(name), canSetInterval));
}

V4L2CaptureDevice::V4L2CaptureDevice(int fd, std::string name, bool canSetFrameInterval)
    : m_Fd(fd), m_Name(std::move(name)), m_CanSetFrameInterval(canSetFrameInterval)
{
}

V4L2CaptureDevice::~V4L2CaptureDevice()
{
    // Must precede the close: stopping the stream and freeing the driver's buffers both go through
    // the descriptor.
    stopStreaming();
    if (m_Fd >= 0)
        close(m_Fd);
}

// Repeats a request that a signal interrupted; other failures return at once with errno set by the
// driver.
int V4L2CaptureDevice::Control(unsigned long request, void* argument) const
{
    int result = 0;
    do
        result = ioctl(m_Fd, request, argument);
    while (result != 0 && errno == EINTR);
    return result;
}

// The order of the preference table decides, not the driver's: a camera listing BGR24 before YUYV
// still gets YUYV. Returns 0 when nothing offered can be converted.
uint32_t V4L2CaptureDevice::ChoosePixelFormat() const
{
    std::vector<uint32_t> offered;
    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // V4L2 has no count to ask for; the list ends at the first index the driver rejects.
    for (description.index = 0; Control(VIDIOC_ENUM_FMT, &description) == 0; ++description.index)
        offered.push_back(description.pixelformat);
    for (uint32_t format : kPreferredPixelFormats)
        if (std::find(offered.begin(), offered.end(), format) != offered.end())
            return format;
    return 0;
}

// Reads the format the device holds now, without changing it. When the size is known but no usable
// rate is, the result is false with width and height already filled in.
bool V4L2CaptureDevice::activeFormat(CaptureFormat& format) const
{
    format = CaptureFormat();
    v4l2_format current{};
    current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(VIDIOC_G_FMT, &current) != 0)
        return false;
    format.width = current.fmt.pix.width;
    format.height = current.fmt.pix.height;
    v4l2_frmivalenum interval{};
    interval.pixel_format = current.fmt.pix.pixelformat;
    interval.width = current.fmt.pix.width;
    interval.height = current.fmt.pix.height;
    for (interval.index = 0; Control(VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index)
    {
        CaptureFrameRateRange range;
        // A discrete interval is one fixed rate, so both ends are equal. Otherwise the ends swap,
        // as the longest interval is the lowest rate: intervals from 1/60 to 1/5 give 5 to 60
        // frames per second.
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE)
        {
            if (!RateFromInterval(interval.discrete, range.maxFrameRate))
                continue;
            range.minFrameRate = range.maxFrameRate;
        }
        else if (!RateFromInterval(interval.stepwise.max, range.minFrameRate) ||
                 !RateFromInterval(interval.stepwise.min, range.maxFrameRate) ||
                 range.minFrameRate > range.maxFrameRate)
            continue;
        format.videoSupportedFrameRateRanges.push_back(range);
        // A stepwise or continuous entry describes the whole range by itself, so no further index
        // is asked for.
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            break;
    }
    // A device that names no rates has no format to pick a rate from: it keeps its own pace.
    return !format.videoSupportedFrameRateRanges.empty();
}

bool V4L2CaptureDevice::supportsSize(uint32_t width, uint32_t height) const
{
    // The same choice startStreaming makes, since a driver may offer different sizes for each
    // pixel format.
    const uint32_t pixelFormat = ChoosePixelFormat();
    if (pixelFormat == 0)
        return false;
    v4l2_frmsizeenum size{};
    size.pixel_format = pixelFormat;
    for (size.index = 0; Control(VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index)
    {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
        {
            if (size.discrete.width == width && size.discrete.height == height)
                return true;
            continue;
        }
        const v4l2_frmsize_stepwise& step = size.stepwise;
        const bool inside = width >= step.min_width && width <= step.max_width && height >= step.min_height &&
                            height <= step.max_height;
        // A zero step would divide by zero and counts as no restriction. Below the minimum the
        // unsigned subtraction wraps, but then inside is already false. With minimum 160 and step
        // 16, 176 fits and 170 does not.
        const bool onStep = (step.step_width == 0 || (width - step.min_width) % step.step_width == 0) &&
                            (step.step_height == 0 || (height - step.min_height) % step.step_height == 0);
        return inside && onStep;
    }
    return false;
}

// The order follows V4L2: the format is set before buffers are requested, because their size
// depends on it, and buffers are queued before the stream is turned on. A running stream is
// stopped first.
bool V4L2CaptureDevice::startStreaming(uint32_t width, uint32_t height, double frameDuration)
{
    stopStreaming();
    const uint32_t pixelFormat = ChoosePixelFormat();
    if (pixelFormat == 0 || width == 0 || height == 0 || width > kMaxV4L2Side || height > kMaxV4L2Side)
        return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = width;
    format.fmt.pix.height = height;
    format.fmt.pix.pixelformat = pixelFormat;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver may succeed while changing the request to the nearest thing it supports, so the
    // values written back are compared with those asked for.
    if (Control(VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != pixelFormat ||
        format.fmt.pix.width != width || format.fmt.pix.height != height)
    {
        LogError(FormatString("Camera %s cannot stream %ux%u frames", m_Name.c_str(), width, height).c_str());
        return false;
    }
    m_PixelFormat = pixelFormat;
    m_Width = width;
    m_Height = height;
    // The driver may pad its rows, and the larger value wins: for 640 YUYV pixels a reported 1344
    // is kept, while a reported 0 becomes 1280.
    m_RowBytes = std::max<size_t>(format.fmt.pix.bytesperline, static_cast<size_t>(width) * BytesPerPixel(pixelFormat));
    // The rate is a wish: the result is not checked, and streaming goes on at the device's own
    // pace if it is refused. A duration of zero or less asks for nothing.
    if (frameDuration > 0.0 && m_CanSetFrameInterval)
    {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // A thirtieth of a second becomes 33333 / 1000000.
        parameters.parm.capture.timeperframe.numerator = static_cast<uint32_t>(std::lround(frameDuration * kFrameIntervalScale));
        parameters.parm.capture.timeperframe.denominator = static_cast<uint32_t>(kFrameIntervalScale);
        Control(VIDIOC_S_PARM, &parameters);
    }
    v4l2_requestbuffers request{};
    request.count = kRequestedV4L2Buffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Control(VIDIOC_REQBUFS, &request) != 0 || request.count < kMinimumV4L2Buffers)
        return false;
    for (uint32_t index = 0; index < request.count; ++index)
    {
        // The query fills in the length and offset that mmap needs to find this buffer in the
        // device.
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        if (Control(VIDIOC_QUERYBUF, &buffer) != 0)
            break;
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_Fd, buffer.m.offset);
        if (start == MAP_FAILED)
            break;
        // Appended in index order, so the index of a dequeued buffer selects its mapping in
        // readFrame.
        m_Buffers.push_back(MappedBuffer{start, buffer.length});
        if (Control(VIDIOC_QBUF, &buffer) != 0)
            break;
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Fewer mappings than granted buffers means the loop stopped early. m_Streaming is still false
    // here and stopStreaming would do nothing, so the buffers are released directly.
    if (m_Buffers.size() != request.count || Control(VIDIOC_STREAMON, &type) != 0)
    {
        ReleaseBuffers();
        return false;
    }
    m_Streaming = true;
    return true;
}

// Unmaps before asking for zero buffers, which is how V4L2 frees them; a driver may refuse to free
// buffers that are still mapped.
void V4L2CaptureDevice::ReleaseBuffers()
{
    for (const MappedBuffer& buffer : m_Buffers)
        munmap(buffer.start, buffer.length);
    m_Buffers.clear();
    v4l2_requestbuffers request{};
    request.count = 0;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    Control(VIDIOC_REQBUFS, &request);
}

// Does nothing when no stream runs, so repeated calls are harmless. The stream goes off before the
// memory it fills is unmapped.
void V4L2CaptureDevice::stopStreaming()
{
    if (!m_Streaming)
        return;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(VIDIOC_STREAMOFF, &type);
    ReleaseBuffers();
    m_Streaming = false;
}

// Waits for one frame; a timeout of 0 only looks, a negative one waits without limit. False may
// mean no stream, a timeout, an interrupted wait or a damaged frame, and the caller cannot tell
// which.
bool V4L2CaptureDevice::readFrame(CaptureFrame& frame, int timeoutMilliseconds)
{
    if (!m_Streaming)
        return false;
    pollfd waiting{m_Fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMilliseconds) <= 0 || !(waiting.revents & POLLIN))
        return false;
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (Control(VIDIOC_DQBUF, &buffer) != 0)
        return false;
    // A buffer flagged as damaged is not converted, yet it still reaches the requeue below.
    bool converted = false;
    if (buffer.index < m_Buffers.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR))
    {
        const MappedBuffer& mapped = m_Buffers[buffer.index];
        const auto* bytes = static_cast<const uint8_t*>(mapped.start);
        // Limits the driver's byte count to what is mapped, so that the size checks below compare
        // against real memory.
        const size_t used = std::min<size_t>(buffer.bytesused, mapped.length);
        if (m_PixelFormat == V4L2_PIX_FMT_YUYV)
            converted = ConvertYUYVToBGRA(bytes, used, m_RowBytes, m_Width, m_Height, frame);
        else if (m_RowBytes * m_Height <= used)
        {
            frame.width = m_Width;
            frame.height = m_Height;
            frame.rowBytes = static_cast<size_t>(m_Width) * 4;
            frame.bgra.resize(frame.rowBytes * m_Height);
            // Only ABGR32 is taken to carry alpha; the fourth byte of the other 32-bit formats is
            // ignored and written as 255.
            const bool opaque = m_PixelFormat != V4L2_PIX_FMT_ABGR32;
            const uint32_t inBytes = BytesPerPixel(m_PixelFormat);
            for (uint32_t y = 0; y < m_Height; ++y)
                for (uint32_t x = 0; x < m_Width; ++x)
                {
                    // The input advances by the driver's stride, padding included, the output by
                    // its own packed row. Blue, green and red already stand in the output's order.
                    const uint8_t* in = bytes + m_RowBytes * y + static_cast<size_t>(x) * inBytes;
                    uint8_t* out = frame.bgra.data() + frame.rowBytes * y + static_cast<size_t>(x) * 4;
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = (inBytes == 4 && !opaque) ? in[3] : 255;
                }
            converted = true;
        }
    }
    // Comes after the conversion, because the driver may overwrite the buffer once it is queued.
    // Without it the driver would run out of buffers after a few frames.
    Control(VIDIOC_QBUF, &buffer);
    return converted;
}
