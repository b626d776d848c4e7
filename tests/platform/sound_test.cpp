// The real system sound: files of every common kind decoded into the output's format, hostile files
// refused, and real playback heard at the sink of a private sound server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>

#include "platform/audio/decoder.h"
#include "platform/files.h"
#include "platform/real_desktop.h"
#include "support/busy_processors.h"
#include "support/media_files.h"
#include "support/page_server.h"
#include "support/real_sound.h"
#include "support/sink_recorder.h"
#include "support/window_beat.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::WaveSpec;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

double channelRms(const std::vector<float>& samples, int channels, int channel) {
  double sum = 0;
  std::size_t n = 0;
  // The middle half: clear of the edges of the conversion.
  const std::size_t frames = samples.size() / channels;
  for (std::size_t f = frames / 4; f < frames * 3 / 4; ++f, ++n)
    sum += double(samples[f * channels + channel]) * samples[f * channels + channel];
  return n ? std::sqrt(sum / double(n)) : 0;
}

}  // namespace

TEST(SoundFile, EveryCommonWaveFormatIsDecodedIntoTheOutputFormat) {
  testing_support::TempFolder folder;
  struct Kind {
    int bits;
    bool floating;
    bool extensible;
  };
  const Kind kinds[] = {{8, false, false},  {16, false, false}, {24, false, false}, {24, false, true},
                        {32, false, false}, {32, true, false},  {32, true, true}};
  for (const Kind& kind : kinds)
    for (int channels : {1, 2})
      for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000}) {
        WaveSpec spec{.rate = rate,
                      .channels = channels,
                      .bits = kind.bits,
                      .floating = kind.floating,
                      .extensible = kind.extensible,
                      .seconds = 0.25,
                      .left = 0.5,
                      .right = 0.25};
        const fs::path file = folder.path() / "tone.wav";
        writeFile(file, testing_support::WaveBytes(spec));
        const std::string what = std::to_string(kind.bits) + (kind.floating ? " float" : " int") +
                                 (kind.extensible ? " extensible " : " ") + std::to_string(channels) + "ch " +
                                 std::to_string(rate) + " Hz";
        const double right = channels == 2 ? spec.right : spec.left;

        const auto stereo = platform::audio::decodeSoundFile(file.string(), 48000, 2);
        ASSERT_TRUE(stereo) << what;
        EXPECT_NEAR(double(stereo->size()), 0.25 * 48000 * 2, 8) << what;
        EXPECT_NEAR(channelRms(*stereo, 2, 0), spec.left / std::sqrt(2.0), 0.01) << what;
        EXPECT_NEAR(channelRms(*stereo, 2, 1), right / std::sqrt(2.0), 0.01) << what;

        const auto mono = platform::audio::decodeSoundFile(file.string(), 44100, 1);
        ASSERT_TRUE(mono) << what;
        EXPECT_NEAR(double(mono->size()), 0.25 * 44100, 4) << what;
        EXPECT_NEAR(channelRms(*mono, 1, 0), (spec.left + right) / 2 / std::sqrt(2.0), 0.01) << what;
      }
}

namespace {

// One channel of interleaved samples.
std::vector<float> channelOf(const std::vector<float>& samples, int channels, int channel) {
  std::vector<float> one;
  for (std::size_t i = std::size_t(channel); i < samples.size(); i += std::size_t(channels))
    one.push_back(samples[i]);
  return one;
}

// The whole sound a decoder gives.
std::vector<float> readAll(platform::audio::SoundDecoder& decoder) {
  std::vector<float> out;
  while (decoder.read(out, 4096) > 0) {
  }
  return out;
}

double amplitudeAt(const std::vector<float>& samples, int channels, int rate, double frequency);
double dB(double amplitude);

}  // namespace

