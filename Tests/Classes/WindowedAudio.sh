#!/usr/bin/env bash
# Runs pellmora in an SDL window (under a virtual X server started by the
# caller) for a few frames with SDL's disk audio driver writing the device's
# samples to a file, beside the kit's own capture of the mix.
# Usage: WindowedAudio.sh <pellmora> <bundle folder> <device file> <capture file>
set -u
export SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_FORCE_EGL=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$3
exec timeout 100 "$1" -window -frames 30 -bundle "$2" -capture-wav "$4"
