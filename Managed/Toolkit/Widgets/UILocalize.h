// UILocalize: shows the current language's text for a key on the label of
// its object, or uses it as the sprite name of its sprite. Without a key
// the label's text from the scene is the key, else the object's name.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class Localization;

class UILocalize : public MonoBehaviour
{
public:
    Ref<String> key;

    void Localize();
    void OnLocalize(Localization* loc);

    void Start();
    // A widget enabled after a change of language catches up.
    void OnEnable();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<String> mLanguage;
    bool mStarted = false;
};
}  // namespace toolkit
