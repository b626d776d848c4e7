// The real media player's music, heard at the sink of a private sound server: tracks of each kind looped
// as the windows loop them, closing, sources that cannot be played, and sinks and sound servers that go
// and come back while the music plays. Music from web addresses: web_music_test.cpp.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/music.h"
#include "platform/files.h"
#include "platform/real_desktop.h"
#include "support/media_files.h"
#include "support/page_server.h"
#include "support/real_sound.h"

namespace {

namespace fs = std::filesystem;
using real_sound::between;
using real_sound::ErrorOutput;
using real_sound::kLongestCallMs;
using real_sound::Looping;
using real_sound::MusicWindow;
using real_sound::RealSound;
using real_sound::residentBytes;
using real_sound::timesNamed;
using real_sound::waitMs;
using real_sound::waitUntil;

// Whether the process has loaded GStreamer, which a media framework of the system would bring with it.
// Nothing where that cannot be told.
std::optional<bool> gstreamerLoaded() {
#ifdef __linux__
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libgstreamer-1.0") != std::string::npos) return true;
  return false;
#else
  return std::nullopt;
#endif
}

// Runs pactl against the private server.
QString pactl(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("pactl"), arguments);
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST_F(RealSound, MusicAtFullVolumePlaysAgainEachTimeItEnds) {
  platform::RealDesktop desktop("Tallamo");
  const std::optional<bool> gstreamerBefore = gstreamerLoaded();
  // Each kind with the silence its encoder leaves at the end of the sound (AAC's padding).
  const std::pair<const char*, int> kinds[] = {
      {"track.wav", 0}, {"track.mp3", 0}, {"track.wma", 0}, {"track.m4a", 18}};
  Looping loop(desktop, server, 6);
  for (const auto& [name, ownSilenceMs] : kinds) {
    SCOPED_TRACE(name);
    const fs::path track = folder.path() / name;
    ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
    server.startRecording();
    loop.start(track.string());
    EXPECT_TRUE(loop.finish());
    const auto heard = server.stopRecording();
    EXPECT_EQ(loop.ends, 6);
    EXPECT_EQ(loop.states, (std::vector<int>{3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1})) << "playing, then its end";
    // Each pass is heard between the report of the end before it and the report of its own end, whatever
    // the machine's speed: an end is reported while the last of the pass still plays.
    ASSERT_EQ(loop.starts.size(), 7u);
    for (std::size_t pass = 0; pass < 6; ++pass)
      EXPECT_GE(testing_support::SoundMs(between(heard, server, loop.starts[pass], loop.starts[pass + 1])),
                100)
          << "pass " << pass + 1;
    if (testing_support::kChecksSpeed) {
      EXPECT_GT(testing_support::SoundMs(heard), 6 * 400 * 8 / 10) << "each pass heard";
      EXPECT_LT(testing_support::LongestGapMs(heard), 400);
      // The silence between two passes, after the report of the end of the first (a stopped machine may
      // stretch one of them): the middle one is the file's own and at most two steps of the recording.
      std::vector<int> gaps;
      for (std::size_t end = 1; end < 6; ++end)
        gaps.push_back(testing_support::LongestGapMs(
            between(heard, server, loop.starts[end] - 100000, loop.starts[end] + 400000)));
      std::sort(gaps.begin(), gaps.end());
      EXPECT_LE(gaps[2], ownSilenceMs + 20) << "the next pass follows at once";
      EXPECT_LE(loop.longestCallMs, kLongestCallMs) << "the window's thread, by the player's calls";
    }
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  if (gstreamerBefore == false) {
    EXPECT_EQ(gstreamerLoaded(), false) << "no media framework of the system is loaded";
  }
}

TEST(MusicVolume, TheVolumeFollowsTheLogarithmicScaleOfPlayers) {
  const std::pair<int, float> volumes[] = {{0, 0.0f},       {1, 0.002182f}, {25, 0.062469f},
                                           {50, 0.150515f}, {90, 0.5f},     {99, 1.0f},
                                           {100, 1.0f},     {-5, 0.0f},     {150, 1.0f}};
  for (const auto& [volume, gain] : volumes)
    EXPECT_NEAR(platform::audio::musicGain(volume), gain, 1e-5) << volume;
}

// A long track is decoded as it plays, in little memory; its volume is set as it plays; closing
// silences it at once and leaves nothing to play; a file that cannot be read is never heard and reports no
// state, so that looping cannot spin on it.
TEST_F(RealSound, MusicClosedIsSilentAtOnceAndAFileThatCannotBeReadIsNeverHeard) {
  platform::RealDesktop desktop("Tallamo");
  // Ten minutes: some 230 MB once decoded whole for the output.
  const fs::path track = folder.path() / "long.wav";
  std::ofstream(track, std::ios::binary)
      << testing_support::WaveBytes({.rate = 8000, .channels = 1, .bits = 8, .seconds = 600});
  Looping loop(desktop, server, 100);

  const std::optional<std::int64_t> memoryBefore = residentBytes();
  server.startRecording();
  loop.start(track.string());
  real_sound::TimeFromTheSound(server);
  waitMs(500);
  if (memoryBefore) {
    EXPECT_LT(*residentBytes() - *memoryBefore, 32 << 20) << "decoded as it plays";
  }
  // The volume: 0 is silent once the stream has played what it held, and the music comes back.
  const std::int64_t turnedDown = server.now();
  loop.timed([&] { EXPECT_TRUE(loop.window.WP.setVolume(0)); });
  waitMs(600);
  const std::int64_t turnedUp = server.now();
  loop.timed([&] { EXPECT_TRUE(loop.window.WP.setVolume(100)); });
  waitMs(600);
  const std::int64_t closed = server.now();
  loop.timed([&] { loop.window.WP.close(); });
  waitMs(400);
  loop.timed([&] { loop.window.WP.play(); });
  waitMs(400);
  const auto heard = server.stopRecording();
  EXPECT_GE(testing_support::SoundMs(between(heard, server, 0, turnedDown)), 300);
  EXPECT_EQ(testing_support::SoundMs(between(heard, server, turnedDown + 300000, turnedUp)), 0) << "volume 0";
  EXPECT_GE(testing_support::SoundMs(between(heard, server, turnedUp + 300000, closed)), 250) << "volume 100";
  EXPECT_EQ(testing_support::SoundMs(between(heard, server, closed + 60000, server.now())), 0)
      << "silent at once, and play after close plays nothing";
  EXPECT_EQ(loop.states, (std::vector<int>{3})) << "close reports no state";
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(loop.longestCallMs, kLongestCallMs);
  }

  const fs::path truncated = folder.path() / "truncated.wav", text = folder.path() / "words.mp3";
  std::ofstream(truncated, std::ios::binary) << testing_support::WaveBytes({}).substr(0, 30);
  std::ofstream(text) << "not a sound at all\n";
  for (const fs::path& file : {folder.path() / "missing.mp3", folder.path(), truncated, text}) {
    SCOPED_TRACE(file.filename().string());
    server.startRecording();
    loop.start(file.string());
    waitMs(1500);
    loop.timed([&] { loop.window.WP.play(); });
    waitMs(500);
    EXPECT_EQ(testing_support::SoundMs(server.stopRecording()), 0);
    EXPECT_EQ(std::count(loop.states.begin(), loop.states.end(), 1), 0) << "no end of a track";
  }
  desktop.dispatch([&] { loop.window.Unload(); });
}

// A track whose file can no longer be read when it is to play again (rewritten in place, its medium
// gone) says so in one line, as any source that cannot play does, and leaves nothing that a later play
// could use.
TEST_F(RealSound, MusicWhoseFileCanNoLongerBeReadSaysSoOnceAndLeavesNothingToPlay) {
  platform::RealDesktop desktop("Tallamo");
  ErrorOutput errors(folder.path() / "errors.txt");
  Looping loop(desktop, server, 100);
  const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
      {"not a sound file",
       [](const fs::path& track) { std::ofstream(track, std::ios::trunc) << "not a track\n"; }},
      {"not found",
       [](const fs::path& track) {
         std::ofstream(track, std::ios::trunc).close();
         fs::remove(track);
       }},
  };
  for (const auto& [why, damage] : damages) {
    SCOPED_TRACE(why);
    const fs::path track = folder.path() / (std::string(why) + ".mp3");
    ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
    loop.start(track.string());
    ASSERT_TRUE(waitUntil([&] { return loop.ends >= 2; }, 5000));
    damage(track);
    EXPECT_TRUE(waitUntil([&] { return timesNamed(errors.textSoFar(), track.string()) > 0; }, 3000));
    const std::size_t reported = loop.states.size();
    waitMs(300);  // the end of the last pass
    server.startRecording();
    loop.timed([&] { loop.window.WP.play(); });
    waitMs(700);
    EXPECT_EQ(testing_support::SoundMs(server.stopRecording()), 0) << "nothing left to play";
    EXPECT_EQ(loop.states.size(), reported) << "nor to report";
    EXPECT_EQ(loop.states.back(), 1);
    EXPECT_NE(errors.textSoFar().find("music: " + track.string() + ": " + why + "\n"), std::string::npos)
        << errors.textSoFar();
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  const std::string printed = errors.text();
  for (const auto& [why, damage] : damages)
    EXPECT_EQ(timesNamed(printed, (folder.path() / (std::string(why) + ".mp3")).string()), 1) << printed;
}

// What cannot be played is silent, reports no state and says why in one line of the error output: files
// that are no sound, a folder, a path that is not there, an address of a kind that is not fetched. A
// truncated track plays what it holds and ends its pass. None holds the window, and a good track set
// next starts at once.
TEST_F(RealSound, MusicThatCannotPlayIsSilentSaysWhyOnceAndTheNextTrackStartsAtOnce) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path good = folder.path() / "good.mp3", whole = folder.path() / "whole.mp3";
  ASSERT_TRUE(testing_support::WriteTone(good.string(), {.seconds = 0.4}));
  ASSERT_TRUE(testing_support::WriteTone(whole.string(), {.seconds = 1}));
  const std::string wholeBytes = *platform::readFileBytes(whole.string());
  std::string noise(64 * 1024, '\0');
  std::uint32_t seed = 777;
  for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 24);
  const std::pair<const char*, std::string> files[] = {
      {"noise.mp3", noise},
      {"empty.mp3", ""},
      {"page.mp3", "<html><body>Not a track</body></html>\n"},
      {"cut.mp3", wholeBytes.substr(0, wholeBytes.size() / 2)}};
  for (const auto& [name, bytes] : files) std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  ASSERT_TRUE(testing_support::WriteMedia((folder.path() / "silent.mp4").string(), {.seconds = 0.5},
                                          {.sound = false, .video = true}));
  const std::string sources[] = {(folder.path() / "noise.mp3").string(),
                                 (folder.path() / "empty.mp3").string(),
                                 (folder.path() / "page.mp3").string(),
                                 (folder.path() / "silent.mp4").string(),
                                 folder.str(),
                                 (folder.path() / "missing.mp3").string(),
                                 "concat:" + good.string() + "|" + good.string(),
                                 "ftp://127.0.0.1/track.mp3",
                                 "rtmp://127.0.0.1/live/track",
                                 "tcp://127.0.0.1:9/",
                                 "file://" + good.string(),
                                 "http://127.0.0.1:9/track.mp3",  // a port that refuses
                                 (folder.path() / "cut.mp3").string()};
  ErrorOutput errors(folder.path() / "errors.txt");
  Looping loop(desktop, server, 1);
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    const bool cut = source.ends_with("cut.mp3");
    server.startRecording();
    loop.start(source);
    waitUntil([&] { return loop.ends > 0; }, cut ? 3000 : 500);
    const int heardMs = testing_support::SoundMs(server.stopRecording());
    if (cut) {
      EXPECT_EQ(loop.states, (std::vector<int>{3, 1})) << "what it holds, then the end of its pass";
      EXPECT_GE(heardMs, 300);
    } else {
      EXPECT_EQ(loop.states, std::vector<int>{}) << "no state";
      EXPECT_EQ(heardMs, 0);
    }
    loop.start(good.string());
    EXPECT_TRUE(waitUntil([&] { return loop.playingAfterMs >= 0; }, 2000));
    if (testing_support::kChecksSpeed) {
      EXPECT_LE(loop.playingAfterMs, 20) << "the next track starts at once";
    }
    loop.timed([&] { loop.window.WP.close(); });
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(loop.longestCallMs, kLongestCallMs) << "the window's thread, by the player's calls";
  }
  const std::string printed = errors.text();
  for (const std::string& source : sources)
    EXPECT_EQ(timesNamed(printed, source), source.ends_with("cut.mp3") ? 0 : 1) << source << "\n" << printed;
  EXPECT_EQ(timesNamed(printed, good.string()), 0);
}

