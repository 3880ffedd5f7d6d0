// The screens attached to the machine, as the display manager sees them:
// the main screen (the window, or the headless view) and external ones.
// Windowed, SDL reports them and their connection changes; headless and in
// tests they are virtual screens that configuration or a test connects and
// disconnects. Main thread only.
#pragma once

#include <functional>
#include <vector>

struct HostScreen
{
    // Stable for the screen's life; the main screen is kMainHostScreen.
    int id = 0;
    // Size in points and the points-to-pixels scale.
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;
};

constexpr int kMainHostScreen = 0;

enum class HostScreenChange
{
    kConnected,
    kDisconnected,
};

// Every screen attached now, main first.
std::vector<HostScreen> GetHostScreens();
// False for an id that is not attached.
bool FindHostScreen(int id, HostScreen& screen);
void SetMainHostScreenSize(float width, float height, float scale);
// Attaches an external screen and tells the observer; answers its id.
int ConnectHostScreen(float width, float height, float scale);
// Detaches it and tells the observer; unknown ids and the main screen are ignored.
void DisconnectHostScreen(int id);
// One observer (the display manager); null stops the reports.
using HostScreenObserver = std::function<void(HostScreenChange change, int id)>;
void SetHostScreenObserver(HostScreenObserver observer);
// Back to the main screen alone, with no observer (tests).
void ResetHostScreens();
