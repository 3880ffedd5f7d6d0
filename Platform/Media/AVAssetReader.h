// Reads the decoded frames of an asset's video track in order, over a time
// range: the second decoding of a clip that plays to a texture.
#pragma once

#include <memory>
#include <string>

#include "Platform/Media/AVURLAsset.h"

enum AVAssetReaderStatus
{
    AVAssetReaderStatusUnknown = 0,
    AVAssetReaderStatusReading = 1,
    AVAssetReaderStatusCompleted = 2,
    AVAssetReaderStatusFailed = 3,
    AVAssetReaderStatusCancelled = 4,
};

// The pixel format frames are delivered in (BGRA, 32 bits).
constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241;

struct AVAssetReaderTrackOutput
{
    int32_t trackID = 0;
    uint32_t pixelFormat = 0;
    bool alwaysCopiesSampleData = true;
};

class AVAssetReader
{
public:
    // Null, with `error` set, when the asset has not loaded.
    static std::unique_ptr<AVAssetReader> Create(std::shared_ptr<AVURLAsset> asset, std::string* error);
    ~AVAssetReader();

    void SetTimeRange(const CMTime& start, const CMTime& duration);
    // Only a video track of the asset, in BGRA, before reading starts.
    bool CanAddOutput(const AVAssetReaderTrackOutput& output) const;
    void AddOutput(const AVAssetReaderTrackOutput& output);
    bool StartReading();
    void CancelReading();
    AVAssetReaderStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }

    // The next frame of the range; false once the track is done (status
    // completed) or reading failed.
    bool CopyNextSampleBuffer(MediaFrame& frame);

private:
    explicit AVAssetReader(std::shared_ptr<AVURLAsset> asset) : m_Asset(std::move(asset)) {}

    std::shared_ptr<AVURLAsset> m_Asset;
    std::unique_ptr<MediaDecoder> m_Decoder;
    bool m_HasOutput = false;
    CMTime m_RangeStart;
    CMTime m_RangeDuration;
    AVAssetReaderStatus m_Status = AVAssetReaderStatusUnknown;
    std::string m_Error;
};
