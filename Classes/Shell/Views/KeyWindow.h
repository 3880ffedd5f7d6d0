// The application's key window as far as views placed over the game need
// it: the views shown above the game view, in the order added, and the
// status bar's visibility. A view removes itself when destroyed.
#pragma once

#include <vector>

class OverlayView
{
public:
    OverlayView() = default;
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;
    virtual ~OverlayView();

    void RemoveFromSuperview();
    bool HasSuperview() const { return m_InWindow; }

private:
    friend void AddToKeyWindow(OverlayView* view);
    bool m_InWindow = false;
};

// Adds the view on top; a view already shown moves to the top.
void AddToKeyWindow(OverlayView* view);
const std::vector<OverlayView*>& GetKeyWindowOverlays();

void SetStatusBarHidden(bool hidden);
bool IsStatusBarHidden();
