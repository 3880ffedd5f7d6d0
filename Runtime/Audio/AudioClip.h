// SampleClip and AudioClip: the sound asset. A clip records the format of a
// sound, how it is to be loaded and where its encoded bytes lie in a
// resource file of the data folder; from that it makes its kit sound through
// the sound manager and hands out channels of it. SampleClip holds all of
// the data; AudioClip is the class the data files store.
#pragma once

#include <cstdint>

#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/FileSystem/StreamedResource.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/NamedObject.h"

class AudioClip;
struct AudioClipLegacyData;
class WWW;

class SampleClip : public NamedObject
{
    DECLARE_OBJECT_CLASS(SampleClip, NamedObject, 271, false)
public:
    // m_LoadType.
    enum LoadType
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2,
    };

    SampleClip(MemLabelIdentifier label, ObjectCreationMode mode);
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The load state of the sound's instance; 0 with none or with audio disabled.
    virtual int GetLoadState() const;

    // The stored format is one the kit can be asked to play: a finite,
    // positive length, 1 to 192000 Hz and 1 to 8 channels.
    bool HasPlayableFormat() const;

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0.0f;
    int32_t m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;
    bool m_DynamicallyLoaded = false;
    // In the sound manager's list of clips loaded on demand.
    ListNode<AudioClip> m_ModifiedClipNode;
};

class AudioClip : public SampleClip
{
    DECLARE_OBJECT_CLASS(AudioClip, SampleClip, 83, false)
public:
    AudioClip(MemLabelIdentifier label, ObjectCreationMode mode);
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Loads the data of a clip that is not preloaded; false when it is
    // preloaded or already loaded.
    bool LoadAudioData();
    bool UnloadAudioData();
    // Empty with audio disabled or when the sound cannot play.
    SoundChannel CreateChannel(bool paused);
    bool ReloadSound();
    SoundHandle CreateSound();
    void LoadSoundFromResource();
    void ReleaseSound() { m_Sound.Release(); }
    // Leaves the list of clips loaded on demand and reads the clip again from its file.
    void ReloadFromDisk();

    // The kit mode and handle flags LoadSoundFromResource asks for; false
    // when the load type makes no sound.
    bool ChooseCreationMode(FMOD_MODE& mode, uint32_t& handleFlags) const;

    // ---- Sound from outside the data files (AudioClipExternal.cpp) ----
    // The record, made when missing.
    AudioClipLegacyData& GetOrCreateLegacyData();
    // Null for a clip of the data files.
    AudioClipLegacyData* GetLegacyData() const { return m_LegacyData; }
    // Attaches a download (its type by the URL's extension when audioType is
    // 0) and/or memory data and makes the sound again; false, logged, for a
    // download of a type that cannot play as asked.
    bool InitStream(WWW* download, void* memoryData, bool stream, bool compressed, int audioType);
    // Moves the first length queued bytes to destination; false, leaving
    // the queue alone, when fewer are queued.
    bool GetQueuedAudioData(void* destination, unsigned int length);
    // Bytes for the queue (a memory source's producer).
    void QueueAudioData(const void* bytes, size_t length);
    // A clip whose samples script code generates on request: length in
    // sample frames, made as a kit stream or a sample.
    void InitGenerated(int32_t lengthFrames, int32_t channels, int32_t frequency, bool stream);

    // The kit callbacks of such sounds.
    static FMOD_RESULT pcmread(FMOD::Sound* sound, void* data, unsigned int datalen);
    static FMOD_RESULT ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int datalen);
    static FMOD_RESULT ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subsound, unsigned int position,
                                                    FMOD_TIMEUNIT postype);
    // The audio module's clip from a download: null (and no clip left)
    // when the download cannot play as asked or, once complete, its data
    // cannot start a sound.
    static AudioClip* CreateFromWWW(WWW* download, bool stream, bool compressed, int audioType);

private:
    SoundHandle CreateExternalSound();
    void ReleaseLegacyData();

    bool m_ReportedBadFormat = false;
    AudioClipLegacyData* m_LegacyData = nullptr;
};
