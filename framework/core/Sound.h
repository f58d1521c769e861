#pragma once
// Wave sounds held in memory, played through the desktop's sound server by
// its player program (paplay, pw-play or aplay, the first one found on the
// path). One sound plays at a time, as the system's player of sounds from
// memory does.

#include "framework/core/CoreLayer.h"
#include "framework/core/SysUtils.h"

// Starts playing the wave file's bytes in the background, stopping a sound
// that plays already. False when no player could be started (no sound
// server here); nothing else breaks then.
bool PlayWaveSound(const String& WaveBytes);
// Stops the sound playing from memory, so its bytes may be freed or
// replaced; harmless when none plays.
void StopWaveSound();
// True while a sound started here is still playing.
bool WaveSoundPlaying();
