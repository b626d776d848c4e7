// The system sound: one channel. A file is decoded whole (decoder.h) and played through one output
// stream, opened at the first sound and kept open for the rest of the run. A thread of its own decodes
// the files and keeps the stream fed, so that the window's thread never waits for a file and a busy
// window does not break the sound up. The last few sounds stay decoded while their files are unchanged.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace platform::audio {

class AudioThread;

class SystemSound {
 public:
  SystemSound();
  ~SystemSound();
  SystemSound(const SystemSound&) = delete;
  SystemSound& operator=(const SystemSound&) = delete;

  // Cuts the sound that plays, then plays the file. "" or a file that cannot be played plays nothing;
  // so does a machine without a sound device. Returns at once: the work is done in the sound's thread.
  void play(const std::string& path);

 private:
  class Worker;
  // The number of the last play asked for; a play that is no longer the last one is dropped.
  std::shared_ptr<std::atomic<unsigned>> latest_ = std::make_shared<std::atomic<unsigned>>(0);
  Worker* worker_ = nullptr;  // in the thread, made with it at the first sound
  std::unique_ptr<AudioThread> thread_;
};

}  // namespace platform::audio
