/*
 * Hands out one lazily built content object that all callers share and overwrite.
 */
#include "Runtime/IMGUI/GUIContent.h"

GUIContent& GetTemporaryGUIContent()
{
    static GUIContent s_Content;
    return s_Content;
}
