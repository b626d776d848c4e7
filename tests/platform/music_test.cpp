// The real media player's music, heard at the sink of a private sound server: MP3 and WAV tracks looped
// as the windows loop them, closing, files that cannot be played, web addresses through Qt's player,
// and sinks that appear and go while the music plays.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/real_desktop.h"
#include "support/page_server.h"
#include "support/real_sound.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using real_sound::MusicWindow;
using real_sound::RealSound;
using real_sound::waitMs;
using real_sound::waitUntil;

// The longest the window's thread may be held by a call to the player.
constexpr qint64 kLongestCallMs = 20;

// Whether Qt's media player has been made in this process: it brings GStreamer with it. Nothing where
// that cannot be told.
std::optional<bool> qtPlayerMade() {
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

// The memory the process holds, where the system tells it.
std::optional<std::int64_t> residentBytes() {
#ifdef __linux__
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  if (statm >> size >> resident) return resident * sysconf(_SC_PAGESIZE);
#endif
  return std::nullopt;
}

// What the process writes to its error output meanwhile, where the system lets it be caught.
class ErrorOutput {
 public:
  explicit ErrorOutput(const fs::path& file) : file_(file) {
#ifndef _WIN32
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (std::FILE* f = std::fopen(file.c_str(), "w")) {
      dup2(fileno(f), STDERR_FILENO);
      std::fclose(f);
    }
#endif
  }
  ~ErrorOutput() {
    restore();
  }
  std::string text() {
    restore();
    std::ifstream in(file_);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  void restore() {
#ifndef _WIN32
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
#endif
  }
  fs::path file_;
  int saved_ = -1;
};

// Runs pactl against the private server.
QString pactl(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("pactl"), arguments);
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A window that plays its track again each time it ends, as the windows do, for a number of passes.
// The moments of the recording at which each pass started are kept, and how long each call to the
// player held the window's thread.
struct Looping {
  Looping(platform::Desktop& desktop, testing_support::SoundServer& server, int passes)
      : window(desktop), server(server), passes(passes) {
    desktop.dispatch([&] { window.Show(); });  // a program without a window ends after its next event
    window.WP.PlayStateChange = [this](int state) {
      states.push_back(state);
      if (state != 1) return;
      starts.push_back(this->server.now());
      if (++ends < this->passes) timed([&] { window.WP.play(); });
    };
    timed([&] { EXPECT_TRUE(window.WP.setVolume(100)); });
  }
  // Plays the track from its start, as the first of the passes.
  void start(const std::string& track) {
    ends = 0;
    states.clear();
    starts = {server.now()};
    timed([&] { window.WP.setURL(track); });
  }
  bool finish() {
    return waitUntil([&] { return ends == passes; }, 4000 + passes * 1000);
  }
  void timed(const std::function<void()>& call) {
    QElapsedTimer clock;
    clock.start();
    call();
    longestCallMs = std::max(longestCallMs, clock.elapsed());
  }

  MusicWindow window;
  testing_support::SoundServer& server;
  int passes;
  int ends = 0;
  std::vector<int> states;
  std::vector<std::int64_t> starts;
  qint64 longestCallMs = 0;
};

// The loudness of the recording from one moment to another.
std::vector<double> between(const std::vector<double>& heard, const testing_support::SoundServer& server,
                            std::int64_t from, std::int64_t to) {
  const auto at = [&](std::int64_t moment) {
    return heard.begin() + std::ptrdiff_t(std::min(server.stepAt(moment), heard.size()));
  };
  return {at(from), at(std::max(from, to))};
}

}  // namespace

TEST_F(RealSound, MusicAtFullVolumePlaysAgainEachTimeItEnds) {
  platform::RealDesktop desktop("Tallamo");
  const std::optional<bool> qtBefore = qtPlayerMade();
  const fs::path wave = folder.path() / "track.wav", mp3 = folder.path() / "track.mp3";
  std::ofstream(wave, std::ios::binary) << testing_support::WaveBytes({.seconds = 0.4});
  ASSERT_TRUE(testing_support::WriteTone(mp3.string(), {.seconds = 0.4}));

  Looping loop(desktop, server, 6);
  for (const fs::path& track : {wave, mp3}) {
    SCOPED_TRACE(track.filename().string());
    server.startRecording();
    loop.start(track.string());
    EXPECT_TRUE(loop.finish());
    const auto heard = server.stopRecording();
    EXPECT_EQ(loop.ends, 6);
    EXPECT_EQ(loop.states, (std::vector<int>{3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1})) << "playing, then its end";
    // Each pass is heard between its start and its end, whatever the machine's speed: of the pass
    // before, a step or two may be heard after its end.
    ASSERT_EQ(loop.starts.size(), 7u);
    for (std::size_t pass = 0; pass < 6; ++pass)
      EXPECT_GE(testing_support::SoundMs(between(heard, server, loop.starts[pass], loop.starts[pass + 1])),
                100)
          << "pass " << pass + 1;
    if (testing_support::kChecksSpeed) {
      EXPECT_GT(testing_support::SoundMs(heard), 6 * 400 * 8 / 10) << "each pass heard";
      EXPECT_LT(testing_support::LongestGapMs(heard), 400);
      // The silence between two passes, around the end of the first (a stopped machine may stretch
      // one of them): the middle one is at most two steps of the recording.
      std::vector<int> gaps;
      for (std::size_t end = 1; end < 6; ++end)
        gaps.push_back(testing_support::LongestGapMs(
            between(heard, server, loop.starts[end] - 200000, loop.starts[end] + 200000)));
      std::sort(gaps.begin(), gaps.end());
      EXPECT_LE(gaps[2], 20) << "the next pass follows at once";
      EXPECT_LE(loop.longestCallMs, kLongestCallMs) << "the window's thread, by the player's calls";
    }
  }
  desktop.dispatch([&] { loop.window.Unload(); });
  if (qtBefore == false) {
    EXPECT_EQ(qtPlayerMade(), false) << "MP3 and WAV never make Qt's player";
  }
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

// A web address goes to Qt's media player, which plays it and reports its end; the window loops it.
TEST_F(RealSound, MusicFromAWebAddressPlaysThroughQtsPlayer) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const std::string wave = testing_support::WaveBytes({.seconds = 0.5});
  pages.serve("/track.wav",
              {.contentType = "audio/wav", .body = QByteArray(wave.data(), qsizetype(wave.size()))});
  Looping loop(desktop, server, 2);
  server.startRecording();
  loop.start(pages.address("/track.wav"));
  EXPECT_TRUE(loop.finish());
  const auto heard = server.stopRecording();
  EXPECT_EQ(loop.ends, 2);
  EXPECT_GT(testing_support::SoundMs(heard), 2 * 500 * 6 / 10) << "both passes heard";
  desktop.dispatch([&] { loop.window.Unload(); });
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
// goes on; a track the window asks for while the server is away is heard once it is back. Nothing is
// printed meanwhile.
TEST_F(RealSound, MusicComesBackByItselfWithTheSoundServer) {
  platform::RealDesktop desktop("Tallamo");
  const fs::path track = folder.path() / "track.mp3", other = folder.path() / "other.wav";
  ASSERT_TRUE(testing_support::WriteTone(track.string(), {.seconds = 0.4}));
  std::ofstream(other, std::ios::binary) << testing_support::WaveBytes({.seconds = 0.4});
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
    if (awayMs > 1000) loop.timed([&] { loop.window.WP.setURL(other.string()); });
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
