// The media player's engine on the real desktop. A track that the decoding library reads (MP3, WAV,
// FLAC, Ogg Vorbis, Opus …) is decoded in pieces as it plays, in the music's thread, into an output
// stream of the player's own; so the window's thread never waits for a file, a decoder or a device.
// Other files (AAC, WMA …) and web addresses are played by Qt's media player, made for the window at
// the first such source.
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

// Qt's media player, for the sources that the engine does not decode.
std::unique_ptr<MediaBackend> createQtMediaPlayer();

}  // namespace platform::audio
