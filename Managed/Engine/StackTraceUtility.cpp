// Stack-trace texts in the engine's format.
#include "Managed/Engine/StackTraceUtility.h"

#include <string_view>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/StackTrace.h"

namespace MoxelEngine
{
// Produces stack-trace text and cleans up existing text. Extraction captures the live frames,
// drops the utility's own and formats one line per frame; the exception path joins the traces of
// the inner exceptions and then appends the live stack through that same formatter.
// PostprocessStacktrace starts from finished text instead, dropping or rewriting it line by line.
// Formatting and clean-up both read projectFolder, so paths are shortened only after
// SetProjectFolder has run.
ostrac::Ref<ostrac::String> StackTraceUtility::projectFolder = nullptr;

namespace
{
using Text = ostrac::Utf8String;

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Returns a view into the argument, which must outlive it. Blank text needs its own exit, since
// substr would throw on a start of npos.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void ReplaceAll(Text& text, std::string_view from, std::string_view to)
{
    // The project folder may be empty, and an empty pattern matches at every position, so the loop
    // below would never end.
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(from.data(), 0, from.size()); at != Text::npos;
         at = text.find(from.data(), at + to.size(), from.size()))
        text.replace(at, from.size(), to.data(), to.size());
}

ostrac::Ref<ostrac::String> ToString(const Text& text) { return ostrac::String::Create(text.c_str(), text.size()); }

Text ProjectFolder() { return ostrac::StringToUtf8(StackTraceUtility::projectFolder.Get()); }

bool IsDebugClass(const ostrac::Class& klass)
{
    return std::string_view(klass.GetName()) == "Debug" && std::string_view(klass.GetNamespace()) == kEngineNamespace;
}

// The stack without the innermost frames of the utility itself, which are
// there when the engine invoked it and missing when script code called it.
ostrac::Ref<ostrac::StackTrace> CaptureCallerStack()
{
    ostrac::Ref<ostrac::StackTrace> trace = ostrac::StackTrace::Capture(0);
    if (!trace)
        return nullptr;
    ostrac::Class* utility = ostrac::ClassOf<StackTraceUtility>();
    auto& frames = trace->m_Frames;
    size_t own = 0;
    // Counts only the leading run: for utility, utility, Player it stops at 2, and a utility frame
    // further out stays in the trace.
    while (own < frames.size() && frames[own].method != nullptr && frames[own].method->GetClass() == utility)
        ++own;
    frames.erase(frames.begin(), frames.begin() + static_cast<ptrdiff_t>(own));
    return trace;
}

// "Class: message", or the class alone when the message is blank.
Text DescribeException(const ostrac::Exception& exception)
{
    Text text = exception.GetClass()->GetName();
    const Text message = ostrac::StringToUtf8(exception.GetMessage());
    // Trim only decides whether the message is blank; the message itself is appended untrimmed.
    if (!Trim(message).empty())
        (text += ": ") += message;
    return text;
}

// Matched against the start of a line, case-sensitively. The trailing dot keeps a name such as
// "Systems.Foo" from counting as "System.".
constexpr std::string_view kSystemPrefixes[] = {
    "MoxelEditor.", "MoxelEngine.", "System.", "MoxelScript.Lang.", "Boo.Lang.", "MoxelEngine.SetupCoroutine",
};

bool IsSystemText(std::string_view text)
{
    for (std::string_view prefix : kSystemPrefixes)
    {
        if (text.starts_with(prefix))
            return true;
    }
    return false;
}

// One trimmed line of the runtime's text as the engine shows it; false
// when the line is dropped.
bool PostprocessLine(std::string_view line, const Text& folder, Text& out)
{
    if (Contains(line, "(wrapper managed-to-native)") || Contains(line, "(wrapper delegate-invoke)") ||
        Contains(line, "at <0x00000> <unknown method>"))
        return false;
    if (line.starts_with("at "))
        line.remove_prefix(3);
    // Overwrites what the previous line left in the caller's reused buffer.
    out.assign(line.data(), line.size());
    // Cuts the first "[0x...]" group. From "A.B () [0x00012] in x.cs:3" it leaves two spaces
    // before "in", which the searches for "  in " below depend on.
    const size_t open = out.find("[0x");
    const size_t close = open != Text::npos ? out.find(']', open) : Text::npos;
    if (close != Text::npos)
        out.erase(open, close - open + 1);
    // Has to come before the "  in " rewrite, or an unknown file would be shown as a location.
    ReplaceAll(out, "  in <filename unknown>:0", "");
    // Runs before the slashes are turned, so the folder must be written with the same separators
    // as the raw text.
    ReplaceAll(out, folder, "");
    ReplaceAll(out, "\\", "/");
    // The last match is taken as the start of the location: "A.B ()  in x.cs:3" becomes "A.B ()
    // (at x.cs:3)".
    const size_t in = out.rfind("  in ");
    if (in != Text::npos)
    {
        out.replace(in, 5, " (at ");
        out += ")";
    }
    return true;
}
}  // namespace

