/*
 * Pulls frames from a decoder of its own until the track or the time range ends. The status drives
 * everything: outputs and the start need it unknown, frames need it reading, and the other three
 * states are final. Set the range and add the output before StartReading.
 */
#include "Platform/Media/AVAssetReader.h"

std::unique_ptr<AVAssetReader> AVAssetReader::Create(std::shared_ptr<AVURLAsset> asset, std::string* error)
{
    std::string loadError;
    // A null asset or one still loading leaves no error text, so the general message below is
    // used.
    if (asset == nullptr || asset->StatusOfValue("tracks", &loadError) != AVKeyValueStatusLoaded)
    {
        if (error != nullptr)
            *error = loadError.empty() ? std::string("The asset's tracks are not loaded.") : loadError;
        return nullptr;
    }
    return std::unique_ptr<AVAssetReader>(new AVAssetReader(std::move(asset)));
}

AVAssetReader::~AVAssetReader() = default;

// Only stores the range: the start is used once, by StartReading, and the duration is checked for
// each frame.
void AVAssetReader::SetTimeRange(const CMTime& start, const CMTime& duration)
{
    m_RangeStart = start;
    m_RangeDuration = duration;
}

bool AVAssetReader::CanAddOutput(const AVAssetReaderTrackOutput& output) const
{
    if (m_HasOutput || m_Status != AVAssetReaderStatusUnknown || output.pixelFormat != kCVPixelFormatType_32BGRA)
        return false;
    for (const MediaTrackInfo& track : m_Asset->TracksWithKind(MediaTrackKind::kVideo))
        if (track.trackID == output.trackID)
            return true;
    return false;
}

void AVAssetReader::AddOutput(const AVAssetReaderTrackOutput& output) { m_HasOutput = CanAddOutput(output); }

bool AVAssetReader::StartReading()
{
    if (m_Status != AVAssetReaderStatusUnknown || !m_HasOutput)
    {
        m_Error = "The reader cannot start reading.";
        m_Status = AVAssetReaderStatusFailed;
        return false;
    }
    m_Decoder = MediaDecoder::OpenURL(m_Asset->URL(), m_Asset->Limits(), &m_Error);
    if (m_Decoder == nullptr)
    {
        m_Status = AVAssetReaderStatusFailed;
        return false;
    }
    // Without a valid start above zero the decoder stays at its beginning.
    if (CMTimeIsValid(m_RangeStart) && m_RangeStart.value > 0)
        m_Decoder->SeekTo(m_RangeStart);
    m_Status = AVAssetReaderStatusReading;
    return true;
}

// A completed or failed reader keeps its status. Cancelling before the start also rules out a
// later start.
void AVAssetReader::CancelReading()
{
    m_Decoder.reset();
    if (m_Status == AVAssetReaderStatusReading || m_Status == AVAssetReaderStatusUnknown)
        m_Status = AVAssetReaderStatusCancelled;
}

bool AVAssetReader::CopyNextSampleBuffer(MediaFrame& frame)
{
    // The reading status implies a live decoder, so this check also guards the call below.
    if (m_Status != AVAssetReaderStatusReading)
        return false;
    std::string error;
    if (!m_Decoder->ReadFrame(frame, &error))
    {
        // ReadFrame returns false both at the end and on failure; only the error text tells them
        // apart.
        m_Status = error.empty() ? AVAssetReaderStatusCompleted : AVAssetReaderStatusFailed;
        m_Error = error;
        m_Decoder.reset();
        return false;
    }
    // Frames past the range's end are not part of it.
    if (CMTimeIsValid(m_RangeDuration) && m_RangeDuration.value > 0)
    {
        // The end is exclusive: start 2 s and duration 3 s give 5 s, so a frame at 4.96 s is
        // delivered and one at 5 s completes the reader. Without a valid start the end counts from
        // zero. By then `frame` has been filled, so callers must go by the return value.
        CMTime end = m_RangeDuration;
        if (CMTimeIsValid(m_RangeStart))
            end = CMTimeMakeWithSeconds(CMTimeGetSeconds(m_RangeStart) + CMTimeGetSeconds(m_RangeDuration), 1000000);
        if (CMTimeCompare(frame.presentationTime, end) >= 0)
        {
            m_Status = AVAssetReaderStatusCompleted;
            m_Decoder.reset();
            return false;
        }
    }
    return true;
}
