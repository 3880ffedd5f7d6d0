// UIViewport: makes its camera draw only into the screen area between two
// marker objects as another camera sees them.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIViewport : public MonoBehaviour
{
public:
    Ref<Camera> sourceCamera;
    Ref<Transform> topLeft;
    Ref<Transform> bottomRight;
    float fullSize = 1.0f;

    void Start();
    void LateUpdate();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Camera> mCam;
};
}  // namespace toolkit
