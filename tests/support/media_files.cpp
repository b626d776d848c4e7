#include "support/media_files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace testing_support {

namespace {

constexpr int kVideoWidth = 64, kVideoHeight = 48, kVideoRate = 5;
constexpr int kCoverSize = 32;

struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// What a kind of file is made of: its muxer, and the encoder of its sound.
struct Kind {
  const char* muxer = nullptr;
  const char* sound = nullptr;
  bool takesVideo = false;
  bool takesCover = false;
};

Kind KindOf(const std::string& path, const WaveSpec& tone) {
  std::string ending = std::filesystem::path(path).extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ending == ".wav") {
    const char* pcm = nullptr;
    if (tone.floating)
      pcm = tone.bits == 32 ? "pcm_f32le" : nullptr;
    else if (tone.bits == 8)
      pcm = "pcm_u8";
    else if (tone.bits == 16)
      pcm = "pcm_s16le";
    else if (tone.bits == 24)
      pcm = "pcm_s24le";
    else if (tone.bits == 32)
      pcm = "pcm_s32le";
    return {"wav", pcm};
  }
  if (ending == ".mp3") return {"mp3", "libmp3lame", false, true};
  if (ending == ".flac") return {"flac", "flac"};
  if (ending == ".ogg") return {"ogg", "libvorbis"};
  if (ending == ".opus") return {"opus", "libopus"};
  if (ending == ".wma") return {"asf", "wmav2"};
  if (ending == ".m4a") return {"ipod", "aac", false, true};
  if (ending == ".mp4") return {"mp4", "aac", true};
  if (ending == ".mkv") return {"matroska", "aac", true};
  return {};
}

// The tone's sample `frame` of channel `channel`, full scale being 1.
double ToneAt(const WaveSpec& tone, std::int64_t frame, int channel) {
  const double wave = std::sin(2 * std::numbers::pi * tone.frequency * double(frame) / tone.rate);
  return wave * (channel == 0 ? tone.left : tone.right);
}

// Puts a sample in the encoder's own format, packed or planar.
void PutSample(AVFrame* frame, int channel, int index, double v) {
  const auto format = AVSampleFormat(frame->format);
  const int channels = frame->ch_layout.nb_channels;
  const bool planar = av_sample_fmt_is_planar(format);
  std::uint8_t* data = frame->extended_data[planar ? channel : 0];
  const int at = planar ? index : index * channels + channel;
  v = std::clamp(v, -1.0, 1.0);
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      data[at] = std::uint8_t(std::lround(128 + 127 * v));  // 8-bit samples are unsigned
      break;
    case AV_SAMPLE_FMT_S16:
      reinterpret_cast<std::int16_t*>(data)[at] = std::int16_t(std::lround(v * 32767));
      break;
    case AV_SAMPLE_FMT_S32:  // also 24-bit samples, which the encoders take from the top 24 bits
      reinterpret_cast<std::int32_t*>(data)[at] = std::int32_t(std::llround(v * 2147483647.0));
      break;
    case AV_SAMPLE_FMT_FLT:
      reinterpret_cast<float*>(data)[at] = float(v);
      break;
    case AV_SAMPLE_FMT_DBL:
      reinterpret_cast<double*>(data)[at] = v;
      break;
    default:
      break;
  }
}

bool Handles(AVSampleFormat format) {
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
      return true;
    default:
      return false;
  }
}

// One stream being written, and its encoder. `next` and `end` count the encoder's time base: samples for
// the sound, pictures for the video.
struct Track {
  Codec codec;
  AVStream* stream = nullptr;
  std::int64_t next = 0, end = 0;
  bool flushed = false;
};

