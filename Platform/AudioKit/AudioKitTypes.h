// The audio kit's types, results and constants: the vocabulary the engine's
// audio code is written against. The kit is our software mixer; its names
// follow the calls the engine makes of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace FMOD
{
// Declared only, so the callback signatures can name pointers to these classes without this header
// including them.
class System;
class ChannelGroup;
class DSP;
class DSPConnection;
class Reverb;
class Sound;
class Channel;
}  // namespace FMOD

// Results 0 to 95; the texts are FMOD_ErrorString's.
enum FMOD_RESULT : int
{
    // Each value is also an index into FMOD_ErrorString's table. A name inserted in mid-list
    // renumbers those after it up to the next explicit number and parts them from their texts.
    FMOD_OK = 0,
    FMOD_ERR_ALREADYLOCKED,
    FMOD_ERR_BADCOMMAND,
    // The explicit number skips 3 to 9, which have no name; the table still holds a line for each.
    FMOD_ERR_CHANNEL_ALLOC = 10,
    FMOD_ERR_CHANNEL_STOLEN,
    FMOD_ERR_DSP_CONNECTION = 14,
    FMOD_ERR_DSP_FORMAT,
    FMOD_ERR_DSP_NOTFOUND,
    FMOD_ERR_DSP_RUNNING,
    FMOD_ERR_DSP_TOOMANYCONNECTIONS,
    FMOD_ERR_FILE_BAD,
    FMOD_ERR_FILE_COULDNOTSEEK = 20,
    FMOD_ERR_FILE_DISKEJECTED,
    FMOD_ERR_FILE_EOF = 22,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FILE_UNWANTED,
    FMOD_ERR_FORMAT,
    FMOD_ERR_HTTP,
    FMOD_ERR_INITIALIZATION = 31,
    FMOD_ERR_INITIALIZED,
    FMOD_ERR_INTERNAL,
    FMOD_ERR_INVALID_ADDRESS,
    FMOD_ERR_INVALID_FLOAT,
    FMOD_ERR_INVALID_HANDLE,
    // Counting on from 31 already gives 37; writing it out holds this and the following numbers in
    // place when a name is added above.
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_INVALID_POSITION,
    FMOD_ERR_INVALID_SPEAKER,
    FMOD_ERR_INVALID_SYNCPOINT,
    FMOD_ERR_INVALID_VECTOR,
    FMOD_ERR_MAXAUDIBLE,
    FMOD_ERR_MEMORY,
    FMOD_ERR_MEMORY_CANTPOINT,
    FMOD_ERR_MEMORY_SRAM,
    FMOD_ERR_NEEDS2D,
    FMOD_ERR_NEEDS3D,
    FMOD_ERR_NEEDSHARDWARE,
    FMOD_ERR_NEEDSSOFTWARE,
    FMOD_ERR_NET_CONNECT,
    FMOD_ERR_NET_SOCKET_ERROR,
    FMOD_ERR_NET_URL,
    FMOD_ERR_NET_WOULD_BLOCK,
    FMOD_ERR_NOTREADY = 54,
    FMOD_ERR_OUTPUT_ALLOCATED,
    FMOD_ERR_OUTPUT_CREATEBUFFER,
    FMOD_ERR_OUTPUT_DRIVERCALL,
    FMOD_ERR_OUTPUT_ENUMERATION,
    FMOD_ERR_OUTPUT_FORMAT,
    FMOD_ERR_OUTPUT_INIT,
    FMOD_ERR_OUTPUT_NOHARDWARE,
    FMOD_ERR_OUTPUT_NOSOFTWARE,
    FMOD_ERR_PAN,
    FMOD_ERR_PLUGIN,
    FMOD_ERR_PLUGIN_INSTANCES,
    FMOD_ERR_PLUGIN_MISSING,
    FMOD_ERR_PLUGIN_RESOURCE,
    FMOD_ERR_PRELOADED,
    FMOD_ERR_UNSUPPORTED = 69,
    FMOD_ERR_VERSION,
    // The size of the reserved range, not the number of names: the names end at 70, and 71 to 95
    // still count as results with a shared text.
    FMOD_RESULT_COUNT = 96,
};

