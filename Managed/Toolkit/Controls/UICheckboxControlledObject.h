// UICheckboxControlledObject: activates an object while the check box sends
// it a checked state (or while it is unchecked, inverse), and applies the
// box on its own object again each time it is enabled.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UICheckboxControlledObject : public MonoBehaviour
{
public:
    Ref<GameObject> target;
    bool inverse = false;

    void OnEnable();
    void OnActivate(bool isActive);

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
