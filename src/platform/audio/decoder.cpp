#include "platform/audio/decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}
#include <soxr.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/files.h"
#include "platform/qt_support.h"

namespace platform::audio {

namespace {

// The containers that are taken: those of sound, and those of films, whose sound plays. Lists of other
// files and addresses (playlists, concatenation scripts, streaming manifests), pictures, subtitles and
// the library's own devices and filters are not among them.
constexpr const char* kSoundFormats =
    "mp3,wav,w64,flac,ogg,mov,asf,matroska,aac,aiff,au,caf,avi,flv,mpeg,mpegts,ac3,eac3,dts,amr,amrnb,amrwb,"
    "wv,ape,tta,tak,mpc,mpc8,voc,xwma,dsf,truehd,mlp,gsm,sox,rm,nut,ircam,wsaud,shn,spdif,dtshd,loas,latm";

// The library reads this much of its bytes at a time.
constexpr int kReadAhead = 64 * 1024;

// Damaged stretches of a file are passed over; this many in a row without a sound between them end it.
constexpr int kMostFailuresInARow = 1000;

// The library's own messages are taken here: they name no file and come for every damaged frame and
// every retry, so they are not printed. Whoever plays a source says in one line of its own what could
// not be played.
void libraryMessage(void*, int, const char*, std::va_list) {}

void takeLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(libraryMessage); });
}

int readBytes(void* source, std::uint8_t* into, int count) {
  const std::int64_t got = static_cast<ByteSource*>(source)->read(into, count);
  if (got > 0) return int(got);
  return got == 0 ? AVERROR_EOF : AVERROR(EIO);
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
  auto* source = static_cast<ByteSource*>(opaque);
  whence &= ~AVSEEK_FORCE;
  const std::int64_t size = source->size();
  if (whence == AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
  std::int64_t base = 0;
  if (whence == SEEK_CUR)
    base = source->position();
  else if (whence == SEEK_END)
    base = size;
  else if (whence != SEEK_SET)
    return AVERROR(EINVAL);
  if (base < 0 || (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
    return AVERROR(EINVAL);
  const std::int64_t target = base + offset;
  if (target < 0 || !source->seek(target)) return AVERROR(EIO);
  return target;
}

int interrupted(void* source) {
  return static_cast<ByteSource*>(source)->abandoned() ? 1 : 0;
}

// Whatever a file names besides itself is never opened.
int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int64_t read(void* into, std::int64_t count) override {
    const std::int64_t n = std::clamp<std::int64_t>(size() - position_, 0, count);
    std::memcpy(into, bytes_.data() + position_, std::size_t(n));
    position_ += n;
    return n;
  }
  bool seek(std::int64_t position) override {
    if (position < 0 || position > size()) return false;
    position_ = position;
    return true;
  }
  std::int64_t position() const override { return position_; }
  std::int64_t size() const override { return std::int64_t(bytes_.size()); }

 private:
  std::string bytes_;
  std::int64_t position_ = 0;
};

// A file read as the library asks for its bytes. Its length is taken once, at the opening: a file that
// grows meanwhile is read as far as it was then.
class FileBytes : public ByteSource {
 public:
  explicit FileBytes(const QString& path) : file_(path) {}
  bool open() {
    if (!file_.open(QIODevice::ReadOnly)) return false;
    size_ = file_.size();
    return true;
  }
  std::int64_t read(void* into, std::int64_t count) override {
    const qint64 got =
        file_.read(static_cast<char*>(into), std::clamp<qint64>(size_ - file_.pos(), 0, count));
    return got < 0 ? -1 : got;
  }
  bool seek(std::int64_t position) override {
    return position >= 0 && position <= size_ && file_.seek(position);
  }
  std::int64_t position() const override { return file_.pos(); }
  std::int64_t size() const override { return size_; }

 private:
  QFile file_;
  std::int64_t size_ = 0;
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
      : from_(from), ratio_(double(to) / from), channels_(std::size_t(channels)) {
    if (from != to)
      resampler_.reset(soxr_create(from, to, unsigned(channels), nullptr, nullptr, nullptr, nullptr));
  }
  // False when the library would not convert between these rates.
  bool usable() const { return ratio_ == 1.0 || resampler_; }
  int from() const { return from_; }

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

  int from_;
  double ratio_;
  std::size_t channels_;
  std::unique_ptr<soxr, DeleteResampler> resampler_;
};

// One sample of a decoded frame as a float, by the frame's sample format.
template <typename T>
float sampleValue(const std::uint8_t* data, std::size_t index);
template <>
float sampleValue<std::uint8_t>(const std::uint8_t* data, std::size_t index) {
  return (float(data[index]) - 128.0f) / 128.0f;
}
template <>
float sampleValue<std::int16_t>(const std::uint8_t* data, std::size_t index) {
  return float(reinterpret_cast<const std::int16_t*>(data)[index]) / 32768.0f;
}
template <>
float sampleValue<std::int32_t>(const std::uint8_t* data, std::size_t index) {
  return float(double(reinterpret_cast<const std::int32_t*>(data)[index]) / 2147483648.0);
}
template <>
float sampleValue<std::int64_t>(const std::uint8_t* data, std::size_t index) {
  return float(double(reinterpret_cast<const std::int64_t*>(data)[index]) / 9223372036854775808.0);
}
template <>
float sampleValue<float>(const std::uint8_t* data, std::size_t index) {
  return reinterpret_cast<const float*>(data)[index];
}
template <>
float sampleValue<double>(const std::uint8_t* data, std::size_t index) {
  return float(reinterpret_cast<const double*>(data)[index]);
}

// The first two channels of a frame (the only one twice for a mono frame), interleaved into `into` for
// an output of `channels`: a mono output takes their mean.
template <typename T>
void takeChannels(const AVFrame& frame, bool planar, int channels, std::vector<float>& into) {
  const std::size_t n = std::size_t(frame.nb_samples);
  const int sourceChannels = frame.ch_layout.nb_channels;
  const int right = sourceChannels > 1 ? 1 : 0;
  const std::uint8_t* leftData = frame.extended_data[0];
  const std::uint8_t* rightData = planar ? frame.extended_data[right] : frame.extended_data[0];
  const std::size_t step = planar ? 1 : std::size_t(sourceChannels);
  const std::size_t rightOffset = planar ? 0 : std::size_t(right);
  into.resize(n * std::size_t(channels));
  for (std::size_t i = 0; i < n; ++i) {
    const float l = sampleValue<T>(leftData, i * step), r = sampleValue<T>(rightData, i * step + rightOffset);
    if (channels == 1) {
      into[i] = 0.5f * (l + r);
    } else {
      into[2 * i] = l;
      into[2 * i + 1] = r;
    }
  }
}

// False for a sample format that is not known.
bool takeFrame(const AVFrame& frame, int channels, std::vector<float>& into) {
  const auto format = AVSampleFormat(frame.format);
  const bool planar = av_sample_fmt_is_planar(format);
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      takeChannels<std::uint8_t>(frame, planar, channels, into);
      return true;
    case AV_SAMPLE_FMT_S16:
      takeChannels<std::int16_t>(frame, planar, channels, into);
      return true;
    case AV_SAMPLE_FMT_S32:
      takeChannels<std::int32_t>(frame, planar, channels, into);
      return true;
    case AV_SAMPLE_FMT_S64:
      takeChannels<std::int64_t>(frame, planar, channels, into);
      return true;
    case AV_SAMPLE_FMT_FLT:
      takeChannels<float>(frame, planar, channels, into);
      return true;
    case AV_SAMPLE_FMT_DBL:
      takeChannels<double>(frame, planar, channels, into);
      return true;
    default:
      into.clear();
      return false;
  }
}

// The most source frames read at once by decodeSoundFile.
constexpr std::size_t kBlock = 4096;

}  // namespace

