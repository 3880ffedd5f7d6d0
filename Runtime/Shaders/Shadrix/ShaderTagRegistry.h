// The process-wide table that turns the tag names and tag values of shaders
// and materials into dense int IDs (keys compare ignoring ASCII case; the
// first twelve texts have fixed IDs), and the filter that decides from the
// device which platform-named sub-programs a description creates.
#pragma once

namespace ShaderTagRegistry
{
// Fixed IDs of the seed texts.
enum FixedTag : int
{
    kLightMode = 0,
    kShadowCaster = 1,
    kShadowCollector = 2,
    kVertex = 3,
    kVertexLM = 4,
    kVertexLMRGBM = 5,
    kTrue = 6,
    kQueue = 7,
    kRequireOptions = 8,
    kForceNoShadowCasting = 9,
    kIgnoreProjector = 10,
    kShadowSupport = 11,
    kFixedTagCount = 12,
};

// Makes the registry with the fixed texts; nothing when it exists.
void Init();
void Shutdown();
// Adds the text when absent.
int GetID(const char* text);
// "<unknown tag>" for an ID no text has.
const char* GetName(int id);
}  // namespace ShaderTagRegistry

namespace Shadrix
{
// True when a sub-program whose platform text is `text` is not created on a
// device of that renderer code; no text is never skipped.
bool IsSubProgramPlatformSkipped(int rendererCode, const char* text);
}  // namespace Shadrix