// The kit's error text of a result; "Unknown error." outside 0 to 95.
const char* FMOD_ErrorString(FMOD_RESULT result);

using FMOD_MODE = unsigned int;
// Modes are single bits joined with OR. The default is no bit at all, so it cannot be tested with
// a mask: mode & FMOD_DEFAULT is 0 for every mode.
constexpr FMOD_MODE FMOD_DEFAULT = 0x0;
// Not looping has a bit of its own, so a mode with neither loop bit differs from one that
// explicitly turns looping off.
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x1;
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x2;
constexpr FMOD_MODE FMOD_2D = 0x8;
constexpr FMOD_MODE FMOD_3D = 0x10;
constexpr FMOD_MODE FMOD_HARDWARE = 0x20;
constexpr FMOD_MODE FMOD_SOFTWARE = 0x40;
constexpr FMOD_MODE FMOD_CREATESTREAM = 0x80;
constexpr FMOD_MODE FMOD_CREATESAMPLE = 0x100;
constexpr FMOD_MODE FMOD_CREATECOMPRESSEDSAMPLE = 0x200;
constexpr FMOD_MODE FMOD_OPENUSER = 0x400;
constexpr FMOD_MODE FMOD_OPENMEMORY = 0x800;
constexpr FMOD_MODE FMOD_OPENRAW = 0x1000;
constexpr FMOD_MODE FMOD_ACCURATETIME = 0x4000;
constexpr FMOD_MODE FMOD_MPEGSEARCH = 0x8000;
constexpr FMOD_MODE FMOD_NONBLOCKING = 0x10000;
constexpr FMOD_MODE FMOD_IGNORETAGS = 0x2000000;

using FMOD_INITFLAGS = unsigned int;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x0;
constexpr FMOD_INITFLAGS FMOD_INIT_ENABLE_PROFILE = 0x20;

using FMOD_CAPS = unsigned int;
constexpr FMOD_CAPS FMOD_CAPS_NONE = 0x0;
constexpr FMOD_CAPS FMOD_CAPS_OUTPUT_MULTICHANNEL = 0x2;

using FMOD_MEMORY_TYPE = unsigned int;
// Zero rather than a bit: the test for using the callbacks, (types & type) == type, holds for it
// under every mask, so normal memory goes to installed callbacks whatever mask came with them.
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_NORMAL = 0x0;
// From here on one bit per type, so that Memory_Initialize can take several in one mask: 0x1 | 0x4
// sends stream files and sample data to the callbacks, and decode buffers to the heap.
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_STREAM_FILE = 0x1;
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_STREAM_DECODE = 0x2;
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_SAMPLEDATA = 0x4;
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_DSP_OUTPUTBUFFER = 0x8;
// All 32 bits, so a type added later is covered by Memory_Initialize's default mask too.
constexpr FMOD_MEMORY_TYPE FMOD_MEMORY_ALL = 0xFFFFFFFF;

enum FMOD_OUTPUTTYPE : int
{
    // The kit's default output (FMOD_SetAutodetectOutput).
    FMOD_OUTPUTTYPE_AUTODETECT = 0,
    // Silent, with one driver of its own.
    FMOD_OUTPUTTYPE_NOSOUND = 1,
    // Silent, with the driver list of FMOD_SetHeadlessDrivers.
    FMOD_OUTPUTTYPE_HEADLESS = 2,
    // An SDL2 playback device.
    FMOD_OUTPUTTYPE_SDL = 3,
};

