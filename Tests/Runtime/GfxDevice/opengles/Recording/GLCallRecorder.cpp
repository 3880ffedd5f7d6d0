/*
 * Swaps the function pointers of the dispatch table for static thunks, one per entry point, each
 * told by its template arguments which slot to forward to and which name to note. The constructor
 * saves the table in g_Real before it patches, and the thunks call through that copy. The
 * destructor writes the whole copy back, so a slot changed while the recorder lived loses that
 * change.
 */
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

#include <algorithm>
#include <cstring>

namespace
{
// A GL function pointer carries no object, so the thunks find the living recorder here.
GLCallRecorder* g_Recorder = nullptr;
GLEntryPoints g_Real;

template <typename Function>
struct Thunk;

template <typename Result, typename... Arguments>
struct Thunk<Result (*)(Arguments...)>
{
    template <auto Slot, const char* Name>
    static Result Call(Arguments... arguments)
    {
        if (g_Recorder != nullptr)
            g_Recorder->Note(GLCall(Name, arguments...));
        return (g_Real.*Slot)(arguments...);
    }
};

// A string literal cannot be a template argument, so each name becomes an array with static
// storage.
#define GL_RECORDER_NAME(name) constexpr char kName_##name[] = #name;
GLES_ENTRY_POINTS_20(GL_RECORDER_NAME)
GLES_ENTRY_POINTS_30(GL_RECORDER_NAME)
GLES_ENTRY_POINTS_31(GL_RECORDER_NAME)
GLES_ENTRY_POINTS_31EXT(GL_RECORDER_NAME)
GLES_ENTRY_POINTS_EXTENSIONS(GL_RECORDER_NAME)
#undef GL_RECORDER_NAME
}  // namespace

GLCallRecorder::GLCallRecorder(GLDispatchGLES& dispatch) : m_Dispatch(dispatch)
{
    g_Recorder = this;
    g_Real = dispatch.gl;
// A null slot stays null, so code that tests for an entry point still finds it missing.
#define GL_RECORDER_WRAP(name)                                                                                     \
    if (dispatch.gl.name != nullptr)                                                                               \
        dispatch.gl.name = &Thunk<decltype(g_Real.name)>::Call<&GLEntryPoints::name, kName_##name>;
    GLES_ENTRY_POINTS_20(GL_RECORDER_WRAP)
    GLES_ENTRY_POINTS_30(GL_RECORDER_WRAP)
    GLES_ENTRY_POINTS_31(GL_RECORDER_WRAP)
    GLES_ENTRY_POINTS_31EXT(GL_RECORDER_WRAP)
    GLES_ENTRY_POINTS_EXTENSIONS(GL_RECORDER_WRAP)
#undef GL_RECORDER_WRAP
}

GLCallRecorder::~GLCallRecorder()
{
    m_Dispatch.gl = g_Real;
    g_Recorder = nullptr;
}

std::vector<std::string> GLCallRecorder::CallsTo(const char* name) const
{
    const size_t length = std::strlen(name);
    std::vector<std::string> calls;
    for (const std::string& call : m_Calls)
    {
        // The bracket keeps "glClear" from also matching "glClearColor(...)".
        if (call.compare(0, length, name) == 0 && call.size() > length && call[length] == '(')
            calls.push_back(call);
    }
    return calls;
}

std::vector<std::string> GLCallRecorder::CallsTo(std::initializer_list<const char*> names) const
{
    std::vector<std::string> calls;
    for (const std::string& call : m_Calls)
    {
        const std::string name = call.substr(0, call.find('('));
        for (const char* wanted : names)
        {
            if (name == wanted)
                calls.push_back(call);
        }
    }
    return calls;
}

bool GLCallRecorder::Contains(const std::string& call) const
{
    return std::find(m_Calls.begin(), m_Calls.end(), call) != m_Calls.end();
}

std::string GLCallRecorder::Text() const
{
    std::string text;
    for (const std::string& call : m_Calls)
        text += call + '\n';
    return text;
}
