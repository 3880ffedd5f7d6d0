// The text rendering module's classes and internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/GUIText.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/TextRendering/Module/TextRenderingBindings.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

namespace
{
// Names the module's three classes with their hooks and passes the table, the install function and
// the binding registration to one module entry. Font supplies a first and a last hook, TextMesh
// just a first and GUIText none.
const ClassListEntry kTextRenderingClasses[] = {
    MOXEL_BUILT_CLASS(Font, &InitFontSystem, nullptr, &CleanupFontSystem),
    MOXEL_BUILT_CLASS(TextRenderingPrivate::GUIText, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(TextMesh, &TextMesh::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_textmodule, kTextRenderingClasses, &InstallTextRenderingModule, &RegisterTextRenderingBindings);