// A sound server that stops for a moment (a machine busy elsewhere) leaves the stream dry when it goes
// on; at the end of a track, the end is still heard and reported, and the loop goes on.
TEST_F(RealSound, MusicGoesOnAfterTheSoundServerStopsForAMoment) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path track = folder.path() / "track.mp3";
  ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
  Looping loop(desktop, server, 12);
  server.startRecording();
  loop.start(track.string());
  // Stopped at a different moment of each pass, among them its last 200 ms, when all of it is written.
  for (int pass = 1; pass < 10; ++pass) {
    ASSERT_TRUE(waitUntil([&] { return loop.ends >= pass; }, 5000)) << "pass " << pass;
    waitMs(40 * pass);
    server.stall(300);
  }
  EXPECT_TRUE(loop.finish());
  server.stopRecording();
  EXPECT_EQ(loop.ends, 12);
  desktop.dispatch([&] { loop.window.Unload(); });
}

// Output devices come and go in a venue (a projector's sound, a USB speaker): the music goes on, also
// when the device it plays on goes, and nothing is printed.
TEST_F(RealSound, MusicGoesOnWhileSinksAppearAndGo) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path track = folder.path() / "track.mp3";
  ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
  ErrorOutput errors(folder.path() / "errors.txt");
  // The music starts on a second sink, which then goes: from then on it is heard at the first one.
  const QString second = pactl({"load-module", "module-null-sink", "sink_name=second"});
  pactl({"set-default-sink", "second"});
  Looping loop(desktop, server, 10);
  server.startRecording();
  loop.start(track.string());
  EXPECT_TRUE(waitUntil([&] { return loop.ends >= 2; }, 5000));
  pactl({"unload-module", second});
  const std::int64_t gone = server.now();
  // Meanwhile another sink appears and goes, again and again.
  while (loop.ends < 10 && server.now() - gone < 15000000) {
    const QString other = pactl({"load-module", "module-null-sink", "sink_name=other"});
    waitMs(150);
    pactl({"unload-module", other});
    waitMs(150);
  }
  EXPECT_TRUE(loop.finish());
  const auto heard = server.stopRecording();
  ASSERT_EQ(loop.ends, 10);
  for (std::size_t pass = 4; pass < 10; ++pass)
    EXPECT_GE(testing_support::SoundMs(between(heard, server, loop.starts[pass], loop.starts[pass + 1])), 100)
        << "pass " << pass + 1;
  desktop.dispatch([&] { loop.window.Unload(); });
  const std::string printed = errors.text();
  EXPECT_EQ(printed.find("CRITICAL"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Stream error"), std::string::npos) << printed;
}

// The sound server goes and comes back (a restart of the sound service, for a moment or for longer than
// 3 s): the music that was playing is heard again by itself, with no call from the window, and its loop
// goes on; a track the window asks for while the server is away, here from a web address, is heard once
// it is back. Nothing is printed meanwhile.
TEST_F(RealSound, MusicComesBackByItselfWithTheSoundServer) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const fs::path track = folder.path() / "track.m4a";
  ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
  const std::string wave = testing_support::WaveBytes({.seconds = 0.4});
  pages.serve("/other.wav",
              {.contentType = "audio/wav", .body = QByteArray(wave.data(), qsizetype(wave.size()))});
  const std::string other = pages.address("/other.wav");
  ErrorOutput errors(folder.path() / "errors.txt");
  Looping loop(desktop, server, 1000);
  server.startRecording();
  loop.start(track.string());
  ASSERT_TRUE(waitUntil([&] { return loop.ends >= 2; }, 5000));
  server.stopRecording();
  for (int awayMs : {1000, 3500}) {
    SCOPED_TRACE(awayMs);
    server.stop();
    waitMs(awayMs / 2);
    if (awayMs > 1000) loop.timed([&] { loop.window.WP.setURL(other); });
    waitMs(awayMs / 2);
    const int ends = loop.ends;
    ASSERT_TRUE(server.start());
    QElapsedTimer back;
    back.start();
    server.startRecording();
    EXPECT_TRUE(waitUntil([&] { return testing_support::SoundMs(server.loudnessSoFar()) > 0; }, 4000));
    const qint64 heardAfterMs = back.elapsed();
    EXPECT_TRUE(waitUntil([&] { return loop.ends >= ends + 2; }, 5000)) << "the loop goes on";
    server.stopRecording();
    if (testing_support::kChecksSpeed) {
      EXPECT_LE(heardAfterMs, 1500) << "heard within 1.5 s of the server's return";
    }
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  if (testing_support::kChecksSpeed) {
    EXPECT_LE(loop.longestCallMs, kLongestCallMs) << "the window's thread, by the player's calls";
  }
  const std::string printed = errors.text();
  for (const char* said : {"CRITICAL", "PulseAudio", "pa_context", "Stream error"})
    EXPECT_EQ(printed.find(said), std::string::npos) << printed;
}
