#include "platform/audio/decoder.h"

#include <sndfile.h>
#include <soxr.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/qt_support.h"

namespace platform::audio {

namespace {

// The bytes that the decoding library reads: it never opens a path itself.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual sf_count_t length() = 0;
  // The new position, or -1 for a position outside the bytes.
  virtual sf_count_t seek(sf_count_t offset, int whence) = 0;
  virtual sf_count_t read(void* into, sf_count_t count) = 0;
  virtual sf_count_t tell() = 0;
};

sf_count_t sourceLength(void* source) {
  return static_cast<ByteSource*>(source)->length();
}
sf_count_t sourceSeek(sf_count_t offset, int whence, void* source) {
  return static_cast<ByteSource*>(source)->seek(offset, whence);
}
sf_count_t sourceRead(void* into, sf_count_t count, void* source) {
  return static_cast<ByteSource*>(source)->read(into, std::max<sf_count_t>(count, 0));
}
sf_count_t sourceWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t sourceTell(void* source) {
  return static_cast<ByteSource*>(source)->tell();
}

// Where a seek lands, within [0, size]; -1 outside.
sf_count_t seekTarget(sf_count_t offset, int whence, sf_count_t position, sf_count_t size) {
  sf_count_t base = 0;
  if (whence == SEEK_CUR)
    base = position;
  else if (whence == SEEK_END)
    base = size;
  if (offset < -base || offset > size - base) return -1;
  return base + offset;
}

class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  sf_count_t length() override { return sf_count_t(bytes_.size()); }
  sf_count_t seek(sf_count_t offset, int whence) override {
    const sf_count_t target = seekTarget(offset, whence, position_, length());
    if (target >= 0) position_ = target;
    return target;
  }
  sf_count_t read(void* into, sf_count_t count) override {
    const sf_count_t n = std::clamp<sf_count_t>(length() - position_, 0, count);
    std::memcpy(into, bytes_.data() + position_, std::size_t(n));
    position_ += n;
    return n;
  }
  sf_count_t tell() override { return position_; }

 private:
  std::string bytes_;
  sf_count_t position_ = 0;
};

// A file read as the decoding library asks for its bytes. Its length is taken once, at the opening:
// a file that grows meanwhile is read as far as it was then.
class FileBytes : public ByteSource {
 public:
  explicit FileBytes(const QString& path) : file_(path) {}
  bool open() {
    if (!file_.open(QIODevice::ReadOnly)) return false;
    size_ = file_.size();
    return true;
  }
  sf_count_t length() override { return size_; }
  sf_count_t seek(sf_count_t offset, int whence) override {
    const sf_count_t target = seekTarget(offset, whence, file_.pos(), size_);
    if (target < 0 || !file_.seek(target)) return -1;
    return target;
  }
  sf_count_t read(void* into, sf_count_t count) override {
    const qint64 got = file_.read(static_cast<char*>(into), std::min<sf_count_t>(count, size_ - file_.pos()));
    return std::max<qint64>(got, 0);
  }
  sf_count_t tell() override { return file_.pos(); }

 private:
  QFile file_;
  sf_count_t size_ = 0;
};

struct DeleteResampler {
  void operator()(soxr_t resampler) const { soxr_delete(resampler); }
};

// Converts a stream of frames to another rate as they come, with the resampling library's high quality:
// a linear-phase filter that keeps the lower rate's band to 91 % of its top and leaves images and aliases
// more than 100 dB under the sound. The same rate passes frames unchanged.
class RateConverter {
 public:
  RateConverter(int from, int to, int channels)
      : ratio_(double(to) / from), channels_(std::size_t(channels)) {
    if (from != to)
      resampler_.reset(soxr_create(from, to, unsigned(channels), nullptr, nullptr, nullptr, nullptr));
  }
  // False when the library would not convert between these rates.
  bool usable() const { return ratio_ == 1.0 || resampler_; }

  // Takes frames; appends every output frame that they complete.
  void add(const float* frames, std::size_t count, std::vector<float>& out) {
    if (resampler_)
      process(frames, count, out);
    else
      out.insert(out.end(), frames, frames + count * channels_);
  }
  // The source has ended: the last output frames are made.
  void finish(std::vector<float>& out) {
    if (resampler_) process(nullptr, 0, out);
  }
  // Back to the state before the first frame: nothing of the sound before is carried into the next.
  void reset() {
    if (resampler_) soxr_clear(resampler_.get());
  }

 private:
  // Feeds the frames (none: the end of the sound) and appends all the output that is ready.
  void process(const float* frames, std::size_t count, std::vector<float>& out) {
    std::size_t fed = 0;
    for (;;) {
      const std::size_t room = std::size_t(double(count - fed) * ratio_) + 256;
      const std::size_t first = out.size();
      out.resize(first + room * channels_);
      std::size_t used = 0, made = 0;
      const soxr_error_t failed = soxr_process(resampler_.get(), frames ? frames + fed * channels_ : nullptr,
                                               count - fed, &used, out.data() + first, room, &made);
      out.resize(first + made * channels_);
      fed += used;
      if (failed || (used == 0 && made == 0) || (fed == count && made < room)) break;
    }
  }

  double ratio_;
  std::size_t channels_;
  std::unique_ptr<soxr, DeleteResampler> resampler_;
};

