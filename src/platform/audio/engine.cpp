#include "platform/audio/engine.h"

#include "platform/audio/music.h"
#include "platform/audio/web_sound.h"

namespace platform::audio {

namespace {

// A download still in a call of the system's when the program ends is not waited for longer.
constexpr int kLongestDownloadEndMs = 2000;

}  // namespace

Engine::Engine() : output_(holdSoundOutput()), music_(std::make_shared<MusicThread>()) {}

// The music's thread ends first, and the windows' downloads with it.
Engine::~Engine() {
  music_.reset();
  WebSound::endAll(kLongestDownloadEndMs);
}

std::unique_ptr<MediaBackend> Engine::createMediaBackend() {
  return createMusicPlayer(music_);
}

}  // namespace platform::audio
