// An output stream of the program's own on the system's default sound device. Made, used and closed
// in one thread of the audio engine, never the window's: it is fed from there as the device takes
// sound, a little at a time.
//
// On Linux the streams stand on the engine's own connection to the sound server (server_connection.h),
// which is made again by itself when the server goes away and comes back; elsewhere on Qt's audio
// output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::audio {

// What the streams of the process stand on (the connection to the sound server), made at the first
// call and kept while anyone holds it: the engine holds it from its start, so that its first sound
// need not wait for it.
class SoundOutput;
std::shared_ptr<SoundOutput> holdSoundOutput();

class OutputStream {
 public:
  // The stream asks the device for a latency of `bufferMs`, and holds that much sound ahead of it. With
  // `aheadMs`, it takes sound up to that far ahead of the device instead, while the device keeps the
  // latency asked for: a sound on a silent stream is still heard at once, and the thread that feeds
  // the stream may wait that long for a processor without leaving it dry.
  explicit OutputStream(int bufferMs, int aheadMs = 0);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // The stream's format: the default device's rate and at most two channels, taken at the first call
  // that finds them and kept. False while the system tells none; asked again at each call until it
  // does.
  bool prepare();
  int rate() const;
  int channels() const;

  // Opens the stream unless it is open and usable: at the first sound, and after the stream failed
  // (the device or the sound server went away), then on the device that is the default by then. False
  // while there is nothing to open it on.
  bool open();
  // Started, and without an error.
  bool usable() const;
  // The frames the stream takes now.
  std::size_t room() const;
  // Writes interleaved frames in the stream's format, each sample scaled by `gain`; returns the frames
  // taken.
  std::size_t write(const float* samples, std::size_t frames, float gain = 1.0f);
  // Writes frames of silence; returns the frames taken.
  std::size_t writeSilence(std::size_t frames);
  // How much sound has been written since the stream started or was flushed, and how much of it the
  // device has played, in microseconds.
  std::int64_t writtenUs() const;
  std::int64_t playedUs() const;
  // The sound the stream holds is dropped at once, without waiting for the device or the sound server:
  // the device plays out what it has taken, then what is written next. How much has been written and
  // played goes on from what the device has played.
  void cut();
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace platform::audio