// Every kind of track a timekeeper may pick plays its tone for its length: sound files of each common
// kind, the sound of a music video, a track with its cover art. Played again from its start, a track
// gives exactly the same frames, so that a loop neither loses nor adds any.
TEST(SoundFile, EveryKindOfTrackIsDecodedToItsToneAndLength) {
  testing_support::TempFolder folder;
  using testing_support::MediaSpec;
  const WaveSpec tone{.rate = 44100, .channels = 2, .seconds = 0.5, .left = 0.5, .right = 0.25};
  struct Kind {
    const char* name;
    WaveSpec spec;
    MediaSpec media;
    // What the encoder takes from the tone or adds to it, as the decoder gives it.
    double lostMs, addedMs;
  };
  const Kind kinds[] = {
      {"tone.mp3", tone, {}, 0, 0},
      {"u8.wav", {.rate = 22050, .channels = 1, .bits = 8, .seconds = 0.5, .left = 0.5}, {}, 0, 0},
      {"s24.wav", {.rate = 96000, .channels = 2, .bits = 24, .seconds = 0.5}, {}, 0, 0},
      {"f32.wav", {.rate = 48000, .channels = 2, .bits = 32, .floating = true, .seconds = 0.5}, {}, 0, 0},
      {"tone.flac", tone, {}, 0, 0},
      {"tone.ogg", tone, {}, 4, 0},
      // The WMA decoder gives nothing for its first packet (46 ms); the AAC encoder's padding at the
      // end (18 ms) stays.
      {"tone.wma", tone, {}, 50, 0},
      {"tone.m4a", tone, {}, 0, 20},
      {"video.mp4", tone, {.video = true}, 0, 20},
      {"cover.mp3", tone, {.coverArt = true}, 0, 0},
      {"cover.m4a", tone, {.coverArt = true}, 0, 20},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path file = folder.path() / kind.name;
    ASSERT_TRUE(testing_support::WriteMedia(file.string(), kind.spec, kind.media));
    std::string failure;
    const auto decoder = platform::audio::SoundDecoder::openFile(file.string(), 48000, 2, &failure);
    ASSERT_TRUE(decoder) << failure;
    const std::vector<float> first = readAll(*decoder);
    const double ms = double(first.size()) / 2 / 48;
    EXPECT_GE(ms, kind.spec.seconds * 1000 - kind.lostMs - 1);
    EXPECT_LE(ms, kind.spec.seconds * 1000 + kind.addedMs + 1);
    const double right = kind.spec.channels == 2 ? kind.spec.right : kind.spec.left;
    EXPECT_NEAR(dB(amplitudeAt(first, 2, 48000, 440)), dB(kind.spec.left), 1.0) << "left";
    EXPECT_NEAR(dB(amplitudeAt(channelOf(first, 2, 1), 1, 48000, 440)), dB(right), 1.0) << "right";
    ASSERT_TRUE(decoder->rewind());
    EXPECT_TRUE(readAll(*decoder) == first) << "the same frames again";
  }
}

