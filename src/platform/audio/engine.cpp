#include "platform/audio/engine.h"

#include "platform/audio/music.h"

namespace platform::audio {

Engine::Engine() : output_(holdSoundOutput()), music_(std::make_shared<MusicThread>()) {}

Engine::~Engine() = default;

std::unique_ptr<MediaBackend> Engine::createMediaBackend() {
  return createMusicPlayer(music_);
}

}  // namespace platform::audio
