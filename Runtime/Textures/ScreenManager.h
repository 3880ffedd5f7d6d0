// ScreenManager: the screen the player draws to. This platform's screen has
// a fixed size and refresh rate; cursor state is kept for the queries.
#pragma once

class ScreenManager
{
public:
    static constexpr int kDefaultWidth = 1136;
    static constexpr int kDefaultHeight = 640;
    static constexpr int kRefreshRate = 60;

    int GetWidth() const { return kDefaultWidth; }
    int GetHeight() const { return kDefaultHeight; }
    int GetCurrentRefreshRate() const { return kRefreshRate; }

    void SetCursorInsideWindow(bool inside) { m_CursorInside = inside; }
    bool GetCursorInsideWindow() const { return m_CursorInside; }
    void SetCursorLock(bool locked) { m_CursorLocked = locked; }
    bool GetCursorLock() const { return m_CursorLocked; }
    void SetShowCursor(bool show) { m_ShowCursor = show; }
    bool GetShowCursor() const { return m_ShowCursor; }

    // True when a pending resolution request was applied; the size never changes here.
    bool ApplyPendingResolution() { return false; }

private:
    bool m_CursorInside = false;
    bool m_CursorLocked = false;
    bool m_ShowCursor = true;
};

void CreateScreenManager();
void ReleaseScreenManager();
// Only between CreateScreenManager and ReleaseScreenManager.
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
