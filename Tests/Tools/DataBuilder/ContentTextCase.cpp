/*
 * Builds one text, as the single file of a scratch folder, into another scratch folder and
 * compares result and log with the case.
 */
#include "Tests/Tools/DataBuilder/ContentTextCase.h"

#include <map>

#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

void ExpectBuildsOrIsRefused(const ContentTextCase& textCase)
{
    ScratchFolder content, data;
    content.Write("scene.yaml", textCase.text);
    std::map<std::string, ContentFile> files;
    LogCapture log;
    // Loading has to succeed for refused texts too: their refusal is expected from the build.
    ASSERT_TRUE(LoadContentFolder(content.Root(), files));
    const bool built = BuildContentFiles(files, data.Root());
    const std::string message = textCase.message;
    EXPECT_EQ(message.empty(), built) << log.Text();
    if (!message.empty())
    {
        EXPECT_NE(std::string::npos, log.Text().find(message)) << log.Text();
    }
}