struct CloseSoundFile {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

// The most source frames read at once.
constexpr sf_count_t kBlock = 4096;

}  // namespace

struct SoundDecoder::Impl {
  std::unique_ptr<ByteSource> source;
  SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseSoundFile> file;
  int rate = 0;
  int channels = 0;
  std::unique_ptr<RateConverter> converter;
  std::vector<float> block;
  std::vector<float> mixed;
  bool ended = false;

  bool open(int outRate, int outChannels) {
    if (outRate < 8000 || outRate > 192000 || outChannels < 1 || outChannels > 2) return false;
    file.reset(sf_open_virtual(&io, SFM_READ, &info, source.get()));
    if (!file || info.channels < 1 || info.channels > 64 || info.samplerate < 1000 ||
        info.samplerate > 768000)
      return false;
    // Samples of a floating-point file beyond full scale are clipped, not scaled.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    rate = outRate;
    channels = outChannels;
    converter = std::make_unique<RateConverter>(info.samplerate, rate, channels);
    if (!converter->usable()) return false;
    block.resize(std::size_t(kBlock * info.channels));
    mixed.resize(std::size_t(kBlock * channels));
    return true;
  }
};

SoundDecoder::SoundDecoder(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SoundDecoder::~SoundDecoder() = default;

std::unique_ptr<SoundDecoder> SoundDecoder::openFile(const std::string& path, int rate, int channels) {
  if (path.empty()) return nullptr;
  const QString name = qs(resolvePath(path));
  if (!QFileInfo(name).isFile()) return nullptr;
  auto bytes = std::make_unique<FileBytes>(name);
  if (!bytes->open()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->source = std::move(bytes);
  if (!impl->open(rate, channels)) return nullptr;
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(impl)));
}

std::unique_ptr<SoundDecoder> SoundDecoder::openBytes(std::string bytes, int rate, int channels) {
  if (bytes.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->source = std::make_unique<MemoryBytes>(std::move(bytes));
  if (!impl->open(rate, channels)) return nullptr;
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(impl)));
}

std::size_t SoundDecoder::read(std::vector<float>& out, std::size_t frames) {
  Impl& m = *d;
  const std::size_t first = out.size();
  const auto made = [&] { return (out.size() - first) / std::size_t(m.channels); };
  while (!m.ended && made() < frames) {
    // Enough source frames for what is still wanted, and a few for the conversion.
    const double wanted = double(frames - made()) * m.info.samplerate / m.rate + 4;
    const sf_count_t count = std::clamp<sf_count_t>(sf_count_t(wanted), 64, kBlock);
    const sf_count_t got = sf_readf_float(m.file.get(), m.block.data(), count);
    if (got <= 0) {
      m.ended = true;
      m.converter->finish(out);
      break;
    }
    for (sf_count_t f = 0; f < got; ++f) {
      const float* in = &m.block[std::size_t(f * m.info.channels)];
      const float left = in[0], right = m.info.channels > 1 ? in[1] : in[0];
      if (m.channels == 1) {
        m.mixed[std::size_t(f)] = 0.5f * (left + right);
      } else {
        m.mixed[std::size_t(f * 2)] = left;
        m.mixed[std::size_t(f * 2 + 1)] = right;
      }
    }
    m.converter->add(m.mixed.data(), std::size_t(got), out);
  }
  for (auto s = out.begin() + std::ptrdiff_t(first); s != out.end(); ++s)
    *s = std::isfinite(*s) ? std::clamp(*s, -1.0f, 1.0f) : 0.0f;
  return made();
}

bool SoundDecoder::rewind() {
  if (sf_seek(d->file.get(), 0, SEEK_SET) != 0) return false;
  d->converter->reset();
  d->ended = false;
  return true;
}

std::size_t SoundDecoder::declaredFrames() const {
  const double frames = double(std::max<sf_count_t>(d->info.frames, 0)) * d->rate / d->info.samplerate;
  return std::size_t(std::min(frames, 1e12));
}

bool SoundDecoder::ended() const {
  return d->ended;
}

std::optional<std::vector<float>> decodeSoundFile(const std::string& path, int rate, int channels,
                                                  const std::function<bool()>& abandoned) {
  std::optional<std::string> bytes = readFileBytes(path, kLargestSoundFile);
  if (!bytes) return std::nullopt;
  const std::size_t size = bytes->size();
  const std::unique_ptr<SoundDecoder> decoder = SoundDecoder::openBytes(std::move(*bytes), rate, channels);
  if (!decoder) return std::nullopt;

  const std::size_t longest = std::size_t(kLongestSoundSeconds) * std::size_t(rate);
  std::vector<float> out;
  // Room for the sound as the file declares it, within what its bytes and the length limit allow.
  out.reserve((std::min({decoder->declaredFrames(), longest, size}) + 4) * std::size_t(channels));
  while (out.size() < longest * std::size_t(channels)) {
    if (abandoned && abandoned()) return std::nullopt;
    if (decoder->read(out, std::min<std::size_t>(kBlock, longest - out.size() / std::size_t(channels))) == 0)
      break;
  }
  out.resize(std::min(out.size(), longest * std::size_t(channels)));
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace platform::audio
