// UIInputValidator: the usual kinds of character checks for the text input
// on its object (whole numbers, decimals, letters and digits, user names,
// personal names), installed as that input's validator at Start.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIInputValidator : public MonoBehaviour
{
public:
    enum class Validation : int32_t
    {
        None = 0,
        Integer = 1,
        Float = 2,
        Alphanumeric = 3,
        Username = 4,
        Name = 5,
    };

    Validation logic = Validation::None;

    void Start();
    // The character to append after text, or 0 to refuse it.
    char16_t Validate(String* text, char16_t ch);
    // The same check for a given kind, without a component.
    static char16_t Check(Validation logic, const String* text, char16_t ch);

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
