// The attributes' own behaviour: the default-value attribute's equality and
// the type-inference rule's text.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/InternalAttributes.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using MoxelEngine::Internal::DefaultValueAttribute;
using MoxelEngineInternal::TypeInferenceRuleAttribute;
using MoxelEngineInternal::TypeInferenceRules;

// The tests build attributes through their Create functions and look at them as scripts would,
// through Equals, GetHashCode, GetValue and ToString. Default-value attributes are compared in
// pairs, including null values and objects of another class. Rule attributes are built from an
// enum value or from free text, and their text is read back.
TEST(DefaultValueAttribute, EqualWhenTheValuesAre)
{
    ostrac::Ref<DefaultValueAttribute> nothing = DefaultValueAttribute::Create(nullptr);
    ostrac::Ref<DefaultValueAttribute> alsoNothing = DefaultValueAttribute::Create(nullptr);
    ostrac::Ref<DefaultValueAttribute> red = DefaultValueAttribute::Create("red");
    ostrac::Ref<DefaultValueAttribute> alsoRed = DefaultValueAttribute::Create("red");
    ostrac::Ref<DefaultValueAttribute> blue = DefaultValueAttribute::Create("blue");
    // Holds the same text as the red attribute's value but is no attribute itself, so it shows
    // that Equals looks at the other object's class before its value.
    ostrac::Ref<ostrac::String> plainText = ostrac::String::Create("red");
    // The rows hold raw pointers, so the Refs above must stay in scope until the loop has
    // finished.
    const struct
    {
        const char* name;
        DefaultValueAttribute* left;
        ostrac::Object* right;
        bool equal;
    } cases[] = {
        {"null and null", nothing.Get(), alsoNothing.Get(), true},
        {"null and a string", nothing.Get(), red.Get(), false},
        {"a string and null", red.Get(), nothing.Get(), false},
        {"same text", red.Get(), alsoRed.Get(), true},
        {"other text", red.Get(), blue.Get(), false},
        {"no attribute", red.Get(), plainText.Get(), false},
        {"nothing at all", red.Get(), nullptr, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.equal, test.left->Equals(test.right));
    }
    // Objects that are equal must hash alike. These two come from separate Create calls, so the
    // hash has to follow the value and not the object's identity.
    EXPECT_EQ(red->GetHashCode(), alsoRed->GetHashCode());
    // The cast holds because this attribute's value was made from text; on the attributes made
    // from null there would be no string to read.
    EXPECT_EQ("red", std::string(ostrac::StringToUtf8(static_cast<ostrac::String*>(red->GetValue())).c_str()));
}

TEST(TypeInferenceRuleAttribute, KeepsTheRulesName)
{
    // An enum value with a name gives that name. 9 has none and gives its number as text, and a
    // string is kept as it is.
    const struct
    {
        ostrac::Ref<TypeInferenceRuleAttribute> attribute;
        const char* text;
    } cases[] = {
        {TypeInferenceRuleAttribute::Create(TypeInferenceRules::TypeReferencedByFirstArgument),
         "TypeReferencedByFirstArgument"},
        {TypeInferenceRuleAttribute::Create(TypeInferenceRules::TypeOfFirstArgument), "TypeOfFirstArgument"},
        {TypeInferenceRuleAttribute::Create(static_cast<TypeInferenceRules>(9)), "9"},
        {TypeInferenceRuleAttribute::Create("Custom"), "Custom"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.text, std::string(ostrac::StringToUtf8(test.attribute->ToString().Get()).c_str()));
}
}  // namespace
