// UIInputSaved: a text input whose text is kept in the preferences under
// a key of its own: shown again at start, stored when the application quits.
#pragma once

#include "Managed/Toolkit/Input/UIInput.h"

namespace toolkit
{
class UIInputSaved : public UIInput
{
public:
    Ref<String> playerPrefsField;

    void Start();
    void OnApplicationQuit();

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