// 1-6 mono, stereo, quad, surround, 5.1, 7.1; 7 a stereo layout that start-up never reduces.
enum FMOD_SPEAKERMODE : int
{
    // Names no layout, so FMOD_SpeakerModeChannels answers 0; check for that before dividing by or
    // allocating from the count.
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
    FMOD_SPEAKERMODE_QUAD = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1 = 5,
    FMOD_SPEAKERMODE_7POINT1 = 6,
    // Two channels, like FMOD_SPEAKERMODE_STEREO, so a higher mode number does not mean more
    // channels. Compare the counts from FMOD_SpeakerModeChannels instead: 7.1 is mode 6 with 8
    // channels, this is mode 7 with 2.
    FMOD_SPEAKERMODE_STEREO_LAYOUT = 7,
    // Bounds the valid modes and sizes the channel table. A new mode goes before it and needs its
    // count in that table.
    FMOD_SPEAKERMODE_MAX = 8,
};

// The channel count of a speaker mode; 0 for raw and out-of-range modes.
int FMOD_SpeakerModeChannels(FMOD_SPEAKERMODE mode);

// The numbers are identifiers and not sample widths: FMOD_SOUND_FORMAT_PCM16 is 2 and
// FMOD_SOUND_FORMAT_PCM24 is 3.
enum FMOD_SOUND_FORMAT : int
{
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8,
    FMOD_SOUND_FORMAT_PCM16,
    FMOD_SOUND_FORMAT_PCM24,
    FMOD_SOUND_FORMAT_PCM32,
    FMOD_SOUND_FORMAT_PCMFLOAT,
};

// The numbers have gaps, so a table by type needs a search or a switch rather than a plain index.
enum FMOD_SOUND_TYPE : int
{
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_AIFF = 1,
    FMOD_SOUND_TYPE_FLAC = 6,
    // A sound bank: the kit reads none and answers FMOD_ERR_FORMAT.
    FMOD_SOUND_TYPE_FSB = 8,
    FMOD_SOUND_TYPE_IT = 10,
    FMOD_SOUND_TYPE_MOD = 11,
    FMOD_SOUND_TYPE_MPEG = 12,
    FMOD_SOUND_TYPE_OGGVORBIS = 14,
    FMOD_SOUND_TYPE_RAW = 17,
    FMOD_SOUND_TYPE_S3M = 18,
    FMOD_SOUND_TYPE_WAV = 20,
    FMOD_SOUND_TYPE_XM = 23,
};

// Where a sound's opening stands; non-blocking opens pass through LOADING.
enum FMOD_OPENSTATE : int
{
    // Zero, so zero-initialised memory reads as ready; a sound still being opened has to be marked
    // explicitly.
    FMOD_OPENSTATE_READY = 0,
    FMOD_OPENSTATE_LOADING,
    FMOD_OPENSTATE_ERROR,
    FMOD_OPENSTATE_CONNECTING,
    FMOD_OPENSTATE_BUFFERING,
    FMOD_OPENSTATE_SEEKING,
    FMOD_OPENSTATE_PLAYING,
    FMOD_OPENSTATE_SETPOSITION,
};

// The channel index playSound takes: any free channel.
enum FMOD_CHANNELINDEX : int
{
    // Negative, so it cannot be taken for a channel number counted from 0.
    FMOD_CHANNEL_FREE = -1,
    FMOD_CHANNEL_REUSE = -2,
};

enum FMOD_DELAYTYPE : int
{
    FMOD_DELAYTYPE_END_MS = 0,
    FMOD_DELAYTYPE_DSPCLOCK_START,
    FMOD_DELAYTYPE_DSPCLOCK_END,
    FMOD_DELAYTYPE_DSPCLOCK_PAUSE,
    // One past the last delay type, for bounds and array sizes; it is no delay type itself.
    FMOD_DELAYTYPE_MAX,
};

enum FMOD_CHANNEL_CALLBACKTYPE : int
{
    FMOD_CHANNEL_CALLBACKTYPE_END = 0,
    FMOD_CHANNEL_CALLBACKTYPE_VIRTUALVOICE,
    FMOD_CHANNEL_CALLBACKTYPE_SYNCPOINT,
    FMOD_CHANNEL_CALLBACKTYPE_OCCLUSION,
};

