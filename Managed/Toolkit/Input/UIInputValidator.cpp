#include "Managed/Toolkit/Input/UIInputValidator.h"

#include <string_view>

#include "Managed/Toolkit/Input/UIInput.h"

namespace toolkit
{
namespace
{
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t ToUpper(char16_t c) { return static_cast<char16_t>(c - u'a' + u'A'); }
char16_t ToLower(char16_t c) { return static_cast<char16_t>(c - u'A' + u'a'); }

char16_t CheckName(std::u16string_view text, char16_t ch)
{
    const char16_t last = text.empty() ? u' ' : text.back();
    if (IsLower(ch))
        return last == u' ' ? ToUpper(ch) : ch;
    if (IsUpper(ch))
        return last == u' ' || last == u'\'' ? ch : ToLower(ch);
    if (ch == u'\'')
        return last != u' ' && last != u'\'' && text.find(u'\'') == std::u16string_view::npos ? ch : 0;
    if (ch == u' ')
        return last != u' ' && last != u'\'' ? ch : 0;
    return 0;
}
}  // namespace

void UIInputValidator::Start()
{
    if (const Ref<UIInput> input = GetComponent<UIInput>(); Alive(input))
        input->validator = UIInput::Validator::Create(this, &UIInputValidator::Validate);
}

char16_t UIInputValidator::Validate(String* text, char16_t ch)
{
    if (logic == Validation::None || !enabled())
        return ch;
    return Check(logic, text, ch);
}

char16_t UIInputValidator::Check(Validation logic, const String* text, char16_t ch)
{
    const std::u16string_view typed =
        text ? std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength())) : std::u16string_view();
    switch (logic)
    {
        case Validation::None:
            return ch;
        case Validation::Integer:
            return IsDigit(ch) || (ch == u'-' && typed.empty()) ? ch : 0;
        case Validation::Float:
            if (IsDigit(ch) || (ch == u'-' && typed.empty()))
                return ch;
            return ch == u'.' && typed.find(u'.') == std::u16string_view::npos ? ch : 0;
        case Validation::Alphanumeric:
            return IsDigit(ch) || IsLower(ch) || IsUpper(ch) ? ch : 0;
        case Validation::Username:
            if (IsUpper(ch))
                return ToLower(ch);
            return IsDigit(ch) || IsLower(ch) ? ch : 0;
        case Validation::Name:
            return CheckName(typed, ch);
    }
    // A kind this build does not know refuses everything.
    return 0;
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIInputValidator::Validation, "UIInputValidator/Validation");
OSTRAC_GAME_CLASS(toolkit::UIInputValidator, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(logic); }