// A decoder takes nothing but sound: a file that is none is refused at once and says why, a truncated
// track gives what it holds, and a list of other files or addresses (a playlist, a concatenation script,
// a streaming manifest) is no sound and has nothing it names read or fetched. A path is a path, whatever
// it begins with.
TEST(SoundFile, WhatIsNoSoundIsRefusedWithItsReasonAndNothingItNamesIsRead) {
  testing_support::TempFolder folder;
  testing_support::PageServer pages;
  const fs::path good = folder.path() / "good.mp3";
  ASSERT_TRUE(testing_support::WriteTone(good.string(), {.seconds = 1}));
  const std::string entry = pages.address("/entry.mp3");
  std::string noise(64 * 1024, '\0');
  std::uint32_t state = 12345;
  for (char& c : noise) c = char((state = state * 1103515245u + 12345u) >> 24);
  ASSERT_TRUE(testing_support::WriteMedia((folder.path() / "silent.mp4").string(), {.seconds = 1},
                                          {.sound = false, .video = true}));
  const std::pair<const char*, std::string> files[] = {
      {"noise.mp3", noise},
      {"empty.mp3", ""},
      {"page.mp3", "<!DOCTYPE html><html><body><p>Not a track</p></body></html>\n"},
      {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + entry + "\n#EXT-X-ENDLIST\n"},
      {"list.m3u", "#EXTM3U\n#EXTINF:1,Entry\n" + entry + "\n" + good.string() + "\n"},
      {"list.pls", "[playlist]\nFile1=" + entry + "\nFile2=" + good.string() + "\nNumberOfEntries=2\n"},
      {"list.ffconcat", "ffconcat version 1.0\nfile '" + good.string() + "'\nfile '" + entry + "'\n"},
  };
  for (const auto& [name, bytes] : files) writeFile(folder.path() / name, bytes);
  struct Case {
    std::string path, why;
  };
  const Case cases[] = {
      {"noise.mp3", "not a sound file"},
      {"empty.mp3", "not a sound file"},
      {"page.mp3", "not a sound file"},
      {"silent.mp4", "holds no sound"},
      {"list.m3u8", "not a sound file"},
      {"list.m3u", "not a sound file"},
      {"list.pls", "not a sound file"},
      {"list.ffconcat", "not a sound file"},
      {"missing.mp3", "not found"},
      {"", "not a file"},
      {"concat:" + good.string() + "|" + good.string(), "not found"},
      {"subfile,,start,0,end,0,,:" + good.string(), "not found"},
  };
  QElapsedTimer clock;
  clock.start();
  for (const Case& c : cases) {
    const std::string path = c.path.starts_with("concat:") || c.path.starts_with("subfile,")
                                 ? c.path
                                 : (folder.path() / c.path).string();
    SCOPED_TRACE(path);
    std::string failure;
    EXPECT_FALSE(platform::audio::SoundDecoder::openFile(path, 48000, 2, &failure));
    EXPECT_EQ(failure, c.why);
  }
  EXPECT_LT(clock.elapsed(), 2000) << "refused at once";
  real_sound::waitMs(300);
  EXPECT_EQ(pages.connections(), 0) << "nothing a list names is fetched";

  // A track cut off at 60 % of its bytes plays the 60 % it holds.
  const std::optional<std::string> whole = platform::readFileBytes(good.string());
  ASSERT_TRUE(whole);
  writeFile(folder.path() / "cut.mp3", whole->substr(0, whole->size() * 6 / 10));
  const auto cut = platform::audio::SoundDecoder::openFile((folder.path() / "cut.mp3").string(), 48000, 2);
  ASSERT_TRUE(cut);
  EXPECT_NEAR(double(readAll(*cut).size()) / 2 / 48000, 0.6, 0.1);
}

