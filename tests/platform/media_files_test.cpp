// The tests' own sound and video files, read back with FFmpeg's demuxers and decoders: each kind holds
// what its name says, as long as the tone, at its rate and number of channels.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/media_files.h"
#include "support/test_program.h"

namespace {

using testing_support::MediaSpec;
using testing_support::WaveSpec;

// What FFmpeg finds in a file, and the number of sound frames its decoder gives.
struct Found {
  bool opened = false;
  std::string container;
  AVCodecID sound = AV_CODEC_ID_NONE, video = AV_CODEC_ID_NONE;
  bool cover = false;
  int rate = 0, channels = 0;
  double seconds = 0;
  std::int64_t frames = 0;
};

Found Probe(const std::string& path) {
  Found found;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return found;
  found.opened = avformat_find_stream_info(format, nullptr) >= 0;
  found.container = format->iformat->name;
  found.seconds = double(format->duration) / AV_TIME_BASE;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    const AVCodecParameters* p = stream->codecpar;
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
      found.cover = true;
    } else if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
      found.video = p->codec_id;
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
      found.sound = p->codec_id;
      found.rate = p->sample_rate;
      found.channels = p->ch_layout.nb_channels;
    }
  }
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  AVCodecContext* codec = index >= 0 ? avcodec_alloc_context3(decoder) : nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool ready = codec && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0;
  if (ready) {
    codec->pkt_timebase = format->streams[index]->time_base;
    ready = avcodec_open2(codec, decoder, nullptr) >= 0;
  }
  if (ready) {
    for (bool more = true; more;) {
      more = av_read_frame(format, packet) >= 0;
      if (more && packet->stream_index != index) {
        av_packet_unref(packet);
        continue;
      }
      avcodec_send_packet(codec, more ? packet : nullptr);  // none at the end: the decoder is flushed
      av_packet_unref(packet);
      while (avcodec_receive_frame(codec, frame) >= 0) found.frames += frame->nb_samples;
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return found;
}

TEST(MediaFiles, EachKindIsWrittenAsTheFormatItsNameSays) {
  const testing_support::TempFolder folder;
  const WaveSpec stereo{.seconds = 0.4};
  const WaveSpec mono{.rate = 22050, .channels = 1, .seconds = 0.4};
  struct Case {
    std::string name;
    WaveSpec tone;
    MediaSpec media;
    std::string container;
    AVCodecID sound, video;
    bool cover;
    // Decoded frames more or fewer than the tone's: what the encoder's delay and padding leave.
    int slack;
  };
  constexpr AVCodecID kNone = AV_CODEC_ID_NONE, kAac = AV_CODEC_ID_AAC, kMpeg4 = AV_CODEC_ID_MPEG4;
  const std::string mp4 = "mov,mp4,m4a,3gp,3g2,mj2";
  const Case cases[] = {
      {"tone.wav", stereo, {}, "wav", AV_CODEC_ID_PCM_S16LE, kNone, false, 0},
      {"u8.wav", {.channels = 1, .bits = 8, .seconds = 0.4}, {}, "wav", AV_CODEC_ID_PCM_U8, kNone, false, 0},
      {"s24.wav", {.bits = 24, .seconds = 0.4}, {}, "wav", AV_CODEC_ID_PCM_S24LE, kNone, false, 0},
      {"s32.wav", {.bits = 32, .seconds = 0.4}, {}, "wav", AV_CODEC_ID_PCM_S32LE, kNone, false, 0},
      {"f32.WAV",
       {.bits = 32, .floating = true, .seconds = 0.4},
       {},
       "wav",
       AV_CODEC_ID_PCM_F32LE,
       kNone,
       false,
       0},
      // The Xing/LAME header has the decoder drop the encoder's delay and padding.
      {"tone.mp3", mono, {}, "mp3", AV_CODEC_ID_MP3, kNone, false, 0},
      {"tone.Flac", stereo, {}, "flac", AV_CODEC_ID_FLAC, kNone, false, 0},
      {"tone.ogg", mono, {}, "ogg", AV_CODEC_ID_VORBIS, kNone, false, 256},
      {"tone.opus", {.rate = 48000, .seconds = 0.4}, {}, "ogg", AV_CODEC_ID_OPUS, kNone, false, 960},
      // FFmpeg's WMA decoder drops the encoder's first frame, and its AAC decoder keeps the padding of
      // the last one.
      {"tone.wma", stereo, {}, "asf", AV_CODEC_ID_WMAV2, kNone, false, 2048},
      {"tone.m4a", stereo, {}, mp4, kAac, kNone, false, 1024},
      {"video.mp4", stereo, {.video = true}, mp4, kAac, kMpeg4, false, 1024},
      // Matroska does not tell the decoder about AAC's delay.
      {"video.mkv", mono, {.video = true}, "matroska,webm", kAac, kMpeg4, false, 2048},
      {"silent.mp4", stereo, {.sound = false, .video = true}, mp4, kNone, kMpeg4, false, 0},
      {"cover.mp3", stereo, {.coverArt = true}, "mp3", AV_CODEC_ID_MP3, kNone, true, 0},
      {"cover.m4a", mono, {.coverArt = true}, mp4, kAac, kNone, true, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder.path() / c.name).string();
    ASSERT_TRUE(testing_support::WriteMedia(path, c.tone, c.media));
    const Found found = Probe(path);
    ASSERT_TRUE(found.opened);
    EXPECT_EQ(found.container, c.container);
    EXPECT_EQ(found.sound, c.sound);
    EXPECT_EQ(found.video, c.video);
    EXPECT_EQ(found.cover, c.cover);
    EXPECT_NEAR(found.seconds, c.tone.seconds, 0.1);
    if (c.sound == AV_CODEC_ID_NONE) continue;
    EXPECT_EQ(found.rate, c.tone.rate);
    EXPECT_EQ(found.channels, c.tone.channels);
    EXPECT_NEAR(double(found.frames), c.tone.seconds * c.tone.rate, c.slack);
  }

  // What a kind of file cannot hold, or cannot be written, is refused, and leaves no file behind.
  const auto refused = [&](const std::string& name, const WaveSpec& tone, const MediaSpec& media) {
    const std::filesystem::path path = folder.path() / name;
    return !testing_support::WriteMedia(path.string(), tone, media) && !std::filesystem::exists(path);
  };
  EXPECT_TRUE(refused("tone.xyz", stereo, {}));
  EXPECT_TRUE(refused("tone", stereo, {}));
  EXPECT_TRUE(refused("video.mp3", stereo, {.video = true}));
  EXPECT_TRUE(refused("cover.wav", stereo, {.coverArt = true}));
  EXPECT_TRUE(refused("nothing.mp4", stereo, {.sound = false}));
  EXPECT_TRUE(refused("odd.wav", {.bits = 12}, {}));
  EXPECT_TRUE(refused("rate.opus", stereo, {}));  // Opus has no 44.1 kHz
  EXPECT_TRUE(refused("missing/tone.wav", stereo, {}));
}

}  // namespace
