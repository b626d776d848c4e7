// An output stream of the program's own on the system's default sound device. Made, used and closed
// in one thread of the audio engine, never the window's: it is fed from there as the device takes
// sound, a little at a time.
#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <cstddef>
#include <memory>

class QAudioSink;
class QIODevice;

namespace platform::audio {

class OutputStream {
 public:
  // The stream holds at most this much sound ahead of the device.
  explicit OutputStream(int bufferMs);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // The stream's format: the default device's rate and at most two channels, taken at the first call
  // that finds a device. False on a machine without a sound device; asked again at each call until
  // there is one.
  bool prepare();
  int rate() const { return format_.sampleRate(); }
  int channels() const { return format_.channelCount(); }

  // Opens the stream unless it is open and usable: at the first sound, and after the stream failed
  // (the device or the sound server went away), then on the device that is the default by then.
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
  qint64 writtenUs() const;
  qint64 playedUs() const;
  // The sound the stream holds is dropped: what is written next is heard at once.
  void flush();
  void close();

 private:
  int bufferMs_;
  QAudioDevice device_;
  QAudioFormat format_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;  // the sink's
  qint64 bytesWritten_ = 0;  // since the stream started
};

}  // namespace platform::audio