TEST(SoundFile, HostileFilesGiveNothingAtOnceAndLongSoundsAreCut) {
  testing_support::TempFolder folder;
  const std::string wave = testing_support::WaveBytes({});
  std::string hugeData = wave;  // the data chunk claims 4 GB
  hugeData.replace(40, 4, "\xF0\xFF\xFF\xFF", 4);
  std::string noChannels = wave;
  noChannels.replace(22, 2, "\0\0", 2);
  const std::pair<const char*, std::string> files[] = {{"truncated.wav", wave.substr(0, 30)},
                                                       {"empty.wav", ""},
                                                       {"text.wav", "RIFF? no, just words\n"},
                                                       {"nochannels.wav", noChannels}};
  for (const auto& [name, bytes] : files) {
    writeFile(folder.path() / name, bytes);
    EXPECT_FALSE(platform::audio::decodeSoundFile((folder.path() / name).string(), 48000, 2)) << name;
  }
  // A lying size gives what is there.
  writeFile(folder.path() / "huge.wav", hugeData);
  const auto lying = platform::audio::decodeSoundFile((folder.path() / "huge.wav").string(), 48000, 2);
  EXPECT_TRUE(!lying || lying->size() <= std::size_t(0.5 * 48000 * 2 + 8));

  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(platform::audio::decodeSoundFile(folder.str(), 48000, 2)) << "a folder";
  EXPECT_FALSE(platform::audio::decodeSoundFile("", 48000, 2));
  EXPECT_FALSE(platform::audio::decodeSoundFile((folder.path() / "missing.wav").string(), 48000, 2));
  const fs::path big = folder.path() / "big.wav";
  writeFile(big, wave);
  fs::resize_file(big, platform::audio::kLargestSoundFile + 1);
  EXPECT_FALSE(platform::audio::decodeSoundFile(big.string(), 48000, 2)) << "larger than the limit";
#ifndef _WIN32
  const fs::path pipe = folder.path() / "pipe.wav";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(platform::audio::decodeSoundFile(pipe.string(), 48000, 2)) << "a pipe that nobody writes";
#endif
  EXPECT_LT(clock.elapsed(), 2000);

  const WaveSpec longest{
      .rate = 8000, .channels = 1, .bits = 8, .seconds = platform::audio::kLongestSoundSeconds + 5.0};
  writeFile(folder.path() / "long.wav", testing_support::WaveBytes(longest));
  const auto cut = platform::audio::decodeSoundFile((folder.path() / "long.wav").string(), 8000, 1);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), std::size_t(platform::audio::kLongestSoundSeconds * 8000));
}

namespace {

// The amplitude of one frequency in the first channel of interleaved samples (a full-scale sine is 1),
// over the middle half of the sound, through a Hann window.
double amplitudeAt(const std::vector<float>& samples, int channels, int rate, double frequency) {
  const std::size_t frames = samples.size() / std::size_t(channels), first = frames / 4, n = frames / 2;
  double re = 0, im = 0, weights = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    const double x = samples[(first + i) * std::size_t(channels)] * w;
    const double phase = 2 * std::numbers::pi * frequency * double(i) / rate;
    re += x * std::cos(phase);
    im -= x * std::sin(phase);
    weights += w;
  }
  return 2 * std::hypot(re, im) / weights;
}

double dB(double amplitude) {
  return 20 * std::log10(std::max(amplitude, 1e-12));
}

// How long the calling thread has had a processor, in seconds (elsewhere, the time gone by).
double threadSeconds() {
#ifdef __linux__
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
#else
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

}  // namespace

// A file at another rate than the output's is converted without false tones: going up, the mirror
// image of a tone beside it; going down, a tone above what the output carries folded back into what
// it does. The tones that belong are kept at their level. (The shipped music is 22.05 kHz, a common
// device 44.1 kHz.)
TEST(SoundFile, AConvertedRateAddsNoImageAndNoAlias) {
  testing_support::TempFolder folder;
  struct Case {
    int rate;
    double tone, unwanted;
  };
  const Case cases[] = {{22050, 3000, 19050}, {22050, 9000, 13050}, {48000, 23000, 21100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(int(c.tone)) + " Hz tone");
    const fs::path file = folder.path() / "tone.wav";
    writeFile(file, testing_support::WaveBytes({.rate = c.rate,
                                                .channels = 1,
                                                .bits = 32,
                                                .floating = true,
                                                .seconds = 1,
                                                .left = 0.5,
                                                .frequency = c.tone}));
    const auto out = platform::audio::decodeSoundFile(file.string(), 44100, 2);
    ASSERT_TRUE(out);
    const double unwanted = dB(amplitudeAt(*out, 2, 44100, c.unwanted));
    if (c.tone < 22050) {
      const double tone = dB(amplitudeAt(*out, 2, 44100, c.tone));
      EXPECT_NEAR(tone, dB(0.5), 1.0) << "the tone";
      EXPECT_LE(unwanted - tone, -70) << "its image";
    } else {
      EXPECT_LE(unwanted, -70) << "its alias, in dBFS";
    }
  }
}

