// The user interface module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
// The last macro argument is the class's clean-up function. Of these three entries UI::Canvas
// alone passes one, so a class that gains a CleanupClass must replace its nullptr here.
const ClassListEntry kUIClasses[] = {
    MOXEL_BUILT_CLASS(UI::CanvasRenderer, &UI::CanvasRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::CanvasGroup, &UI::CanvasGroup::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(UI::Canvas, &UI::Canvas::InitializeClass, nullptr, &UI::Canvas::CleanupClass),
};
}  // namespace

MOXEL_MODULE(moxel_ui, kUIClasses, nullptr);