// An output file: its container and its streams. The file is removed again when it was not finished.
class Output {
 public:
  Output(const std::string& path, const char* muxer) : path_(path) {
    if (avformat_alloc_output_context2(&context_, nullptr, muxer, path.c_str()) < 0) context_ = nullptr;
  }
  ~Output() {
    if (!context_) return;
    const bool opened = context_->pb != nullptr;
    if (opened) avio_closep(&context_->pb);
    avformat_free_context(context_);
    std::error_code ignored;
    if (opened && !finished_) std::filesystem::remove(path_, ignored);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  AVFormatContext* context() const { return context_; }
  bool takes(AVCodecID codec) const {
    return avformat_query_codec(context_->oformat, codec, FF_COMPLIANCE_NORMAL) != 0;
  }

  // Opens the track's encoder, set up beforehand, and adds its stream.
  bool add(Track& track) {
    AVCodecContext* c = track.codec.get();
    if (context_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, c->codec, nullptr) < 0) return false;
    track.stream = avformat_new_stream(context_, nullptr);
    if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, c) < 0) return false;
    track.stream->time_base = c->time_base;
    return true;
  }

  bool start() {
    // A plain file, whatever its name holds (a colon would otherwise name a protocol).
    if (!(context_->oformat->flags & AVFMT_NOFILE) &&
        avio_open(&context_->pb, ("file:" + path_).c_str(), AVIO_FLAG_WRITE) < 0)
      return false;
    return avformat_write_header(context_, nullptr) >= 0;
  }

  // Gives the encoder a frame, or none to flush it, and writes the packets it has ready.
  bool encode(Track& track, const AVFrame* frame) {
    if (avcodec_send_frame(track.codec.get(), frame) < 0) return false;
    const Packet packet(av_packet_alloc());
    if (!packet) return false;
    for (;;) {
      const int got = avcodec_receive_packet(track.codec.get(), packet.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      // A picture lasts until the next one: the video encoder leaves that to the caller.
      if (packet->duration == 0 && track.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
      if (!write(track, packet.get())) return false;
    }
  }

  bool write(const Track& track, AVPacket* packet) {
    packet->stream_index = track.stream->index;
    av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
    return av_interleaved_write_frame(context_, packet) >= 0;
  }

  bool finish() {
    finished_ = av_write_trailer(context_) >= 0;
    return finished_;
  }

 private:
  std::string path_;
  AVFormatContext* context_ = nullptr;
  bool finished_ = false;
};

Codec EncoderFor(const char* name) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  return Codec(codec ? avcodec_alloc_context3(codec) : nullptr);
}

// Sets up the sound's encoder in a sample format it takes and this file converts to.
bool SetUpSound(Track& track, const char* encoder, const WaveSpec& tone) {
  track.codec = EncoderFor(encoder);
  AVCodecContext* c = track.codec.get();
  if (!c || tone.rate <= 0 || tone.channels <= 0) return false;
  const AVCodec* codec = c->codec;
  if (codec->supported_samplerates) {
    bool takesRate = false;
    for (const int* r = codec->supported_samplerates; *r; ++r) takesRate = takesRate || *r == tone.rate;
    if (!takesRate) return false;
  }
  c->sample_fmt = AV_SAMPLE_FMT_NONE;
  for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
    if (Handles(*f)) {
      c->sample_fmt = *f;
      break;
    }
  if (c->sample_fmt == AV_SAMPLE_FMT_NONE) return false;
  c->sample_rate = tone.rate;
  av_channel_layout_default(&c->ch_layout, tone.channels);
  c->time_base = {1, tone.rate};
  if (codec->id == AV_CODEC_ID_MP3 || codec->id == AV_CODEC_ID_VORBIS) {
    // Variable bit rate at a middle quality, which each rate and number of channels allows.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = 4 * FF_QP2LAMBDA;
    c->bit_rate = 0;
  } else {
    c->bit_rate = 64000 * std::min(tone.channels, 2);
  }
  track.end = std::max<std::int64_t>(0, std::llround(tone.seconds * tone.rate));
  return true;
}