struct SoundDecoder::Impl {
  std::unique_ptr<ByteSource> source;
  int rate = 0;      // of the output
  int channels = 0;  // of the output
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  std::unique_ptr<RateConverter> converter;
  std::vector<float> mixed;  // the last frame decoded, at its own rate, in the output's channels
  int mixedRate = 0;
  bool draining = false;
  bool ended = false;
  std::size_t declared = 0;

  ~Impl() { closeInput(); }

  void closeInput() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    converter.reset();
  }

  // Opens the bytes from their start: their container, its main sound and the sound's decoder. "" when
  // it worked, else why not.
  std::string openInput() {
    closeInput();
    draining = ended = false;
    if (!source->seek(0)) return "cannot be read";
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadAhead));
    if (buffer) io = avio_alloc_context(buffer, kReadAhead, 0, source.get(), readBytes, nullptr, seekBytes);
    if (!io) {
      av_free(buffer);
      return "out of memory";
    }
    io->seekable = source->seekable() ? AVIO_SEEKABLE_NORMAL : 0;
    format = avformat_alloc_context();
    if (!format) return "out of memory";
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = refuseToOpen;
    format->interrupt_callback = {interrupted, source.get()};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kSoundFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int opened = avformat_open_input(&format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return "not a sound file";  // the library has freed the container
    // The head of most files tells all the decoder needs; of the others (a bare stream, a transport
    // stream), the first packets are looked at.
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    const AVCodecParameters* told = stream >= 0 ? format->streams[stream]->codecpar : nullptr;
    if (!told || told->sample_rate <= 0 || told->ch_layout.nb_channels <= 0) {
      if (avformat_find_stream_info(format, nullptr) < 0 && source->abandoned()) return "abandoned";
      stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    }
    if (stream == AVERROR_DECODER_NOT_FOUND) return "holds a sound of a kind that is not decoded";
    if (stream < 0 || !decoder) return "holds no sound";
    for (unsigned i = 0; i < format->nb_streams; ++i)
      if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* sound = format->streams[stream];
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, sound->codecpar) < 0) return "out of memory";
    codec->thread_count = 1;
    codec->pkt_timebase = sound->time_base;
    if (avcodec_open2(codec, decoder, nullptr) < 0) return "not a sound file";
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!packet || !frame) return "out of memory";
    if (!makeConverter(codec->sample_rate)) return "not a sound file";

    double seconds = 0;
    if (sound->duration > 0 && sound->duration != AV_NOPTS_VALUE)
      seconds = double(sound->duration) * av_q2d(sound->time_base);
    else if (format->duration > 0)
      seconds = double(format->duration) / AV_TIME_BASE;
    declared = std::size_t(std::clamp(seconds * rate, 0.0, 1e12));
    return {};
  }

  bool makeConverter(int from) {
    if (from < 1000 || from > 768000) return false;
    converter = std::make_unique<RateConverter>(from, rate, channels);
    return converter->usable();
  }

  // Decodes the next frame of the sound into `mixed`; false at its end.
  bool nextFrame() {
    for (int failures = 0; failures < kMostFailuresInARow;) {
      if (source->abandoned()) return false;
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) {
        const bool known =
            frame->nb_samples > 0 && frame->ch_layout.nb_channels > 0 && takeFrame(*frame, channels, mixed);
        mixedRate = frame->sample_rate > 0 ? frame->sample_rate : codec->sample_rate;
        av_frame_unref(frame);
        if (known) return true;
        ++failures;
        continue;
      }
      if (received == AVERROR_EOF) return false;
      if (received != AVERROR(EAGAIN)) {
        ++failures;  // a damaged frame is passed over
        continue;
      }
      if (draining) return false;
      if (av_read_frame(format, packet) < 0) {
        avcodec_send_packet(codec, nullptr);  // the end of the bytes: what the decoder holds comes out
        draining = true;
        continue;
      }
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0) ++failures;
      av_packet_unref(packet);
    }
    return false;
  }
};