using FMOD_CHANNEL_CALLBACK = FMOD_RESULT (*)(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type,
                                              void* commanddata1, void* commanddata2);

struct FMOD_REVERB_CHANNELPROPERTIES
{
    int Direct;
    int Room;
    unsigned int Flags;
    void* ConnectionPoint;
};

// A room's reverberation: levels in millibels, times in seconds, references
// in hertz, diffusion and density in percent.
struct FMOD_REVERB_PROPERTIES
{
    int Instance;
    int Environment;
    float EnvDiffusion;
    // A millibel is a hundredth of a decibel: -1000 is -10 dB, an amplitude factor of about 0.32.
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};

enum FMOD_DSP_RESAMPLER : int
{
    FMOD_DSP_RESAMPLER_NOINTERP = 0,
    FMOD_DSP_RESAMPLER_LINEAR,
};

enum FMOD_TIMEUNIT : unsigned int
{
    // One position has a different number in each unit: in 16-bit stereo at 48000 Hz, 10 ms is 480
    // PCM frames and 1920 PCM bytes. Pass the unit along with the number.
    FMOD_TIMEUNIT_MS = 0x1,
    FMOD_TIMEUNIT_PCM = 0x2,
    FMOD_TIMEUNIT_PCMBYTES = 0x4,
    FMOD_TIMEUNIT_RAWBYTES = 0x8,
};

enum FMOD_SYSTEM_CALLBACKTYPE : int
{
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
    FMOD_SYSTEM_CALLBACKTYPE_MEMORYALLOCATIONFAILED,
};

// Numbers with gaps; AudioKitBuiltInEffect searches its table for them and returns false for the
// unknown and mixer types, which have no entry there.
enum FMOD_DSP_TYPE : int
{
    FMOD_DSP_TYPE_UNKNOWN = 0,
    FMOD_DSP_TYPE_MIXER = 1,
    FMOD_DSP_TYPE_LOWPASS = 3,
    FMOD_DSP_TYPE_HIGHPASS = 5,
    FMOD_DSP_TYPE_ECHO = 6,
    FMOD_DSP_TYPE_DISTORTION = 8,
    FMOD_DSP_TYPE_CHORUS = 12,
    FMOD_DSP_TYPE_SFXREVERB = 17,
    FMOD_DSP_TYPE_FORCEINT = 65536,
};

struct FMOD_VECTOR
{
    float x, y, z;
};

using FMOD_SYSTEM_CALLBACK = FMOD_RESULT (*)(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1,
                                             void* data2);
using FMOD_3D_ROLLOFFCALLBACK = float (*)(void* channel, float distance);
using FMOD_MEMORY_ALLOCCALLBACK = void* (*)(unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
using FMOD_MEMORY_REALLOCCALLBACK = void* (*)(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type,
                                              const char* source);
using FMOD_MEMORY_FREECALLBACK = void (*)(void* pointer, FMOD_MEMORY_TYPE type, const char* source);
using FMOD_FILE_OPENCALLBACK = FMOD_RESULT (*)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                               void** userdata);
using FMOD_FILE_CLOSECALLBACK = FMOD_RESULT (*)(void* handle, void* userdata);
using FMOD_FILE_READCALLBACK = FMOD_RESULT (*)(void* handle, void* buffer, unsigned int sizebytes,
                                               unsigned int* bytesread, void* userdata);
using FMOD_FILE_SEEKCALLBACK = FMOD_RESULT (*)(void* handle, unsigned int pos, void* userdata);
using FMOD_SOUND_PCMREADCALLBACK = FMOD_RESULT (*)(FMOD::Sound* sound, void* data, unsigned int datalen);
using FMOD_SOUND_PCMSETPOSCALLBACK = FMOD_RESULT (*)(FMOD::Sound* sound, int subsound, unsigned int position,
                                                     FMOD_TIMEUNIT postype);
