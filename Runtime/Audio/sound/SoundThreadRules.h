// The two rules every sound-manager operation keeps: it runs on the main
// thread only, and none of its loops may spin for more than 15 seconds.
#pragma once

// On another thread: logs "Function %s may only be called from main
// thread!" with the operation's signature and answers false (a debug build
// also asserts), so the caller returns without effect.
bool SoundCheckMainThread(const char* signature);

// A loop's guard: after 15 seconds it prints "Stuck in loop at %s line %d"
// and ends the process with status 1.
class SoundLoopWatchdog
{
public:
    SoundLoopWatchdog(const char* file, int line);
    void Check() const;

private:
    const char* m_File;
    int m_Line;
    double m_Start;
};

#define SOUND_MAIN_THREAD_OR_RETURN(result)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!SoundCheckMainThread(__PRETTY_FUNCTION__))                                                                \
            return result;                                                                                             \
    } while (false)
