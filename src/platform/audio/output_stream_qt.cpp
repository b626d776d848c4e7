// The output stream where there is no PulseAudio: Qt's audio output on the default device.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/output_stream.h"

namespace platform::audio {

class SoundOutput {};

std::shared_ptr<SoundOutput> holdSoundOutput() {
  return std::make_shared<SoundOutput>();
}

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

}  // namespace

struct OutputStream::Impl {
  // Samples in the stream's sample format, scaled by `gain`.
  const char* convert(const float* samples, std::size_t count, float gain) {
    if (format.sampleFormat() == QAudioFormat::Float) {
      floats.resize(count);
      for (std::size_t i = 0; i < count; ++i) floats[i] = samples[i] * gain;
      return reinterpret_cast<const char*>(floats.data());
    }
    ints.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      ints[i] = std::int16_t(std::lround(std::clamp(samples[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return reinterpret_cast<const char*>(ints.data());
  }

  int bufferMs;
  QAudioDevice device;
  QAudioFormat format;
  std::unique_ptr<QAudioSink> sink;
  QIODevice* io = nullptr;  // the sink's
  qint64 bytesWritten = 0;  // since the stream started
  std::vector<float> floats;
  std::vector<std::int16_t> ints;
};

// Qt's output takes no more than its buffer: a stream that is to hold sound far ahead has a buffer that
// long.
OutputStream::OutputStream(int bufferMs, int aheadMs) : d(std::make_unique<Impl>()) {
  d->bufferMs = std::max(bufferMs, aheadMs);
}

OutputStream::~OutputStream() {
  close();
}

bool OutputStream::prepare() {
  if (d->format.isValid()) return true;
  d->device = QMediaDevices::defaultAudioOutput();
  if (d->device.isNull()) return false;
  d->format = streamFormat(d->device);
  return true;
}

int OutputStream::rate() const {
  return d->format.sampleRate();
}

int OutputStream::channels() const {
  return d->format.channelCount();
}

bool OutputStream::usable() const {
  if (!d->sink || !d->io || d->sink->error() != QAudio::NoError) return false;
  const QAudio::State state = d->sink->state();
  return state == QAudio::ActiveState || state == QAudio::IdleState;
}

bool OutputStream::open() {
  if (usable()) return true;
  if (!prepare()) return false;
  const bool failed = d->sink != nullptr;
  close();
  if (failed) {
    // The device this stream played on may be gone: the one that is the default now, in the same format.
    const QAudioDevice now = QMediaDevices::defaultAudioOutput();
    if (now.isNull()) return false;
    d->device = now;
  }
  d->sink = std::make_unique<QAudioSink>(d->device, d->format);
  d->sink->setBufferSize(d->format.bytesForDuration(qint64(d->bufferMs) * 1000));
  d->io = d->sink->start();
  d->bytesWritten = 0;
  return usable();
}

std::size_t OutputStream::room() const {
  if (!usable()) return 0;
  return std::size_t(std::max<qsizetype>(d->sink->bytesFree(), 0) / d->format.bytesPerFrame());
}

std::size_t OutputStream::write(const float* samples, std::size_t frames, float gain) {
  frames = std::min(frames, room());
  if (frames == 0) return 0;
  const char* bytes = d->convert(samples, frames * std::size_t(d->format.channelCount()), gain);
  const qint64 size = qint64(frames) * d->format.bytesPerFrame();
  const qint64 taken = std::max<qint64>(d->io->write(bytes, size), 0) / d->format.bytesPerFrame();
  d->bytesWritten += taken * d->format.bytesPerFrame();
  return std::size_t(taken);
}

std::int64_t OutputStream::writtenUs() const {
  return d->format.durationForBytes(d->bytesWritten);
}

std::int64_t OutputStream::playedUs() const {
  return usable() ? d->sink->processedUSecs() : 0;
}

void OutputStream::cut() {
  if (!usable()) return;
  d->sink->reset();
  d->io = d->sink->start();
  d->bytesWritten = 0;
}

void OutputStream::close() {
  d->io = nullptr;
  if (!d->sink) return;
  d->sink->stop();
  d->sink.reset();
}

}  // namespace platform::audio
