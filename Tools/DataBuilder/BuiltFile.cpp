// Releasing a built file's objects and the order they are filled and written in.
#include "Tools/DataBuilder/BuiltFile.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "Runtime/Objects/Object.h"

void DestroyBuiltObjects(BuiltFile& file)
{
    // The pointers dangle once this loop ends, so the list is emptied in the same call; a second
    // call then finds nothing to destroy.
    for (BuiltObject& built : file.objects)
        DestroySingleObject(built.object);
    file.objects.clear();
}

std::vector<size_t> PathIDOrder(const BuiltFile& file)
{
    std::vector<size_t> order(file.objects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Path IDs 30, 10, 20 give the positions 1, 2, 0; the object list itself is not moved.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return file.objects[a].pathID < file.objects[b].pathID; });
    return order;
}

std::string BuiltResourceFileName(const std::string& fileName)
{
    return std::filesystem::path(fileName).replace_extension(".resource").string();
}
