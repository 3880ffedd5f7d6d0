/*
 * Answers questions about the device from its profile, and derives two answers through constant
 * tables: the model text gives a generation code, and the code gives a screen density. Each answer
 * is kept in a file-level cache when first found, while an unknown one is looked up again on the
 * next call. The reset clears all caches together, since generation and density depend on the
 * model.
 */
#include "Classes/Shell/Device/DeviceSettings.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/InstallationIdentifier.h"
#include "Platform/Host/ProcessorCount.h"
#include "Platform/Host/StandardPaths.h"

namespace
{
constexpr int kNoMatch = -1;
constexpr float kUnknownDPI = -1.0f;

// Below a minor number (the integer after the prefix) the code differs.
struct MinorLimit
{
    int below;
    int code;
};

// One model prefix and its code. With wholeText the model must end where the prefix does:
// "iPhone2,10" does not match "iPhone2,1" and falls through to the general "iPhone" row.
struct GenerationRow
{
    const char* text;
    bool wholeText;
    int code;
    // Tried in order, so the smaller limit must come first; an entry with below 0 is unused. For
    // "iPad4," a minor of 3 gives 19, 5 gives 20 and 8 gives the row's own 23.
    MinorLimit limits[2];
};

// First match wins; kNoMatch under a limit goes on to the later rows.
constexpr GenerationRow kGenerationRows[] = {
    {"iPhone2,1", true, 3, {}},
    {"iPhone3,", false, kDeviceGenerationPhone4, {}},
    {"iPhone4,", false, 11, {}},
    {"iPhone5,", false, 17, {{3, 13}}},
    {"iPhone6,", false, 18, {}},
    {"iPhone7,2", false, 21, {}},
    {"iPhone7,1", false, 22, {}},
    {"iPod4,1", true, 9, {}},
    {"iPod5,", false, 14, {}},
    {"iPad2,", false, 15, {{5, 10}}},
    {"iPad3,", false, 16, {{4, 12}}},
    {"iPad4,", false, 23, {{4, 19}, {7, 20}}},
    {"iPad5,", false, 24, {{3, kNoMatch}}},
    {"iPhone", false, kDeviceGenerationUnknownPhone, {}},
    {"iPad", false, kDeviceGenerationUnknownPad, {}},
    {"iPod", false, kDeviceGenerationUnknownPod, {}},
};

int GenerationForRow(const GenerationRow& row, const char* model)
{
    const size_t length = std::strlen(row.text);
    if (std::strncmp(model, row.text, length) != 0 || (row.wholeText && model[length] != '\0'))
        return kNoMatch;
    // "iPhone5,2" leaves "2", which is below 3 and gives 13. Text that does not start with a
    // number counts as 0 and so falls under the first limit, if the row has one.
    const int minor = std::atoi(model + length);
    for (const MinorLimit& limit : row.limits)
        if (limit.below != 0 && minor < limit.below)
            return limit.code;
    return row.code;
}

struct DensityRow
{
    float dpi;
    // Unused slots are 0, which is also the code of an unknown generation.
    int codes[12];
};

constexpr DensityRow kDensityRows[] = {
    {163.0f, {3, 15}},
    {326.0f, {8, 9, 11, 13, 14, 17, 18, 20, 21, 23, kDeviceGenerationUnknownPhone, kDeviceGenerationUnknownPod}},
    {132.0f, {10}},
    {264.0f, {12, 16, 19, 24, kDeviceGenerationUnknownPad}},
    {401.0f, {22}},
};

// A text answer kept once it is not empty. Texts replaced by a reset stay
// alive, since callers may still hold them.
class CachedText
{
public:
    // Gives null when the answer is empty and keeps nothing, so the next call asks again. A list
    // is used because its strings never move when one is added; pointers handed out earlier stay
    // valid.
    const char* Get(std::string (*ask)())
    {
        if (m_Texts.empty() || m_Texts.back().empty())
        {
            std::string answer = ask();
            if (answer.empty())
                return nullptr;
            m_Texts.push_back(std::move(answer));
        }
        return m_Texts.back().c_str();
    }

    // The empty text added at the end makes the next Get ask again.
    void Reset() { m_Texts.emplace_back(); }

private:
    std::list<std::string> m_Texts;
};

CachedText g_SystemName;
CachedText g_SystemVersion;
CachedText g_DeviceModel;
CachedText g_Identifier;
int g_ProcessorCount = -1;
int g_Generation = 0;
float g_DPI = kUnknownDPI;

std::string AskIdentifier()
{
    // Without a library folder the answer is empty, which the cache does not keep, so a later call
    // can still succeed.
    const char* library = MoxelLibraryPath();
    return library != nullptr ? ReadOrCreateInstallationIdentifier(library) : std::string();
}
}  // namespace

int DeviceGenerationForModel(const char* model)
{
    if (model == nullptr)
        return kDeviceGenerationUnknown;
    for (const GenerationRow& row : kGenerationRows)
    {
        const int code = GenerationForRow(row, model);
        if (code != kNoMatch)
            return code;
    }
    return kDeviceGenerationUnknown;
}

float ScreenDPIForGeneration(int generation)
{
    // Skipping zeros matters: generation 0 would otherwise match an unused slot of the first row
    // and get 163 instead of -1.
    for (const DensityRow& row : kDensityRows)
        for (int code : row.codes)
            if (code != 0 && code == generation)
                return row.dpi;
    return kUnknownDPI;
}

const char* MoxelVendorIdentifier() { return g_Identifier.Get(&AskIdentifier); }

const char* MoxelSystemName()
{
    return g_SystemName.Get([] { return GetDeviceProfile().systemName; });
}

const char* MoxelSystemVersion()
{
    return g_SystemVersion.Get([] { return GetDeviceProfile().systemVersion; });
}

const char* MoxelDeviceModel()
{
    return g_DeviceModel.Get([] { return GetDeviceProfile().model; });
}

int MoxelProcessorCount()
{
    if (g_ProcessorCount <= 0)
    {
        // A positive count in the profile wins over the count of the machine that runs this.
        const int fixed = GetDeviceProfile().processorCount;
        g_ProcessorCount = fixed > 0 ? fixed : GetProcessorCount();
    }
    return g_ProcessorCount;
}

int MoxelDeviceGeneration()
{
    // Generation 0 doubles as "not looked up yet", so a model without a row goes through the table
    // on each call.
    if (g_Generation == kDeviceGenerationUnknown)
        g_Generation = DeviceGenerationForModel(MoxelDeviceModel());
    return g_Generation;
}

float MoxelScreenDPI()
{
    if (g_DPI < 0.0f)
        g_DPI = ScreenDPIForGeneration(MoxelDeviceGeneration());
    return g_DPI;
}

const char* MoxelUniqueIdentifier() { return MoxelVendorIdentifier(); }

void ResetDeviceSettingsCaches()
{
    g_SystemName.Reset();
    g_SystemVersion.Reset();
    g_DeviceModel.Reset();
    g_Identifier.Reset();
    g_ProcessorCount = -1;
    // Must be cleared along with the model text; otherwise generation and density would still
    // describe the old profile.
    g_Generation = kDeviceGenerationUnknown;
    g_DPI = kUnknownDPI;
}
