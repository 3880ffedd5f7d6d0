// Reads the decoded frames of an asset's video track in order, over a time
// range: the second decoding of a clip that plays to a texture.
#pragma once

#include <memory>
#include <string>

#include "Platform/Media/MediaAsset.h"

enum MediaAssetReaderStatus
{
    kMediaAssetReaderStatusUnknown = 0,
    kMediaAssetReaderStatusReading = 1,
    kMediaAssetReaderStatusCompleted = 2,
    kMediaAssetReaderStatusFailed = 3,
    kMediaAssetReaderStatusCancelled = 4,
};

// The pixel format frames are delivered in (BGRA, 32 bits).
constexpr uint32_t kMediaPixelFormat32BGRA = 0x42475241;

struct MediaAssetReaderTrackOutput
{
    int32_t trackID = 0;
    uint32_t pixelFormat = 0;
    bool alwaysCopiesSampleData = true;
};

class MediaAssetReader
{
public:
    // Null, with `error` set, when the asset has not loaded.
    static std::unique_ptr<MediaAssetReader> Create(std::shared_ptr<MediaAsset> asset, std::string* error);
    ~MediaAssetReader();

    void SetTimeRange(const CMTime& start, const CMTime& duration);
    // Only a video track of the asset, in BGRA, before reading starts.
    bool CanAddOutput(const MediaAssetReaderTrackOutput& output) const;
    void AddOutput(const MediaAssetReaderTrackOutput& output);
    bool StartReading();
    void CancelReading();
    MediaAssetReaderStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }

    // The next frame of the range; false once the track is done (status
    // completed) or reading failed.
    bool CopyNextSampleBuffer(MediaFrame& frame);

private:
    explicit MediaAssetReader(std::shared_ptr<MediaAsset> asset) : m_Asset(std::move(asset)) {}

    std::shared_ptr<MediaAsset> m_Asset;
    std::unique_ptr<MediaDecoder> m_Decoder;
    bool m_HasOutput = false;
    CMTime m_RangeStart;
    CMTime m_RangeDuration;
    MediaAssetReaderStatus m_Status = kMediaAssetReaderStatusUnknown;
    std::string m_Error;
};