// Gives the sound's encoder its next frame of samples, or flushes it after the last.
bool EncodeSound(Output& output, Track& track, const WaveSpec& tone) {
  AVCodecContext* c = track.codec.get();
  if (track.next >= track.end) {
    track.flushed = true;
    return output.encode(track, nullptr);
  }
  // Encoders of a fixed frame size take a shorter last frame (and pad it themselves when they must).
  const bool anySize = c->frame_size <= 0 || (c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
  const int size = int(std::min<std::int64_t>(anySize ? 1024 : c->frame_size, track.end - track.next));
  const Frame frame(av_frame_alloc());
  if (!frame) return false;
  frame->format = c->sample_fmt;
  frame->sample_rate = c->sample_rate;
  frame->nb_samples = size;
  if (av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
    return false;
  for (int i = 0; i < size; ++i)
    for (int channel = 0; channel < tone.channels; ++channel)
      PutSample(frame.get(), channel, i, ToneAt(tone, track.next + i, channel));
  frame->pts = track.next;
  track.next += size;
  return output.encode(track, frame.get());
}

bool SetUpVideo(Track& track, const WaveSpec& tone) {
  track.codec = EncoderFor("mpeg4");
  AVCodecContext* c = track.codec.get();
  if (!c) return false;
  c->width = kVideoWidth;
  c->height = kVideoHeight;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = {1, kVideoRate};
  c->framerate = {kVideoRate, 1};
  c->gop_size = kVideoRate;
  c->bit_rate = 100000;
  track.end = std::max<std::int64_t>(1, std::llround(std::ceil(tone.seconds * kVideoRate)));
  return true;
}

// Gives the video's encoder its next picture (a bright bar moving across a grey gradient), or flushes
// it after the last.
bool EncodeVideo(Output& output, Track& track) {
  if (track.next >= track.end) {
    track.flushed = true;
    return output.encode(track, nullptr);
  }
  const Frame frame(av_frame_alloc());
  if (!frame) return false;
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = kVideoWidth;
  frame->height = kVideoHeight;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
  const int bar = int(track.next * 8 % kVideoWidth);
  for (int y = 0; y < kVideoHeight; ++y)
    for (int x = 0; x < kVideoWidth; ++x)
      frame->data[0][y * frame->linesize[0] + x] = std::uint8_t(x / 8 == bar / 8 ? 235 : 16 + 2 * y);
  for (int plane = 1; plane < 3; ++plane)
    for (int y = 0; y < kVideoHeight / 2; ++y)
      std::memset(frame->data[plane] + y * frame->linesize[plane], 128, kVideoWidth / 2);
  frame->pts = track.next++;
  return output.encode(track, frame.get());
}

// The cover art: a small PNG image, which the file holds as one packet of a stream of its own.
Packet EncodeCover(Track& track) {
  track.codec = EncoderFor("png");
  AVCodecContext* c = track.codec.get();
  const Frame frame(av_frame_alloc());
  Packet packet(av_packet_alloc());
  if (!c || !frame || !packet) return nullptr;
  c->width = c->height = kCoverSize;
  c->pix_fmt = AV_PIX_FMT_RGB24;
  c->time_base = {1, 1};
  if (avcodec_open2(c, c->codec, nullptr) < 0) return nullptr;
  frame->format = c->pix_fmt;
  frame->width = frame->height = kCoverSize;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  for (int y = 0; y < kCoverSize; ++y)
    for (int x = 0; x < kCoverSize; ++x) {
      std::uint8_t* pixel = frame->data[0] + y * frame->linesize[0] + 3 * x;
      pixel[0] = std::uint8_t(8 * x);
      pixel[1] = std::uint8_t(8 * y);
      pixel[2] = 160;
    }
  frame->pts = 0;
  if (avcodec_send_frame(c, frame.get()) < 0 || avcodec_send_frame(c, nullptr) < 0 ||
      avcodec_receive_packet(c, packet.get()) < 0)
    return nullptr;
  return packet;
}

}  // namespace

bool WriteTone(const std::string& path, const WaveSpec& spec) {
  return WriteMedia(path, spec, {});
}

bool WriteMedia(const std::string& path, const WaveSpec& tone, const MediaSpec& media) {
  const Kind kind = KindOf(path, tone);
  if (!kind.muxer || (!media.sound && !media.video)) return false;
  if ((media.video && !kind.takesVideo) || (media.coverArt && !kind.takesCover)) return false;
  Output output(path, kind.muxer);
  if (!output.context()) return false;

  Track sound, video, cover;
  if (media.sound && !(kind.sound && SetUpSound(sound, kind.sound, tone) &&
                       output.takes(sound.codec->codec_id) && output.add(sound)))
    return false;
  if (media.video && !(SetUpVideo(video, tone) && output.takes(video.codec->codec_id) && output.add(video)))
    return false;
  Packet picture;
  if (media.coverArt) {
    picture = EncodeCover(cover);
    if (!picture) return false;
    cover.stream = avformat_new_stream(output.context(), nullptr);
    if (!cover.stream || avcodec_parameters_from_context(cover.stream->codecpar, cover.codec.get()) < 0)
      return false;
    cover.stream->disposition |= AV_DISPOSITION_ATTACHED_PIC;
    cover.stream->time_base = {1, 90000};
  }
  if (!output.start()) return false;
  if (picture) {
    picture->pts = picture->dts = 0;
    picture->flags |= AV_PKT_FLAG_KEY;
    if (!output.write(cover, picture.get())) return false;
  }

  // The streams' frames in the order of their times, so that the muxer interleaves them as it goes.
  if (!media.sound) sound.flushed = true;
  if (!media.video) video.flushed = true;
  while (!sound.flushed || !video.flushed) {
    const auto time = [](const Track& t) {
      return t.flushed ? INT64_MAX : av_rescale_q(t.next, t.codec->time_base, AV_TIME_BASE_Q);
    };
    const bool ok =
        time(sound) <= time(video) ? EncodeSound(output, sound, tone) : EncodeVideo(output, video);
    if (!ok) return false;
  }
  return output.finish();
}

}  // namespace testing_support
