#include "ScriptFieldFixtures.h"

#include "Platform/ScriptRuntime/Registration.h"

int32_t fieldfixtures::AllFields::s_Static = 0;

using namespace fieldfixtures;

OSTRAC_GAME_ENUM(fieldfixtures::FieldSmallEnum);
OSTRAC_GAME_ENUM(fieldfixtures::FieldShortEnum);
OSTRAC_GAME_ENUM(fieldfixtures::FieldLongEnum);
OSTRAC_GAME_STRUCT(fieldfixtures::FieldInner)
{
    klass.Serializable();
    OSTRAC_FIELD(a);
    OSTRAC_FIELD(b);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldHolder, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELD(value);
    OSTRAC_FIELD(self);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldCycleA, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELD(b);
    OSTRAC_FIELD(deepStruct);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldCycleB, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELD(a);
    OSTRAC_FIELD(deepArray);
}
OSTRAC_GAME_CLASS(fieldfixtures::AllFields, standins::MonoBehaviour)
{
    klass.Implements<fieldstandins::ISerializationCallbackReceiver>();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
    OSTRAC_FIELD(flag);
    OSTRAC_FIELD(tiny);
    OSTRAC_FIELD(byte);
    OSTRAC_FIELD(shortValue);
    OSTRAC_FIELD(ushortValue);
    OSTRAC_FIELD(letter);
    OSTRAC_FIELD(number);
    OSTRAC_FIELD(unsignedNumber);
    OSTRAC_FIELD(bigNumber);
    OSTRAC_FIELD(unsignedBig);
    OSTRAC_FIELD(ratio);
    OSTRAC_FIELD(precise);
    OSTRAC_FIELD(text);
    OSTRAC_FIELD(position);
    OSTRAC_FIELD(uv);
    OSTRAC_FIELD(tangent);
    OSTRAC_FIELD(area);
    OSTRAC_FIELD(rotation);
    OSTRAC_FIELD(box);
    OSTRAC_FIELD(color);
    OSTRAC_FIELD(tint);
    OSTRAC_FIELD(matrix);
    OSTRAC_FIELD(mask);
    OSTRAC_FIELD(small);
    OSTRAC_FIELD(refusedShort);
    OSTRAC_FIELD(refusedLong);
    OSTRAC_FIELD(texture);
    OSTRAC_FIELD(transform);
    OSTRAC_FIELD(numbers);
    OSTRAC_FIELD(values);
    OSTRAC_FIELD(names);
    OSTRAC_FIELD(inner);
    OSTRAC_FIELD(holder);
    OSTRAC_FIELD(inners);
    OSTRAC_FIELD(holders);
    OSTRAC_FIELD(style);
    OSTRAC_FIELD(styles);
    OSTRAC_FIELD(curve);
    OSTRAC_FIELD(gradient);
    OSTRAC_FIELD(offset);
    OSTRAC_FIELD(cycle);
    OSTRAC_FIELD(readOnlyValue).ReadOnly();
    OSTRAC_FIELD(notSerialized).NotSerialized();
    OSTRAC_FIELD(hidden).Private();
    OSTRAC_FIELD(shown).Private().Attribute<fieldstandins::SerializeField>();
    OSTRAC_FIELD(beforeCalls).Private();
    OSTRAC_FIELD(afterCalls).Private();
    OSTRAC_FIELD(throwInCallback).Private();
    klass.StaticField("s_Static", &AllFields::s_Static);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldArrays, standins::MonoBehaviour)
{
    OSTRAC_FIELD(numbers);
    OSTRAC_FIELD(values);
    OSTRAC_FIELD(floats);
}
OSTRAC_GAME_CLASS(fieldfixtures::SwappedFields, standins::MonoBehaviour)
{
    OSTRAC_FIELD(flag);
    OSTRAC_FIELD(shortValue);
    OSTRAC_FIELD(text);
    OSTRAC_FIELD(tint);
    OSTRAC_FIELD(number);
    OSTRAC_FIELD(matrix);
}
OSTRAC_GAME_CLASS(fieldfixtures::FieldStyles, standins::MonoBehaviour) { OSTRAC_FIELD(styles); }
OSTRAC_GAME_STRUCT(fieldfixtures::StoredInner)
{
    klass.Serializable();
    OSTRAC_FIELD(oldA);
    OSTRAC_FIELD(b);
}
OSTRAC_GAME_CLASS(fieldfixtures::StoredLayout, standins::MonoBehaviour)
{
    OSTRAC_FIELD(kept);
    OSTRAC_FIELD(retyped);
    OSTRAC_FIELD(text);
    OSTRAC_FIELD(inner);
    OSTRAC_FIELD(inners);
    OSTRAC_FIELD(holders);
    OSTRAC_FIELD(widened);
}
OSTRAC_GAME_CLASS(fieldfixtures::CurrentLayout, standins::MonoBehaviour)
{
    OSTRAC_FIELD(kept);
    OSTRAC_FIELD(retyped);
    OSTRAC_FIELD(added);
    OSTRAC_FIELD(text);
    OSTRAC_FIELD(inner);
    OSTRAC_FIELD(inners);
    OSTRAC_FIELD(holders);
    OSTRAC_FIELD(widened);
}
OSTRAC_GAME_CLASS(fieldfixtures::References, standins::MonoBehaviour)
{
    OSTRAC_FIELD(transform);
    OSTRAC_FIELD(transforms);
    OSTRAC_FIELD(texture);
    OSTRAC_FIELD(number);
    OSTRAC_FIELD(style);
    OSTRAC_FIELD(holder);
}
OSTRAC_CLASS(fieldfixtures::LongNamedTexture, standins::EngineObject, "MoxelEngine.dll", "MoxelEngine",
             fieldfixtures::kLongTextureName)
{
}
OSTRAC_GAME_CLASS(fieldfixtures::LongReference, standins::MonoBehaviour) { OSTRAC_FIELD(texture); }
OSTRAC_GAME_CLASS(fieldfixtures::NestedArrays, standins::MonoBehaviour)
{
    OSTRAC_FIELD(numbers);
    OSTRAC_FIELD(values);
}
OSTRAC_GAME_CLASS(fieldfixtures::OneStyle, standins::MonoBehaviour) { OSTRAC_FIELD(style); }
