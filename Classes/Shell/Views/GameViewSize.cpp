/*
 * Reports the layout size from the application's root view, falling back to the main host screen.
 * When neither is found, width and height are left untouched, so callers must check the result
 * first.
 */
#include "Classes/Shell/Views/GameViewSize.h"

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Platform/Host/HostScreens.h"

bool GetGameViewSize(float& width, float& height)
{
    const MoxelAppController* controller = GetAppController();
    if (const ShellView* view = controller != nullptr ? controller->rootView() : nullptr)
    {
        width = static_cast<float>(view->bounds().width);
        height = static_cast<float>(view->bounds().height);
        return true;
    }
    HostScreen main;
    if (!FindHostScreen(kMainHostScreen, main))
        return false;
    width = main.width;
    height = main.height;
    return true;
}