// Every block the kit mixed, after the master group: frames × channels
// interleaved floats at the mixing rate. Called on the mixer thread.
using FMOD_CAPTURE_CALLBACK = void (*)(const float* samples, unsigned int frames, int channels, int rate,
                                       void* userdata);

// What the kit hands every DSP callback.
struct FMOD_DSP_STATE
{
    FMOD::DSP* instance;
    // The unit's own object. For the built-in effects the create callback stores it here, the
    // other callbacks take it back, and release deletes it and sets null.
    void* plugindata;
    unsigned short speakermask;
};

using FMOD_DSP_CREATECALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state);
using FMOD_DSP_RELEASECALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state);
using FMOD_DSP_RESETCALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state);
using FMOD_DSP_READCALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                              unsigned int length, int inchannels, int outchannels);
using FMOD_DSP_SETPOSITIONCALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state, unsigned int position);
using FMOD_DSP_SETPARAMCALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state, int index, float value);
using FMOD_DSP_GETPARAMCALLBACK = FMOD_RESULT (*)(FMOD_DSP_STATE* state, int index, float* value, char* valuestr);

struct FMOD_DSP_PARAMETERDESC
{
    // The bounds are inclusive. The built-in units accept both ends and refuse a value outside
    // them instead of clamping it.
    float min;
    float max;
    float defaultval;
    // Room for 15 characters and the terminating zero; the longest built-in name, Decay HF Ratio,
    // takes 14.
    char name[16];
    char label[16];
    const char* description;
};

struct FMOD_DSP_DESCRIPTION
{
    char name[32];
    unsigned int version;
    int channels;
    FMOD_DSP_CREATECALLBACK create;
    FMOD_DSP_RELEASECALLBACK release;
    FMOD_DSP_RESETCALLBACK reset;
    FMOD_DSP_READCALLBACK read;
    FMOD_DSP_SETPOSITIONCALLBACK setposition;
    int numparameters;
    // Points at numparameters entries. A copy of the description copies only the pointer, so the
    // table must live as long as any unit made from it.
    FMOD_DSP_PARAMETERDESC* paramdesc;
    FMOD_DSP_SETPARAMCALLBACK setparameter;
    FMOD_DSP_GETPARAMCALLBACK getparameter;
    // The created unit's user data.
    void* userdata;
};

// The phone output's session settings for init. The outputs here have no
// audio sessions: init accepts them and they change nothing.
struct FMOD_IPHONE_EXTRADRIVERDATA
{
    int sessionCategory;
    bool forceSpeakerOutput;
    bool forceMixWithOthers;
};

// The extended information of createSound; cbsize is its size, 216.
struct FMOD_CREATESOUNDEXINFO
{
    int cbsize;
    unsigned int length;
    unsigned int fileoffset;
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    unsigned int decodebuffersize;
    int initialsubsound;
    int numsubsounds;
    int inclusionlistnum;
    int* inclusionlist;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    void* nonblockcallback;
    const char* dlsname;
    const char* encryptionkey;
    int maxpolyphony;
    // Takes the four bytes that 64-bit alignment would otherwise pad before the next pointer;
    // reserved1 does the same further down.
    int reserved0;
    void* userdata;
    FMOD_SOUND_TYPE suggestedsoundtype;
    int reserved1;
    FMOD_FILE_OPENCALLBACK useropen;
    FMOD_FILE_CLOSECALLBACK userclose;
    FMOD_FILE_READCALLBACK userread;
    FMOD_FILE_SEEKCALLBACK userseek;
    void* reserved[9];
};
// Holds with 8-byte pointers: 40 bytes for the ten leading fields, 72 from inclusionlist to
// reserved1, 32 for the file callbacks and 72 for reserved. A new field has to take its space from
// reserved.
static_assert(sizeof(FMOD_CREATESOUNDEXINFO) == 216);
