// The builder's passes over "each object that gives the key K": the object
// made for it is built from what it gives under K, and an object of a class
// that does not take K is refused with the one report every such key uses.
#pragma once

// The whole library header: the template reads nodes, whose member
// templates are defined only there.
#include <yaml-cpp/yaml.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/Object.h"
#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

// "only a <className> takes '<key>'", at the key's value.
void ReportKeyOfAnotherClass(const ContentObject& object, const YAML::Node& given, const char* className,
                             const char* key);

// Calls build(object, given, target) for each content object that gives
// key, target being the object made for it, of class T exactly; one of another class is
// reported and skipped. False when any is refused or any build fails. The
// file's objects are the content's, in order.
template <class T, class Build>
bool ForEachKeyedObject(const ContentFile& content, const BuiltFile& file, const char* key, Build build)
{
    MOXEL_ASSERT(file.objects.size() == content.objects.size());
    bool passed = true;
    for (size_t i = 0; i < content.objects.size(); ++i)
    {
        const ContentObject& object = content.objects[i];
        const YAML::Node given = object.node[key];
        if (!given.IsDefined())
            continue;
        Object* made = file.objects[i].object;
        // Exactly a T: a class derived from it (a Cubemap from a Texture2D)
        // keeps what it is made from in keys of its own.
        if (made->GetClassIDVirtual() != T::kClassID)
        {
            ReportKeyOfAnotherClass(object, given, T::GetTypeString(), key);
            passed = false;
            continue;
        }
        passed = build(object, given, static_cast<T&>(*made)) && passed;
    }
    return passed;
}
