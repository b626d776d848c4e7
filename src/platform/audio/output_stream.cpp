#include "platform/audio/output_stream.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::audio {

namespace {

// The device's own rate and at most two channels, in floating point where the device takes it.
QAudioFormat streamFormat(const QAudioDevice& device) {
  const QAudioFormat preferred = device.preferredFormat();
  const int rate = preferred.sampleRate();
  QAudioFormat format;
  format.setSampleRate(rate >= 8000 && rate <= 192000 ? rate : 48000);
  format.setChannelCount(preferred.channelCount() == 1 ? 1 : 2);
  format.setSampleFormat(QAudioFormat::Float);
  if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

// Samples in the stream's sample format; reused from write to write.
class Scratch {
 public:
  const char* convert(const float* samples, std::size_t count, float gain, bool floating) {
    if (floating) {
      floats_.resize(count);
      for (std::size_t i = 0; i < count; ++i) floats_[i] = samples[i] * gain;
      return reinterpret_cast<const char*>(floats_.data());
    }
    ints_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      ints_[i] = std::int16_t(std::lround(std::clamp(samples[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return reinterpret_cast<const char*>(ints_.data());
  }

 private:
  std::vector<float> floats_;
  std::vector<std::int16_t> ints_;
};

thread_local Scratch scratch;

}  // namespace

OutputStream::OutputStream(int bufferMs) : bufferMs_(bufferMs) {}

OutputStream::~OutputStream() {
  close();
}

bool OutputStream::prepare() {
  if (format_.isValid()) return true;
  device_ = QMediaDevices::defaultAudioOutput();
  if (device_.isNull()) return false;
  format_ = streamFormat(device_);
  return true;
}

bool OutputStream::usable() const {
  if (!sink_ || !io_ || sink_->error() != QAudio::NoError) return false;
  const QAudio::State state = sink_->state();
  return state == QAudio::ActiveState || state == QAudio::IdleState;
}

bool OutputStream::open() {
  if (usable()) return true;
  if (!prepare()) return false;
  const bool failed = sink_ != nullptr;
  close();
  if (failed) {
    // The device this stream played on may be gone: the one that is the default now, in the same format.
    const QAudioDevice now = QMediaDevices::defaultAudioOutput();
    if (now.isNull()) return false;
    device_ = now;
  }
  sink_ = std::make_unique<QAudioSink>(device_, format_);
  sink_->setBufferSize(format_.bytesForDuration(qint64(bufferMs_) * 1000));
  io_ = sink_->start();
  bytesWritten_ = 0;
  return usable();
}

std::size_t OutputStream::room() const {
  if (!usable()) return 0;
  return std::size_t(std::max<qsizetype>(sink_->bytesFree(), 0) / format_.bytesPerFrame());
}

std::size_t OutputStream::write(const float* samples, std::size_t frames, float gain) {
  frames = std::min(frames, room());
  if (frames == 0) return 0;
  const std::size_t count = frames * std::size_t(format_.channelCount());
  const char* bytes = scratch.convert(samples, count, gain, format_.sampleFormat() == QAudioFormat::Float);
  const qint64 size = qint64(frames) * format_.bytesPerFrame();
  const qint64 taken = std::max<qint64>(io_->write(bytes, size), 0) / format_.bytesPerFrame();
  bytesWritten_ += taken * format_.bytesPerFrame();
  return std::size_t(taken);
}

std::size_t OutputStream::writeSilence(std::size_t frames) {
  static const std::vector<float> quiet(4096);
  std::size_t taken = 0;
  const std::size_t perPiece = quiet.size() / std::size_t(std::max(format_.channelCount(), 1));
  while (taken < frames) {
    const std::size_t n = write(quiet.data(), std::min(perPiece, frames - taken));
    if (n == 0) break;
    taken += n;
  }
  return taken;
}

qint64 OutputStream::writtenUs() const {
  return format_.durationForBytes(bytesWritten_);
}

qint64 OutputStream::playedUs() const {
  return usable() ? sink_->processedUSecs() : 0;
}

void OutputStream::flush() {
  if (!usable()) return;
  sink_->reset();
  io_ = sink_->start();
  bytesWritten_ = 0;
}

void OutputStream::close() {
  io_ = nullptr;
  if (!sink_) return;
  sink_->stop();
  sink_.reset();
}

}  // namespace platform::audio
