// UIOrthoCamera: keeps its orthographic camera's size such that one world
// unit is one screen pixel times the object's world scale; the alternative
// to UIRoot, never used together with it.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIOrthoCamera : public MonoBehaviour
{
public:
    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Camera> mCam;
    Ref<Transform> mTrans;
};
}  // namespace toolkit
