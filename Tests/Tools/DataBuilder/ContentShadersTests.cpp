// The content's shaders: texts read from ".shader" files within the
// content folder, every shader named in the script mapper by its
// description's name, and a shader's lookups found among the content's
// shaders stored as its dependencies.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/ContentBuild.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/DataFileDump.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// The fallback of kTop is the name in the shader's own text, "Game/Base". In the first test that
// differs from both the object's m_Name, Base, and the file's path, Shaders/Base.shader, so
// neither of those would match the lookup.
constexpr char kBase[] = "Shader \"Game/Base\" { SubShader { Pass { } } Fallback Off }";
constexpr char kTop[] = "Shader \"Game/Top\" { SubShader { Pass { } } Fallback \"Game/Base\" }";

class ContentShaders : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Content.MakeFolder("Shaders");
        m_Content.Write("Shaders/Base.shader", kBase);
        m_Content.Write("Shaders/Top.shader", kTop);
        // The mapper is given without entries, so the pairs the first test finds in mainData come
        // from the build and not from the content.
        m_Content.Write("managers.yaml", "file: mainData\nobjects:\n  - {id: 1, class: ScriptMapper}\n");
    }

    ScratchFolder m_Content;
    ScratchFolder m_Data;
};

TEST_F(ContentShaders, TheScriptMapperNamesEveryShaderAndLookupsBecomeDependencies)
{
    m_Content.Write("shaders.yaml", "file: shared\nobjects:\n"
                                    "  - {id: 1, class: Shader, m_Name: Base, source: Shaders/Base.shader}\n"
                                    "  - {id: 2, class: Shader, m_Name: Top, source: Shaders/Top.shader}\n");
    std::map<std::string, ContentFile> content;
    LogCapture log;
    ASSERT_TRUE(LoadContentFolder(m_Content.Root(), content));
    ASSERT_TRUE(BuildContentFiles(content, m_Data.Root()));

    const std::string mapper = Dump(m_Data.Root(), "mainData");
    // The search text runs over two lines so that the reference and the name must belong to the
    // same entry; two separate searches would also pass with the names swapped.
    EXPECT_NE(std::string::npos, mapper.find("- first: {file: shared, id: 1}\n          second: \"Game/Base\""))
        << mapper;
    EXPECT_NE(std::string::npos, mapper.find("- first: {file: shared, id: 2}\n          second: \"Game/Top\""))
        << mapper;
    const std::string shaders = Dump(m_Data.Root(), "shared");
    // The text is the file's; only the shader with a fallback depends on one.
    EXPECT_NE(std::string::npos, shaders.find("Fallback \\\"Game/Base\\\"")) << shaders;
    // Reaching from m_Dependencies to the next field pins the whole list: empty for the shader
    // with Fallback Off, and just {id: 1} for the other. No file is named there because both
    // shaders are stored in shared.
    EXPECT_NE(std::string::npos, shaders.find("m_Dependencies:\n      []\n    m_ShaderIsBaked: false")) << shaders;
    EXPECT_NE(std::string::npos, shaders.find("m_Dependencies:\n      - {id: 1}\n    m_ShaderIsBaked: false"))
        << shaders;
}

// The refusal names the shader's own file and its line there; the fixed
// text builds.
TEST_F(ContentShaders, AShaderFileThatDoesNotParseFailsTheBuildNamingItsLine)
{
    m_Content.Write("shaders.yaml", "file: shared\nobjects:\n"
                                    "  - {id: 1, class: Shader, m_Name: Bad, source: Shaders/Bad.shader}\n");
    // Cull has no value here, and it stands on the third line: the Shader line is 1, SubShader is
    // 2 and Pass is 3.
    m_Content.Write("Shaders/Bad.shader", "Shader \"Game/Bad\" {\n  SubShader {\n    Pass { Cull }\n  }\n}\n");
    std::map<std::string, ContentFile> content;
    LogCapture log;
    // Loading accepts the bad shader text; the syntax error comes from the build.
    ASSERT_TRUE(LoadContentFolder(m_Content.Root(), content));
    EXPECT_FALSE(BuildContentFiles(content, m_Data.Root()));
    EXPECT_TRUE(log.Contains("Shaders/Bad.shader: shader 'Bad' does not build: line 3: Parse error: syntax error"))
        << log.Text();

    m_Content.Write("Shaders/Bad.shader", "Shader \"Game/Bad\" {\n  SubShader {\n    Pass { Cull Off }\n  }\n}\n");
    // The map still holds the parts with the refused text, so it is emptied before the folder is
    // loaded again.
    content.clear();
    ASSERT_TRUE(LoadContentFolder(m_Content.Root(), content));
    EXPECT_TRUE(BuildContentFiles(content, m_Data.Root()));
}

TEST_F(ContentShaders, SourcesOutsideTheFolderOrMissingAreRefused)
{
    struct Case
    {
        const char* object;
        const char* message;
    };
    // The last row names a file that SetUp wrote, which leaves the second text in m_Script as the
    // reason to refuse it.
    const Case kCases[] = {
        {"{id: 1, class: Shader, source: ../Base.shader}", "a shader's 'source' is a path within the content folder"},
        {"{id: 1, class: Shader, source: /etc/passwd}", "a shader's 'source' is a path within the content folder"},
        {"{id: 1, class: Shader, source: Shaders/Missing.shader}",
         "the shader source 'Shaders/Missing.shader' cannot be read"},
        {"{id: 1, class: Shader, source: Shaders/Base.shader, m_Script: x}",
         "a shader gives either 'source' or 'm_Script'"},
    };
    for (const Case& c : kCases)
    {
        // Each round replaces the same file and starts with a new map and log. The first two rows
        // expect the same message, so a shared log would let the second pass on the first one's.
        m_Content.Write("shaders.yaml", std::string("file: shared\nobjects:\n  - ") + c.object + "\n");
        std::map<std::string, ContentFile> content;
        LogCapture log;
        EXPECT_FALSE(LoadContentFolder(m_Content.Root(), content)) << c.object;
        EXPECT_TRUE(log.Contains(c.message)) << c.object;
    }
}
}  // namespace
