/*
 * Keeps one process-wide list of shown overlays, bottom to top, and a status bar flag. The list
 * holds raw pointers it doesn't own, so OverlayView's destructor takes the view out.
 */
#include "Classes/Shell/Views/KeyWindow.h"

#include <algorithm>

namespace
{
std::vector<OverlayView*> g_Overlays;
// The game starts without a status bar.
bool g_StatusBarHidden = true;
}  // namespace

OverlayView::~OverlayView() { RemoveFromSuperview(); }

void OverlayView::RemoveFromSuperview()
{
    if (!m_InWindow)
        return;
    g_Overlays.erase(std::remove(g_Overlays.begin(), g_Overlays.end(), this), g_Overlays.end());
    m_InWindow = false;
}

void AddToKeyWindow(OverlayView* view)
{
    if (view == nullptr)
        return;
    // Removing first keeps a view in the list at most once.
    view->RemoveFromSuperview();
    g_Overlays.push_back(view);
    view->m_InWindow = true;
}

const std::vector<OverlayView*>& GetKeyWindowOverlays() { return g_Overlays; }

void SetStatusBarHidden(bool hidden) { g_StatusBarHidden = hidden; }

bool IsStatusBarHidden() { return g_StatusBarHidden; }
