// The user interface module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
const ClassListEntry kUIClasses[] = {
    MOXEL_BUILT_CLASS(UI::CanvasRenderer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::CanvasGroup, &UI::CanvasGroup::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::Canvas, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_ui, kUIClasses, nullptr);
