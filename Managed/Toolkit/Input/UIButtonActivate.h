// UIButtonActivate: a click shows or hides an object. It acts on every
// click, also while the behaviour itself is disabled.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonActivate : public MonoBehaviour
{
public:
    Ref<GameObject> target;
    bool state = true;

    void OnClick();

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
