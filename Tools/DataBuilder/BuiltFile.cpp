// Releasing a built file's objects.
#include "Tools/DataBuilder/BuiltFile.h"

#include "Runtime/Objects/Object.h"

void DestroyBuiltObjects(BuiltFile& file)
{
    for (BuiltObject& built : file.objects)
        DestroySingleObject(built.object);
    file.objects.clear();
}