// Decoding and converting a track is cheap: a 22.05 kHz MP3 to 48 kHz stereo, a hundred times faster
// than it plays, on one processor.
TEST(SoundFile, ATrackIsDecodedAndConvertedAHundredTimesFasterThanItPlays) {
  testing_support::TempFolder folder;
  constexpr double kSeconds = 60;
  const fs::path track = folder.path() / "track.mp3";
  ASSERT_TRUE(
      testing_support::WriteTone(track.string(), {.rate = 22050, .channels = 1, .seconds = kSeconds}));
  const double from = threadSeconds();
  const auto decoder = platform::audio::SoundDecoder::openFile(track.string(), 48000, 2);
  ASSERT_TRUE(decoder);
  std::vector<float> piece;
  std::size_t frames = 0;
  for (std::size_t n = 1; n > 0; frames += n) {
    piece.clear();
    n = decoder->read(piece, 4096);
  }
  const double took = threadSeconds() - from;
  EXPECT_NEAR(double(frames), kSeconds * 48000, 48000 * 0.1);
  if (testing_support::kChecksSpeed) {
    EXPECT_LT(took, kSeconds / 100) << took << " s";
  }
}

using real_sound::RealSound;
using real_sound::TimeFromTheSound;
using real_sound::waitMs;

TEST_F(RealSound, AWaveIsHeardAtTheSinkUntilTheNextCallCutsIt) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path short32 = folder.path() / "short.wav";  // 32-bit integer stereo: not every player takes it
  writeFile(short32, testing_support::WaveBytes({.rate = 44100, .channels = 2, .bits = 32, .seconds = 0.5}));
  const fs::path long24 = folder.path() / "long.wav";
  writeFile(long24, testing_support::WaveBytes({.rate = 22050, .channels = 1, .bits = 24, .seconds = 2}));
  const fs::path truncated = folder.path() / "truncated.wav";
  writeFile(truncated, testing_support::WaveBytes({}).substr(0, 30));

  server.startRecording();
  desktop.playSound(short32.string());
  TimeFromTheSound(server);
  waitMs(900);
  const auto whole = server.stopRecording();
  EXPECT_GT(testing_support::SoundMs(whole), 400) << "the whole sound";
  EXPECT_LT(testing_support::SoundMs(whole), 700) << "once";

  server.startRecording();
  desktop.playSound(long24.string());
  TimeFromTheSound(server);
  waitMs(300);
  desktop.playSound("");
  waitMs(300);
  desktop.playSound(truncated.string());
  desktop.playSound(folder.str());
  waitMs(300);
  const auto cut = server.stopRecording();
  EXPECT_GT(testing_support::SoundMs(cut), 200);
  EXPECT_LT(testing_support::SoundMs(cut), 1000) << "cut off after about 300 ms, and nothing after";
}

// A bell is heard whole, in one piece and at its length, while every processor of the machine is busy
// twice over (a projector's slides, a video), as a plain player's is.
TEST_F(RealSound, ABellIsHeardWholeWhileEveryProcessorIsBusy) {
  using Clock = testing_support::SinkRecorder::Clock;
  platform::RealDesktop desktop("Tallamo");
  const fs::path bell = folder.path() / "bell.wav";
  writeFile(bell, testing_support::WaveBytes({.seconds = 0.5}));
  testing_support::SinkRecorder recorder;
  ASSERT_TRUE(recorder.running()) << recorder.failure();
  std::vector<Clock::time_point> calls;
  {
    const testing_support::BusyProcessors busy(2 * testing_support::BusyProcessors::available());
    for (int i = 0; i < 5; ++i) {
      calls.push_back(Clock::now());
      desktop.playSound(bell.string());
      waitMs(1000);
    }
  }
  calls.push_back(Clock::now());
  ASSERT_TRUE(recorder.heardUntil(calls.back(), std::chrono::seconds(10))) << recorder.failure();
  const std::vector<testing_support::SinkRecorder::Sound> sounds = recorder.sounds();
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    SCOPED_TRACE("bell " + std::to_string(i + 1));
    if (recorder.lostBetween(calls[i], calls[i + 1])) continue;  // the recording's loss, not the bell's
    std::vector<testing_support::SinkRecorder::Sound> pieces;
    for (const auto& s : sounds)
      if (s.heardAt >= calls[i] && s.heardAt < calls[i + 1]) pieces.push_back(s);
    ASSERT_FALSE(pieces.empty()) << "heard";
    EXPECT_EQ(pieces.size(), 1u) << "in one piece";
    EXPECT_NEAR(
        double(pieces.back().last - pieces.front().first) * 1000 / testing_support::SinkRecorder::kRate, 500,
        20)
        << "its length";
  }
}

