/*
 * Turns the schedule text of a headless run into taps and drags in frame order, and builds the
 * touch events that play them. ParseTapSchedule cuts the text at commas and groups the fields into
 * entries; the helpers before it check the coordinates and frame counts of one entry. A bad entry
 * costs only itself: it is reported and reading goes on behind it. DragPointAfter gives a point on
 * a drag's line, in the same screen points that DeliverHeadlessTouch takes.
 */
#include "Platform/Host/HeadlessTouches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HostTouch.h"

namespace
{
// Accepts the text only when all of it is one finite number from 0 to limit, both ends included;
// otherwise value stays as it was. With a limit of 1024, "1024" passes while "1024.5", "-1" and
// "12px" fail.
bool ParseCoordinate(const std::string& text, float limit, float& value)
{
    // An empty text would otherwise pass as 0, since strtof then leaves end at the start, which is
    // also the end of the text.
    if (text.empty())
        return false;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // NaN compares false with both bounds, so only the isfinite test rejects it.
    if (end != text.c_str() + text.size() || !std::isfinite(parsed) || parsed < 0.0f || parsed > limit)
        return false;
    value = parsed;
    return true;
}

bool ParsePoint(const std::string& x, const std::string& y, float screenWidth, float screenHeight, float& px, float& py)
{
    return ParseCoordinate(x, screenWidth, px) && ParseCoordinate(y, screenHeight, py);
}

// "y@frame" after a tap's x.
bool ParseTap(const std::string& x, const std::string& yAtFrame, float screenWidth, float screenHeight,
              ScheduledTap& tap)
{
    const size_t at = yAtFrame.find('@');
    return at != std::string::npos && ParsePoint(x, yAtFrame.substr(0, at), screenWidth, screenHeight, tap.x, tap.y) &&
           ParseScheduledFrame(yAtFrame.substr(at + 1), tap.afterFrame);
}

// "y>x2" and "y2@frame+frames" after a drag's x.
bool ParseDrag(const std::string& x, const std::string& yThenX, const std::string& yAtFrames, float screenWidth,
               float screenHeight, ScheduledTap& drag)
{
    const size_t then = yThenX.find('>');
    const size_t at = yAtFrames.find('@');
    // The search starts at the '@', so a sign in front of y2, as in "+180@190+10", is not taken
    // for the separator.
    const size_t plus = at == std::string::npos ? std::string::npos : yAtFrames.find('+', at);
    // The npos tests come first because the substr calls rely on the positions. "700", "420>700",
    // "180@190+10" gives (700,420) to (700,180), after frame 190, over 10 frames.
    return then != std::string::npos && plus != std::string::npos &&
           ParsePoint(x, yThenX.substr(0, then), screenWidth, screenHeight, drag.x, drag.y) &&
           ParsePoint(yThenX.substr(then + 1), yAtFrames.substr(0, at), screenWidth, screenHeight, drag.toX,
                      drag.toY) &&
           ParseScheduledFrame(yAtFrames.substr(at + 1, plus - at - 1), drag.afterFrame) &&
           ParseScheduledFrame(yAtFrames.substr(plus + 1), drag.moveFrames) && drag.moveFrames >= 1;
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
    // A tap is two fields, "x" and "y@frame"; a drag three, "x", "y>x2" and
    // "y2@frame+frames".
    for (size_t i = 0; i < fields.size();)
    {
        // The second field decides the kind: "600@2" makes a tap of two fields, "420>700" a drag
        // of three.
        const bool isDrag = i + 1 < fields.size() && fields[i + 1].find('>') != std::string::npos;
        // Clamped to the fields left, so a cut-off last entry can still be quoted in the error;
        // its short count then fails the parse.
        const size_t count = std::min(isDrag ? size_t{3} : size_t{2}, fields.size() - i);
        std::string entry = fields[i];
        for (size_t k = 1; k < count; ++k)
            entry += "," + fields[i + k];
        ScheduledTap tap;
        const bool parsed =
            isDrag ? count == 3 && ParseDrag(fields[i], fields[i + 1], fields[i + 2], screenWidth, screenHeight, tap)
                   : count == 2 && ParseTap(fields[i], fields[i + 1], screenWidth, screenHeight, tap);
        // Moves on before the result is checked, because the continue below would otherwise read
        // the same bad entry for ever.
        i += count;
        if (!parsed)
        {
            if (errors != nullptr)
                *errors += "touch '" + entry +
                           "' is not <x>,<y>@<frame> or <x>,<y>><x2>,<y2>@<frame>+<frames> on the " +
                           std::to_string(static_cast<int>(screenWidth)) + "x" +
                           std::to_string(static_cast<int>(screenHeight)) + " screen; skipped\n";
            continue;
        }
        schedule.taps.push_back(tap);
    }
    // Stable, so entries with the same frame keep their order in the text.
    std::stable_sort(schedule.taps.begin(), schedule.taps.end(),
                     [](const ScheduledTap& a, const ScheduledTap& b) { return a.afterFrame < b.afterFrame; });
    return schedule;
}

void DeliverHeadlessTouch(int32_t phase, float x, float y, float screenWidth, float screenHeight, uint64_t identity,
                          double timestamp)
{
    // The event points at this local, so its pointers hold only during the call.
    HostTouch touch;
    touch.identity = identity;
    touch.timestamp = timestamp;
    touch.tapCount = 1;
    touch.phase = phase;
    // The previous location equals the current one, so a moved event carries no distance of its
    // own.
    touch.inView = HostTouchLocation{x, y, x, y, screenWidth, screenHeight};
    touch.inGameView = touch.inView;
    // The finger is among the touches the platform knows in its event.
    DeliverHostTouchEvent(HostTouchEvent{&touch, 1, &touch.identity, 1});
}

void DragPointAfter(const ScheduledTap& drag, int steps, float& x, float& y)
{
    // From y 420 to 180 in 10 steps, 5 steps give a share of 0.5 and y 300. Zero moveFrames would
    // divide by zero, so the end point is taken; steps beyond moveFrames are not clamped.
    const float share = drag.moveFrames > 0 ? static_cast<float>(steps) / static_cast<float>(drag.moveFrames) : 1.0f;
    x = drag.x + (drag.toX - drag.x) * share;
    y = drag.y + (drag.toY - drag.y) * share;
}
