// The real desktop's audio: the system sound (system_sound.h) and the music of every window's media
// player (music.h), from files and from web addresses (web_sound.h), decoded by one decoder (decoder.h)
// into output streams of the program's own (output_stream.h), each in a thread of the engine
// (audio_thread.h). The streams stand on the engine's connection to the sound server, which it holds
// from its start.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/output_stream.h"
#include "platform/audio/system_sound.h"
#include "platform/desktop.h"

namespace platform::audio {

class MusicThread;

class Engine {
 public:
  Engine();
  // The sound's and the music's threads close their streams and end, and the downloads of web addresses
  // with them; then the connection goes.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void playSound(const std::string& path) { sound_.play(path); }
  // A window's media player. It makes no thread, stream or player until it is given a track.
  std::unique_ptr<MediaBackend> createMediaBackend();

 private:
  std::shared_ptr<SoundOutput> output_;
  SystemSound sound_;
  std::shared_ptr<MusicThread> music_;
};

}  // namespace platform::audio
