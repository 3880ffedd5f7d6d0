// UICheckboxControlledComponent: enables a behaviour while a check box on
// the same object is checked (or while it is not, inverse), heard by the
// check box's delegate, or by its message when the box sends it here.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UICheckboxControlledComponent : public MonoBehaviour
{
public:
    Ref<MonoBehaviour> target;
    bool inverse = false;

    void Start();
    void OnActivateDelegate(bool isActive);
    void OnActivate(bool isActive);

private:
    OSTRAC_REGISTRATION_ACCESS;

    bool mUsingDelegates = false;
};
}  // namespace toolkit