SoundDecoder::SoundDecoder(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SoundDecoder::~SoundDecoder() = default;

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::unique_ptr<ByteSource> bytes, int rate, int channels,
                                                 std::string* failure) {
  const auto fail = [&](std::string why) {
    if (failure) *failure = std::move(why);
    return nullptr;
  };
  if (!bytes || rate < 8000 || rate > 192000 || channels < 1 || channels > 2) return fail("not a sound file");
  takeLibraryMessages();
  auto impl = std::make_unique<Impl>();
  impl->source = std::move(bytes);
  impl->rate = rate;
  impl->channels = channels;
  if (std::string why = impl->openInput(); !why.empty()) return fail(std::move(why));
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(impl)));
}

std::unique_ptr<SoundDecoder> SoundDecoder::openFile(const std::string& path, int rate, int channels,
                                                     std::string* failure) {
  const auto fail = [&](const char* why) {
    if (failure) *failure = why;
    return nullptr;
  };
  if (path.empty()) return fail("no file");
  const QString name = qs(resolvePath(path));
  const QFileInfo info(name);
  if (!info.exists()) return fail("not found");
  if (!info.isFile()) return fail("not a file");
  auto bytes = std::make_unique<FileBytes>(name);
  if (!bytes->open()) return fail("cannot be read");
  return open(std::move(bytes), rate, channels, failure);
}

std::unique_ptr<SoundDecoder> SoundDecoder::openBytes(std::string bytes, int rate, int channels,
                                                      std::string* failure) {
  if (bytes.empty()) {
    if (failure) *failure = "not a sound file";
    return nullptr;
  }
  return open(std::make_unique<MemoryBytes>(std::move(bytes)), rate, channels, failure);
}

std::size_t SoundDecoder::read(std::vector<float>& out, std::size_t frames) {
  Impl& m = *d;
  const std::size_t first = out.size();
  const auto made = [&] { return (out.size() - first) / std::size_t(m.channels); };
  while (!m.ended && made() < frames) {
    if (!m.nextFrame()) {
      m.ended = true;
      m.converter->finish(out);
      break;
    }
    // A sound whose rate changes on the way (joined pieces of a stream) is converted from its new rate.
    if (m.mixedRate != m.converter->from()) {
      m.converter->finish(out);
      if (!m.makeConverter(m.mixedRate)) {
        m.ended = true;
        break;
      }
    }
    m.converter->add(m.mixed.data(), m.mixed.size() / std::size_t(m.channels), out);
  }
  for (auto s = out.begin() + std::ptrdiff_t(first); s != out.end(); ++s)
    *s = std::isfinite(*s) ? std::clamp(*s, -1.0f, 1.0f) : 0.0f;
  return made();
}

bool SoundDecoder::rewind() {
  if (d->openInput().empty()) return true;
  d->ended = true;
  return false;
}

std::size_t SoundDecoder::declaredFrames() const {
  return d->declared;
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
