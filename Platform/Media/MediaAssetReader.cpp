/*
 * Opens a decoder of its own on a loaded asset's URL and hands out frames until the range or the
 * clip ends. The status orders the calls: an output has to be accepted first, StartReading works
 * only from the unknown status, and frames come only while reading. No path leads back to unknown,
 * so a reader serves for one pass.
 */
#include "Platform/Media/MediaAssetReader.h"

std::unique_ptr<MediaAssetReader> MediaAssetReader::Create(std::shared_ptr<MediaAsset> asset, std::string* error)
{
    std::string loadError;
    // A null asset is never queried, so loadError stays empty and the general text is used.
    if (asset == nullptr || asset->StatusOfValue("tracks", &loadError) != kMediaKeyValueStatusLoaded)
    {
        if (error != nullptr)
            *error = loadError.empty() ? std::string("The asset's tracks are not loaded.") : loadError;
        return nullptr;
    }
    return std::unique_ptr<MediaAssetReader>(new MediaAssetReader(std::move(asset)));
}

MediaAssetReader::~MediaAssetReader() = default;

void MediaAssetReader::SetTimeRange(const CMTime& start, const CMTime& duration)
{
    m_RangeStart = start;
    m_RangeDuration = duration;
}

bool MediaAssetReader::CanAddOutput(const MediaAssetReaderTrackOutput& output) const
{
    if (m_HasOutput || m_Status != kMediaAssetReaderStatusUnknown || output.pixelFormat != kMediaPixelFormat32BGRA)
        return false;
    for (const MediaTrackInfo& track : m_Asset->TracksWithKind(MediaTrackKind::kVideo))
        if (track.trackID == output.trackID)
            return true;
    return false;
}

void MediaAssetReader::AddOutput(const MediaAssetReaderTrackOutput& output) { m_HasOutput = CanAddOutput(output); }

bool MediaAssetReader::StartReading()
{
    if (m_Status != kMediaAssetReaderStatusUnknown || !m_HasOutput)
    {
        m_Error = "The reader cannot start reading.";
        m_Status = kMediaAssetReaderStatusFailed;
        return false;
    }
    m_Decoder = MediaDecoder::OpenURL(m_Asset->URL(), m_Asset->Limits(), &m_Error);
    if (m_Decoder == nullptr)
    {
        m_Status = kMediaAssetReaderStatusFailed;
        return false;
    }
    // A missing or zero start needs no seek, as a new decoder begins at the front.
    if (CMTimeIsValid(m_RangeStart) && m_RangeStart.value > 0)
        m_Decoder->SeekTo(m_RangeStart);
    m_Status = kMediaAssetReaderStatusReading;
    return true;
}

void MediaAssetReader::CancelReading()
{
    m_Decoder.reset();
    // A reader that completed or failed keeps that status.
    if (m_Status == kMediaAssetReaderStatusReading || m_Status == kMediaAssetReaderStatusUnknown)
        m_Status = kMediaAssetReaderStatusCancelled;
}

bool MediaAssetReader::CopyNextSampleBuffer(MediaFrame& frame)
{
    if (m_Status != kMediaAssetReaderStatusReading)
        return false;
    std::string error;
    if (!m_Decoder->ReadFrame(frame, &error))
    {
        // The decoder leaves the error empty when the clip ended normally, which is what tells
        // completion from failure.
        m_Status = error.empty() ? kMediaAssetReaderStatusCompleted : kMediaAssetReaderStatusFailed;
        m_Error = error;
        m_Decoder.reset();
        return false;
    }
    // Frames past the range's end are not part of it.
    if (CMTimeIsValid(m_RangeDuration) && m_RangeDuration.value > 0)
    {
        CMTime end = m_RangeDuration;
        // A start of 2 s and a duration of 3 s give an end of 5000000/1000000; without a valid
        // start the duration itself is the end.
        if (CMTimeIsValid(m_RangeStart))
            end = CMTimeMakeWithSeconds(CMTimeGetSeconds(m_RangeStart) + CMTimeGetSeconds(m_RangeDuration), 1000000);
        // The end is exclusive, so a frame at exactly 5 s is refused. It has already been written
        // to `frame`, and only the return value tells the caller to ignore it.
        if (CMTimeCompare(frame.presentationTime, end) >= 0)
        {
            m_Status = kMediaAssetReaderStatusCompleted;
            m_Decoder.reset();
            return false;
        }
    }
    return true;
}
