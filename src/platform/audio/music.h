// The media player's engine on the real desktop. A track is decoded in pieces as it plays (decoder.h),
// in the music's thread, into an output stream of the player's own; a web address is downloaded and
// decoded in a thread of its own (web_sound.h). So the window's thread never waits for a file, a
// decoder, the network or a device.
//
// The end of a track is reported as soon as its last frames are in the stream, while the device still
// plays them: a window that answers with play has the next pass written right behind them, so that a
// loop has no hole whatever the device's latency. A window that does not answer hears the track to its
// end.
#pragma once

#include <memory>

#include "platform/desktop.h"

namespace platform::audio {

class AudioThread;

// The thread that the music of every window plays in: started at the first track.
class MusicThread {
 public:
  MusicThread();
  ~MusicThread();
  AudioThread& get();

 private:
  std::unique_ptr<AudioThread> thread_;
};

std::unique_ptr<MediaBackend> createMusicPlayer(std::shared_ptr<MusicThread> thread);

// The gain of a player's volume (0-100): a logarithmic scale, on which 50 is a sixth of full loudness
// and 90 half of it, as players of the kind set it.
float musicGain(int volume);

}  // namespace platform::audio