namespace {

// Runs the program that plays the sound (or a window's music: "music", "close") and ends `delayMs`
// later. How long it ran, once it has ended cleanly within 10 s.
std::optional<qint64> runEndProbe(const fs::path& sound, const char* delayMs, const char* how) {
  QElapsedTimer clock;
  clock.start();
  QProcess probe;
  probe.setProcessChannelMode(QProcess::ForwardedChannels);
  probe.start(QStringLiteral(TALLAMO_SOUND_END_PROBE),
              {QString::fromStdString(sound.string()), delayMs, how});
  if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
    return std::nullopt;
  return clock.elapsed();
}

}  // namespace

// The program may be ended in the moment of a sound (a session's logout, the window manager closing
// the window as a stage's sound starts), or while a window's music plays, with the window open or just
// closed: it ends cleanly, at once after the sound or the music's start, a little after, and while it
// is heard.
TEST_F(RealSound, AProgramEndedJustAfterASoundEndsCleanly) {
  const fs::path sound = folder.path() / "sound.wav";
  writeFile(sound, testing_support::WaveBytes({.seconds = 1}));
  for (const char* how : {"", "music", "close"})
    for (const char* delayMs : {"0", "2", "50"})
      for (int run = 0; run < (*how ? 5 : 10); ++run)
        EXPECT_TRUE(runEndProbe(sound, delayMs, how))
            << how << " " << delayMs << " ms after the sound, run " << run;
}

// The sound server may come after the program (a session whose sound service starts late), or go and
// come back (a restart of the sound service, for a moment or for longer): a bell asked for while there
// is none is dropped and never heard, the next one is heard as soon as there is one, and nothing waits
// for it meanwhile. A program ended while there is none ends at once.
TEST_F(RealSound, BellsAreHeardAgainAsSoonAsASoundServerIsThere) {
  const fs::path bell = folder.path() / "bell.wav";
  writeFile(bell, testing_support::WaveBytes({.seconds = 0.2}));
  server.stop();
  for (const char* how : {"", "music", "close"}) {
    const std::optional<qint64> ranMs = runEndProbe(bell, "0", how);
    ASSERT_TRUE(ranMs) << how;
    EXPECT_LT(*ranMs, 2000) << how << ": no wait for a server";
  }

  platform::RealDesktop desktop("Tallamo");
  qint64 longestCallMs = 0;
  const auto ring = [&] {
    QElapsedTimer clock;
    clock.start();
    desktop.playSound(bell.string());
    longestCallMs = std::max(longestCallMs, clock.elapsed());
  };
  ring();
  waitMs(700);
  // No server at the first bell; then the server goes for a moment, and for longer than 3 s.
  for (int awayMs : {0, 1000, 3500}) {
    SCOPED_TRACE(awayMs);
    if (awayMs > 0) {
      server.stop();
      waitMs(awayMs / 2);
      ring();
      waitMs(awayMs / 2);
    }
    ASSERT_TRUE(server.start());
    QElapsedTimer back;
    back.start();
    server.startRecording();
    waitMs(200);
    EXPECT_EQ(testing_support::SoundMs(server.loudnessSoFar()), 0)
        << "the bell asked for meanwhile is dropped";
    // A bell every 250 ms, as a clock's bells come, until one is heard.
    QElapsedTimer sinceRing;
    const bool heard = real_sound::waitUntil(
        [&] {
          if (testing_support::SoundMs(server.loudnessSoFar()) > 0) return true;
          if (!sinceRing.isValid() || sinceRing.elapsed() >= 250) {
            ring();
            sinceRing.start();
          }
          return false;
        },
        4000);
    const qint64 heardAfterMs = back.elapsed();
    server.stopRecording();
    ASSERT_TRUE(heard);
    if (testing_support::kChecksSpeed) {
      EXPECT_LE(heardAfterMs, 1500) << "a bell heard within 1.5 s of the server's return";
    }
  }
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(longestCallMs, 20) << "the window's thread";
  }
}

