// Fuzz target: content text read as the data builder reads it, through the
// strict YAML load, the file and object forms, and the encoding of every
// object's fields into the engine's objects with the converting read. The
// selector byte is unused; the rest is the text of one part.
#include <map>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tools/DataBuilder/ContentObjects.h"

void FuzzSetUp()
{
    StartRuntime();
    CreateAsyncReadManager();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    std::map<std::string, ContentFile> files;
    AddContentPart("fuzz.yaml", text, files);
    const ContentIndex index = IndexContent(files);
    for (const auto& [name, content] : files)
    {
        BuiltFile file;
        file.name = name;
        {
            ScopedReferenceMapping mapping(file.references);
            FillFromContent(content, index, file);
        }
        DestroyBuiltObjects(file);
    }
}
