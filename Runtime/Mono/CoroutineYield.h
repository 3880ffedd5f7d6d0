// What a coroutine yielded decides when it runs again: the next frame, a
// number of seconds, the next fixed step, the end of the frame, the end of
// another coroutine, an asynchronous operation or a download.
#pragma once

class Coroutine;

// Reads the enumerator's Current and queues the record's next step; the
// step's reference is taken here. An exception in Current ends the record.
void HandleCoroutineCurrent(Coroutine& coroutine);
