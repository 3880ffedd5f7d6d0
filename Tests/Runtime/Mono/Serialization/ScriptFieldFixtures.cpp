/*
 * Registers the fixture enums, structs and classes with the script runtime, naming for each the
 * fields, methods and attributes that the runtime can see. The field tests pass the registered
 * class of a script to TransferScriptFields, which works from what is listed here and not from the
 * C++ declarations. A member added to a fixture in the header therefore needs an entry here too.
 */
#include "ScriptFieldFixtures.h"

#include "Platform/ScriptRuntime/Registration.h"

int32_t fieldfixtures::AllFields::s_Static = 0;

using namespace fieldfixtures;

// The three enums differ in their underlying type: one, two and eight bytes. The type tree test
// expects a node for the one-byte enum and none for the other two.
OSTRAC_GAME_ENUM(fieldfixtures::FieldSmallEnum);
OSTRAC_GAME_ENUM(fieldfixtures::FieldShortEnum);
OSTRAC_GAME_ENUM(fieldfixtures::FieldLongEnum);
OSTRAC_GAME_STRUCT(fieldfixtures::FieldInner)
{
    klass.Serializable();
    OSTRAC_FIELDS(a, b);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldHolder, ostrac::Object)
{
    klass.Serializable();
    // The class refers to itself through self. The type tree test expects value as the only child
    // of a stored holder.
    OSTRAC_FIELDS(value, self);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldCycleA, ostrac::Object)
{
    klass.Serializable();
    // FieldCycleA and FieldCycleB refer to each other, so following field types from one leads
    // back to it.
    OSTRAC_FIELDS(b, deepStruct);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldCycleB, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(a, deepArray);
}
OSTRAC_GAME_CLASS(fieldfixtures::AllFields, standins::MonoBehaviour)
{
    klass.Implements<fieldstandins::ISerializationCallbackReceiver>();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
    OSTRAC_FIELDS(flag, tiny, byte, shortValue, ushortValue, letter, number, unsignedNumber, bigNumber, unsignedBig,
                  ratio, precise, text, position, uv, tangent, area, rotation, box, color, tint, matrix, mask, small,
                  refusedShort, refusedLong, texture, transform, numbers, values, names, inner, holder, inners, holders,
                  style, styles, curve, gradient, offset, cycle);
    OSTRAC_FIELDS(readOnlyValue).ReadOnly();
    OSTRAC_FIELDS(notSerialized).NotSerialized();
    OSTRAC_FIELDS(hidden).Private();
    // Private like hidden, but the attribute brings it back: the type tree test expects
    // "shown:int" and no node for hidden.
    OSTRAC_FIELDS(shown).Private().Attribute<fieldstandins::SerializeField>();
    // These count and steer the callbacks. Being private without the attribute keeps them out of
    // the stored fields.
    OSTRAC_FIELDS(beforeCalls, afterCalls, throwInCallback).Private();
    klass.StaticField("s_Static", &AllFields::s_Static);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldArrays, standins::MonoBehaviour) { OSTRAC_FIELDS(numbers, values, floats); }
OSTRAC_GAME_CLASS(fieldfixtures::SwappedFields, standins::MonoBehaviour)
{
    OSTRAC_FIELDS(flag, shortValue, text, tint, number, matrix);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldStyles, standins::MonoBehaviour) { OSTRAC_FIELDS(styles); }
OSTRAC_GAME_STRUCT(fieldfixtures::StoredInner)
{
    klass.Serializable();
    OSTRAC_FIELDS(oldA, b);
}
OSTRAC_GAME_CLASS(fieldfixtures::StoredLayout, standins::MonoBehaviour)
{
    OSTRAC_FIELDS(kept, retyped, text, inner, inners, holders, widened);
}
OSTRAC_GAME_CLASS(fieldfixtures::CurrentLayout, standins::MonoBehaviour)
{
    OSTRAC_FIELDS(kept, retyped, added, text, inner, inners, holders, widened);
}
OSTRAC_GAME_CLASS(fieldfixtures::RenamedFields, standins::MonoBehaviour)
{
    // The attribute's text must match the field name that StoredFormerNames registers, here
    // m_Tally.
    OSTRAC_FIELDS(m_Count).Attribute<fieldstandins::FormerlySerializedAs>("m_Tally");
    OSTRAC_FIELDS(m_Entries).Attribute<fieldstandins::FormerlySerializedAs>("entries");
    OSTRAC_FIELDS(m_After);
}
OSTRAC_GAME_CLASS(fieldfixtures::StoredFormerNames, standins::MonoBehaviour)
{
    OSTRAC_FIELDS(m_Tally, entries, m_After);
}
// The base class registers m_Tally, entries and m_After, so only today's names are added here.
OSTRAC_GAME_CLASS(fieldfixtures::StoredBothNames, fieldfixtures::StoredFormerNames)
{
    OSTRAC_FIELDS(m_Count, m_Entries);
}
OSTRAC_GAME_CLASS(fieldfixtures::StoredNeitherName, standins::MonoBehaviour) { OSTRAC_FIELDS(m_Other, m_After); }
OSTRAC_GAME_CLASS(fieldfixtures::References, standins::MonoBehaviour)
{
    // The reference test writes its bytes by hand in this order, so moving a field here breaks
    // that stream.
    OSTRAC_FIELDS(transform, transforms, texture, number, style, holder);
}
OSTRAC_CLASS(fieldfixtures::LongNamedTexture, standins::EngineObject, "MoxelEngine.dll", "MoxelEngine",
             fieldfixtures::kLongTextureName)
{
}
OSTRAC_GAME_CLASS(fieldfixtures::LongReference, standins::MonoBehaviour) { OSTRAC_FIELDS(texture); }
OSTRAC_GAME_CLASS(fieldfixtures::NestedArrays, standins::MonoBehaviour) { OSTRAC_FIELDS(numbers, values); }
OSTRAC_GAME_CLASS(fieldfixtures::OneStyle, standins::MonoBehaviour) { OSTRAC_FIELDS(style); }
