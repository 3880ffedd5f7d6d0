/*
 * Keeps the list of attached screens in one shared object and reports external ones coming and
 * going to a single observer. The main screen stays at the front of the list, which sizing and
 * disconnecting both rely on.
 */
#include "Platform/Host/HostScreens.h"

#include <algorithm>

namespace
{
struct ScreenList
{
    std::vector<HostScreen> screens{HostScreen{}};
    // External ids count up from 1 and are not reused until a reset.
    int nextId = kMainHostScreen + 1;
    HostScreenObserver observer;
};

ScreenList& Screens()
{
    static ScreenList s_List;
    return s_List;
}
}  // namespace

std::vector<HostScreen> GetHostScreens() { return Screens().screens; }

bool FindHostScreen(int id, HostScreen& screen)
{
    const std::vector<HostScreen>& screens = Screens().screens;
    const auto found = std::find_if(screens.begin(), screens.end(), [id](const HostScreen& s) { return s.id == id; });
    if (found == screens.end())
        return false;
    screen = *found;
    return true;
}

void SetMainHostScreenSize(float width, float height, float scale)
{
    HostScreen& main = Screens().screens.front();
    main.width = width;
    main.height = height;
    main.scale = scale;
}

int ConnectHostScreen(float width, float height, float scale)
{
    ScreenList& list = Screens();
    const int id = list.nextId++;
    // Added before the observer is called, so that it can look the new id up.
    list.screens.push_back(HostScreen{id, width, height, scale});
    if (list.observer)
        list.observer(HostScreenChange::kConnected, id);
    return id;
}

void DisconnectHostScreen(int id)
{
    ScreenList& list = Screens();
    // Starting one past the front keeps the main screen from being found and removed.
    const auto found = std::find_if(list.screens.begin() + 1, list.screens.end(),
                                    [id](const HostScreen& s) { return s.id == id; });
    if (found == list.screens.end())
        return;
    // The observer still finds the screen while it lets go of it.
    if (list.observer)
        list.observer(HostScreenChange::kDisconnected, id);
    // Searched again because the observer may have changed the list, which can invalidate the
    // earlier iterator.
    list.screens.erase(std::find_if(list.screens.begin(), list.screens.end(),
                                    [id](const HostScreen& s) { return s.id == id; }));
}

void SetHostScreenObserver(HostScreenObserver observer) { Screens().observer = std::move(observer); }

void ResetHostScreens()
{
    ScreenList& list = Screens();
    // Replaces the observer along with the list, so nobody is told of the screens dropped.
    list = ScreenList();
}