// Stored as given; a folder without its final separator leaves that separator at the front of the
// shortened paths.
void StackTraceUtility::SetProjectFolder(const ostrac::Ref<ostrac::String>& folder) { projectFolder = folder; }

ostrac::Ref<ostrac::String> StackTraceUtility::ExtractStackTrace()
{
    ostrac::Ref<ostrac::StackTrace> trace = CaptureCallerStack();
    // If no stack could be captured, the null passed on here raises NullReferenceException.
    return ExtractFormattedStackTrace(trace.Get());
}

ostrac::Ref<ostrac::String> StackTraceUtility::ExtractFormattedStackTrace(ostrac::StackTrace* stackTrace)
{
    if (stackTrace == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    Text text;
    text.reserve(255);
    const Text folder = ProjectFolder();
    for (const ostrac::StackFrame& frame : stackTrace->GetFrames())
    {
        // A frame without a method or class has nothing to print and is left out, so the text can
        // have fewer lines than the trace has frames.
        if (frame.method == nullptr || frame.method->GetClass() == nullptr)
            continue;
        const ostrac::Class& type = *frame.method->GetClass();
        if (*type.GetNamespace() != '\0')
            (text += type.GetNamespace()) += ".";
        (((text += type.GetName()) += ":") += frame.method->GetName()) += "(";
        (text += ostrac::GetParameterTypeNames(*frame.method)) += ")";
        // Frames of the engine's Debug class are printed without a location even when the file is
        // known.
        if (frame.file != nullptr && !IsDebugClass(type))
        {
            std::string_view file = frame.file;
            if (!folder.empty() && file.starts_with(folder))
                file.remove_prefix(folder.size());
            ((text += " (at ") += file) += ":";
            (text += std::to_string(frame.line).c_str()) += ")";
        }
        text += "\n";
    }
    return ToString(text);
}

bool StackTraceUtility::IsSystemStacktraceType(const ostrac::Ref<ostrac::String>& name)
{
    if (name == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    // The temporary UTF-8 text lives until the full expression ends, long enough for the view
    // passed to IsSystemText.
    return IsSystemText(ostrac::StringToUtf8(name.Get()));
}

ostrac::Ref<ostrac::String> StackTraceUtility::ExtractStringFromException(ostrac::Object* exception)
{
    ostrac::Ref<ostrac::String> message;
    ostrac::Ref<ostrac::String> stackTrace;
    ExtractStringFromExceptionInternal(exception, message, stackTrace);
    Text text = ostrac::StringToUtf8(message.Get());
    (text += "\n") += ostrac::StringToUtf8(stackTrace.Get());
    return ToString(text);
}

void StackTraceUtility::ExtractStringFromExceptionInternal(ostrac::Object* exceptiono,
                                                           ostrac::Ref<ostrac::String>& message,
                                                           ostrac::Ref<ostrac::String>& stackTrace)
{
    if (exceptiono == nullptr)
        ostrac::Raise<ostrac::ArgumentException>("ExtractStringFromExceptionInternal called with null exception");
    // This test is what makes the static_cast below valid, so it must stay ahead of it.
    if (!exceptiono->GetClass()->IsSubclassOf(ostrac::ClassOf<ostrac::Exception>()))
        ostrac::Raise<ostrac::ArgumentException>(
            "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");
    auto* exception = static_cast<ostrac::Exception*>(exceptiono);
    Text trace;
    Text text;
    int depth = 0;
    // Walks from the outer exception inwards, putting each trace in front of the earlier ones. For
    // A with inner B, the first pass gives "Rethrow as A: a" and A's trace, and the second puts
    // B's trace before that. `text` is overwritten on each pass and ends as "B: b".
    for (ostrac::Exception* current = exception; current != nullptr; current = current->GetInnerException())
    {
        // The counter is compared before it is raised, so 32 exceptions are read and a 33rd sets
        // off the note. `text` then still describes the 32nd.
        if (depth++ == kMaxInnerExceptionDepth)
        {
            trace = "(inner exceptions deeper than 32 left out)\n" + trace;
            break;
        }
        const Text own = ostrac::StringToUtf8(current->GetStackTrace());
        trace = trace.empty() ? own : own + "\n" + trace;
        text = DescribeException(*current);
        if (current->GetInnerException() != nullptr)
            trace = "Rethrow as " + text + "\n" + trace;
    }
    Text builder;
    const ostrac::String* ownTrace = exception->GetStackTrace();
    // Only a capacity estimate: twice the outer trace, or 512 when there is none. The text may
    // grow past it.
    builder.reserve(ownTrace != nullptr ? 2 * static_cast<size_t>(ownTrace->GetLength()) : 512);
    (builder += trace) += "\n";
    // The live stack of this call follows the exceptions' own traces.
    ostrac::Ref<ostrac::StackTrace> current = CaptureCallerStack();
    builder += ostrac::StringToUtf8(ExtractFormattedStackTrace(current.Get()).Get());
    // Both results are assigned last, so an exception raised earlier leaves the caller's strings
    // as they were.
    message = ToString(text);
    stackTrace = ToString(builder);
}

ostrac::Ref<ostrac::String> StackTraceUtility::PostprocessStacktrace(const ostrac::Ref<ostrac::String>& oldString,
                                                                    bool stripEngineInternalInformation)
{
    // Null gives an empty text here, where ExtractFormattedStackTrace and IsSystemStacktraceType
    // raise.
    if (oldString == nullptr)
        return ostrac::String::Create("");
    const Text text = ostrac::StringToUtf8(oldString.Get());
    const Text folder = ProjectFolder();
    // The lines, trimmed, as views into `text`.
    ostrac::MetadataVector<std::string_view> lines;
    // "a\nb\n" gives "a", "b" and an empty last line, which the second loop skips. Trimming also
    // removes the "\r" of Windows line ends.
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(Trim(std::string_view(text).substr(start, end == Text::npos ? Text::npos : end - start)));
        if (end == Text::npos)
            break;
        start = end + 1;
    }
    Text builder;
    builder.reserve(text.size());
    Text line;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string_view raw = lines[i];
        if (raw.empty() || raw.starts_with("in (unmanaged)"))
            continue;
        if (stripEngineInternalInformation)
        {
            // Ends the whole output: this line and everything after it are left out.
            if (raw.starts_with("MoxelEditor.EditorGUIUtility:RenderGameViewCameras"))
                break;
            // In a run of system lines only the last is kept, because each is dropped when the
            // next is a system line too. The one kept loses its " (at" location. The final entry
            // has no successor to compare with and passes unchanged.
            if (i + 1 < lines.size() && IsSystemText(raw))
            {
                if (IsSystemText(lines[i + 1]))
                    continue;
                const size_t at = raw.find(" (at");
                if (at != std::string_view::npos)
                    raw = raw.substr(0, at);
            }
            // Calling back() is valid because starts_with has already shown that the line is not
            // empty.
            if (raw.starts_with("[") && raw.back() == ']')
                continue;
        }
        if (!PostprocessLine(raw, folder, line))
            continue;
        (builder += line) += "\n";
    }
    return ToString(builder);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::StackTraceUtility, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(projectFolder).Private();
    // Native code finds these methods by name, so renaming one also means changing its caller
    // there.
    OSTRAC_METHOD(SetProjectFolder);
    OSTRAC_METHOD(ExtractStackTrace);
    OSTRAC_METHOD(ExtractFormattedStackTrace);
    OSTRAC_METHOD(IsSystemStacktraceType);
    OSTRAC_METHOD(ExtractStringFromException);
    OSTRAC_METHOD(ExtractStringFromExceptionInternal);
    OSTRAC_METHOD(PostprocessStacktrace);
}