// A long sound is decoded in the sound thread, once: the window's thread goes on while it is decoded and
// started, and a second play of the unchanged file takes the sound decoded before.
TEST_F(RealSound, ALongSoundNeverHoldsTheWindowAndIsDecodedOnceWhileItsFileIsUnchanged) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path sound = folder.path() / "long.wav";
  const WaveSpec tone{.seconds = 100};
  writeFile(sound, testing_support::WaveBytes(tone));

  // The longest the window's thread is held while the sound is decoded and started (its first
  // kStartMs), and how long it is heard.
  constexpr int kStartMs = 500;
  constexpr int kPlayMs = 3000;
  const auto play = [&](bool sounds) {
    server.startRecording();
    testing_support::WindowBeat beat;
    waitMs(50);
    beat.reset();
    desktop.playSound(sound.string());
    if (sounds) TimeFromTheSound(server);
    waitMs(kStartMs);
    const std::int64_t held = beat.longestHeldMs();
    waitMs(kPlayMs - kStartMs);
    desktop.playSound("");
    const int heard = testing_support::SoundMs(server.stopRecording());
    return std::pair{held, heard};
  };
  // The machine may hold the thread too: a virtual machine's processor that the host stops for tens of
  // ms, now and then, in any one play. The program's hold would come in every play: the least of up to
  // three plays is held to the bound.
  constexpr std::int64_t kLongestHeldMs = 30;
  const auto leastHeld = [&](std::int64_t held, const std::function<std::int64_t()>& again) {
    for (int i = 1; i < 3 && held > kLongestHeldMs; ++i) held = std::min(held, again());
    return held;
  };

  // The stream is open, as it is once the program has played its first sound.
  const fs::path opening = folder.path() / "opening.wav";
  writeFile(opening, testing_support::WaveBytes({.seconds = 0.1}));
  desktop.playSound(opening.string());
  waitMs(300);

  // A file with a new time is decoded again.
  const auto touch = [&] {
    fs::last_write_time(sound, fs::last_write_time(sound) + std::chrono::seconds(1));
  };
  const auto [first, firstHeard] = play(true);
  EXPECT_GT(firstHeard, 300);
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(leastHeld(first,
                        [&] {
                          touch();
                          return play(true).first;
                        }),
              kLongestHeldMs)
        << "a play that decodes the file";
  }

  // The same size and time, but silence: a play that read the file again would be silent.
  const auto written = fs::last_write_time(sound);
  writeFile(sound, testing_support::WaveBytes({.seconds = tone.seconds, .left = 0, .right = 0}));
  fs::last_write_time(sound, written);
  const auto [second, secondHeard] = play(true);
  EXPECT_GT(secondHeard, kPlayMs - 500) << "the sound decoded before, at once";
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(leastHeld(second, [&] { return play(true).first; }), kLongestHeldMs);
  }

  // A changed file is decoded again.
  touch();
  EXPECT_EQ(play(false).second, 0);
}
