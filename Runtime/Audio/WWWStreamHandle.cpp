// The four download file callbacks and their size estimate.
#include "Runtime/Audio/WWWStreamHandle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// The download's partial data for the length of a scope.
class PartialDataLock
{
public:
    // Construction takes the lock and leaving the scope gives it back, so the early error returns
    // in the callbacks release it too.
    explicit PartialDataLock(WWW& download) : m_Download(download) { m_Download.LockPartialData(); }
    ~PartialDataLock() { m_Download.UnlockPartialData(); }
    PartialDataLock(const PartialDataLock&) = delete;
    PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
    WWW& m_Download;
};
}  // namespace

// With 1000 bytes received at progress 0.25 the estimate is 4 × 1000 = 4000.
uint32_t EstimateDownloadSize(double progress, size_t received)
{
    constexpr double kLargest = static_cast<double>(std::numeric_limits<uint32_t>::max());
    const double estimate = (1.0 / progress) * static_cast<double>(received);
    // The negated test also catches NaN, which a plain >= would let through: progress 0 gives
    // infinity, and infinity times 0 bytes is NaN. Both must leave here, since converting them to
    // an integer is undefined.
    if (!(estimate < kLargest))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(std::max(estimate, 0.0));
}

FMOD_RESULT WWWStreamOpen(const char* name, int, unsigned int* filesize, void** handle, void** userdata)
{
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr || filesize == nullptr || handle == nullptr || userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    PartialDataLock lock(*download);
    const size_t received = download->GetPartialSize();
    // Returns before the record exists, so a refused open leaves nothing to close.
    if (received == 0)
        return FMOD_ERR_NOTREADY;
    const uint32_t size = EstimateDownloadSize(download->GetProgress(), received);
    *filesize = size;
    auto* record = LabelNewObject<WWWStreamHandle>(kMemAudioId);
    record->download = download;
    record->size = size;
    *handle = download;
    *userdata = record;
    return FMOD_OK;
}

FMOD_RESULT WWWStreamClose(void* handle, void* userdata)
{
    if (handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    LabelDeleteObject(static_cast<WWWStreamHandle*>(userdata), kMemAudioId);
    return FMOD_OK;
}

FMOD_RESULT WWWStreamRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread, void* userdata)
{
    auto* record = static_cast<WWWStreamHandle*>(userdata);
    if (handle == nullptr || record == nullptr || bytesread == nullptr || (buffer == nullptr && sizebytes != 0))
        return FMOD_ERR_INVALID_PARAM;
    WWW& download = *static_cast<WWW*>(handle);
    PartialDataLock lock(download);
    const uint8_t* data = download.GetPartialData();
    // Without data the size counts as 0, so the copy below can't start from a null pointer.
    const size_t received = data != nullptr ? download.GetPartialSize() : 0;
    // Keeps the unsigned subtraction below from wrapping.
    if (received < record->position)
        return FMOD_ERR_NOTREADY;
    // With 100 bytes received, position 80 and 50 requested, 20 bytes are copied, position becomes
    // 100 and the result is end of file, with bytesread still reporting the 20.
    const size_t count = std::min<size_t>(received - record->position, sizebytes);
    *bytesread = static_cast<unsigned int>(count);
    if (count != 0)
        std::memcpy(buffer, data + record->position, count);
    record->position += static_cast<uint32_t>(count);
    return count < sizebytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT WWWStreamSeek(void* handle, unsigned int pos, void* userdata)
{
    auto* record = static_cast<WWWStreamHandle*>(userdata);
    if (handle == nullptr || record == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW& download = *static_cast<WWW*>(handle);
    PartialDataLock lock(download);
    // The position must lie within both the bytes received and the size announced at opening. With
    // 5000 received but 4000 announced, 4500 is refused. A position equal to both is accepted, and
    // a read there finds no bytes until more arrive.
    if (download.GetPartialSize() < pos || record->size < pos)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    record->position = pos;
    return FMOD_OK;
}
