#include "Platform/Host/HeadlessTouches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostTouch.h"

namespace
{
bool ParseCoordinate(const std::string& text, float limit, float& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed) || parsed < 0.0f || parsed > limit)
        return false;
    value = parsed;
    return true;
}

bool ParseTap(const std::string& x, const std::string& yAtFrame, float screenWidth, float screenHeight,
              ScheduledTap& tap)
{
    const size_t at = yAtFrame.find('@');
    return at != std::string::npos && ParseCoordinate(x, screenWidth, tap.x) &&
           ParseCoordinate(yAtFrame.substr(0, at), screenHeight, tap.y) &&
           ParseScheduledFrame(yAtFrame.substr(at + 1), tap.afterFrame);
}
}  // namespace

HeadlessTapSchedule ParseTapSchedule(const std::string& text, float screenWidth, float screenHeight,
                                     std::string* errors)
{
    HeadlessTapSchedule schedule;
    schedule.screenWidth = screenWidth;
    schedule.screenHeight = screenHeight;
    std::vector<std::string> fields;
    std::stringstream entries(text);
    std::string field;
    while (std::getline(entries, field, ','))
        fields.push_back(field);
    // Each tap is two fields: "x" and "y@frame".
    for (size_t i = 0; i < fields.size(); i += 2)
    {
        const bool hasY = i + 1 < fields.size();
        const std::string yAtFrame = hasY ? fields[i + 1] : std::string();
        ScheduledTap tap;
        if (!ParseTap(fields[i], yAtFrame, screenWidth, screenHeight, tap))
        {
            // The entry as given: a lone last field has no comma after it.
            const std::string entry = hasY ? fields[i] + "," + yAtFrame : fields[i];
            if (errors != nullptr)
                *errors += "touch '" + entry + "' is not <x>,<y>@<frame> on the " +
                           std::to_string(static_cast<int>(screenWidth)) + "x" +
                           std::to_string(static_cast<int>(screenHeight)) + " screen; skipped\n";
            continue;
        }
        schedule.taps.push_back(tap);
    }
    std::stable_sort(schedule.taps.begin(), schedule.taps.end(),
                     [](const ScheduledTap& a, const ScheduledTap& b) { return a.afterFrame < b.afterFrame; });
    return schedule;
}

void DeliverHeadlessTap(const ScheduledTap& tap, float screenWidth, float screenHeight, uint64_t identity,
                        double timestamp)
{
    HostTouch touch;
    touch.identity = identity;
    touch.timestamp = timestamp;
    touch.tapCount = 1;
    touch.inView = HostTouchLocation{tap.x, tap.y, tap.x, tap.y, screenWidth, screenHeight};
    touch.inGameView = touch.inView;
    // The finger is among the touches the platform knows in both of its events.
    const HostTouchEvent event{&touch, 1, &touch.identity, 1};
    touch.phase = kHostTouchBegan;
    DeliverHostTouchEvent(event);
    touch.phase = kHostTouchEnded;
    DeliverHostTouchEvent(event);
}
