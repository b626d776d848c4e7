// The real media player's music, heard at the sink of a private sound server: tracks of each kind looped
// as the windows loop them, closing, sources that cannot be played, web addresses, and sinks and sound
// servers that go and come back while the music plays.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/music.h"
#include "platform/audio/web_sound.h"
#include "platform/files.h"
#include "platform/real_desktop.h"
#include "support/media_files.h"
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
    return textSoFar();
  }
  std::string textSoFar() const {
    std::fflush(stderr);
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
      if (state == 3 && playingAfterMs < 0) playingAfterMs = sinceStart.elapsed();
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
    playingAfterMs = -1;
    sinceStart.start();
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
  // From the start of the track to its first state 3, the first of its sound written.
  QElapsedTimer sinceStart;
  qint64 playingAfterMs = -1;
};

// How often the error output names a source.
int timesNamed(const std::string& printed, const std::string& source) {
  int n = 0;
  const std::string line = "music: " + source + ": ";
  for (std::size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1)) ++n;
  return n;
}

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

// Music from a web address is fetched and decoded off the window's thread, and loops as a file does,
// also where the address leads on to another. One that gives no sound (a 404, a redirect elsewhere than
// to a web address, a list of other addresses) is silent, says why and fetches nothing more. A server
// that never answers, or stops in the middle of the track, holds up neither the window nor another
// window's music, and is given up after 10 s, when the track plays what it has; a close ends the wait
// at once.
TEST_F(RealSound, MusicFromAWebAddressLoopsAndAnAddressThatGivesNoSoundWaitsForNobody) {
  platform::RealDesktop desktop("Tallamo");
  testing_support::PageServer pages;
  const fs::path file = folder.path() / "track.mp3", whole = folder.path() / "whole.mp3";
  ASSERT_TRUE(testing_support::WriteTone(file.string(), {.seconds = 0.4}));
  ASSERT_TRUE(testing_support::WriteTone(whole.string(), {.seconds = 6}));
  const std::string track = *platform::readFileBytes(file.string()),
                    half = *platform::readFileBytes(whole.string());
  const auto bytes = [](const std::string& b) { return QByteArray(b.data(), qsizetype(b.size())); };
  pages.serve("/track.mp3", {.contentType = "audio/mpeg", .body = bytes(track)});
  const std::string port = std::to_string(QUrl(QString::fromStdString(pages.address("/"))).port());
  const auto redirect = [](const std::string& to) {
    return testing_support::PageServer::Response{
        .status = "302 Found",
        .contentType = "",
        .body = "",
        .headers = QByteArray::fromStdString("Location: " + to + "\r\n")};
  };
  pages.serve("/moved", redirect("/track.mp3"));
  pages.serve("/to-file", redirect("file://" + file.string()));
  pages.serve("/to-tcp", redirect("tcp://127.0.0.1:" + port + "/track.mp3"));
  pages.serve("/to-ftp", redirect("ftp://127.0.0.1:" + port + "/track.mp3"));
  pages.serve("/list.m3u8",
              {.contentType = "application/vnd.apple.mpegurl",
               .body = QByteArray::fromStdString("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" +
                                                 pages.address("/entry.mp3") + "\n#EXT-X-ENDLIST\n")});
  pages.stream("/silent.mp3", [](qint64) { return QByteArray(); });
  const QByteArray halfHead = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
                              QByteArray::number(qsizetype(half.size())) + "\r\n\r\n";
  pages.stream("/half.mp3", [halfHead, body = bytes(half.substr(0, half.size() / 2))](qint64 sent) {
    return sent == 0 ? halfHead + body : QByteArray();
  });
  ErrorOutput errors(folder.path() / "errors.txt");
  const auto fetched = [&](const QByteArray& path) {
    return std::count(pages.requests().begin(), pages.requests().end(), path);
  };

  // The track loops, fetched once and played again from memory, and so does the address that leads to it.
  Looping loop(desktop, server, 2);
  for (const char* path : {"/track.mp3", "/moved"}) {
    SCOPED_TRACE(path);
    server.startRecording();
    loop.start(pages.address(path));
    EXPECT_TRUE(loop.finish());
    EXPECT_EQ(loop.states, (std::vector<int>{3, 1, 3, 1}));
    EXPECT_GT(testing_support::SoundMs(server.stopRecording()), 2 * 400 * 6 / 10) << "both passes heard";
    loop.timed([&] { loop.window.WP.close(); });
  }
  EXPECT_EQ(fetched("/track.mp3"), 2);

  // Addresses that give no sound.
  const std::pair<const char*, const char*> silent[] = {
      {"/missing.mp3", "the server answered 404"},
      {"/to-file", "sent on to an address that is not a web address"},
      {"/to-tcp", "sent on to an address that is not a web address"},
      {"/to-ftp", "sent on to an address that is not a web address"},
      {"/list.m3u8", "not a sound file"}};
  for (const auto& [path, why] : silent) {
    SCOPED_TRACE(path);
    const std::string address = pages.address(path);
    server.startRecording();
    loop.start(address);
    EXPECT_TRUE(waitUntil([&] { return timesNamed(errors.textSoFar(), address) > 0; }, 3000));
    EXPECT_EQ(testing_support::SoundMs(server.stopRecording()), 0);
    EXPECT_EQ(loop.states, std::vector<int>{});
    EXPECT_NE(errors.textSoFar().find("music: " + address + ": " + why + "\n"), std::string::npos)
        << errors.textSoFar();
  }
  EXPECT_EQ(fetched("/track.mp3"), 2) << "nothing fetched where a redirect leads elsewhere";
  EXPECT_EQ(fetched("/entry.mp3"), 0) << "nothing that a list names";

  // Four windows at once: one waits for a server that never answers until it is closed, one until it
  // gives up; one plays the half of a track that a server sends before it stops; one loops a file all
  // the while, undisturbed.
  Looping closed(desktop, server, 1), waiting(desktop, server, 1), halved(desktop, server, 1),
      looping(desktop, server, 1000);
  QElapsedTimer clock;
  clock.start();
  looping.start(file.string());
  closed.start(pages.address("/silent.mp3"));
  waiting.start(pages.address("/silent.mp3"));
  halved.start(pages.address("/half.mp3"));
  EXPECT_TRUE(waitUntil([&] { return pages.openConnections() == 3 && halved.states.size() == 1; }, 3000))
      << "the half that came plays at once";
  waitMs(1000);
  closed.timed([&] { closed.window.WP.close(); });
  EXPECT_TRUE(waitUntil([&] { return pages.openConnections() == 2; }, 200))
      << "a close ends the wait at once";
  EXPECT_TRUE(
      waitUntil([&] { return timesNamed(errors.textSoFar(), pages.address("/silent.mp3")) > 0; }, 15000));
  const qint64 gaveUpMs = clock.elapsed();
  EXPECT_TRUE(waitUntil([&] { return halved.ends == 1; }, 3000)) << "its 3 s, then the wait";
  const qint64 halfEndedMs = clock.elapsed();
  const int loopedPasses = looping.ends;
  desktop.dispatch([&] {
    for (Looping* l : {&closed, &waiting, &halved, &looping}) l->window.Unload();
  });
  EXPECT_GE(gaveUpMs, platform::audio::kWebPatienceMs);
  EXPECT_LE(gaveUpMs, platform::audio::kWebPatienceMs + 3000);
  EXPECT_GE(halfEndedMs, platform::audio::kWebPatienceMs);
  EXPECT_EQ(halved.states, (std::vector<int>{3, 1})) << "what it had, then the end of its pass";
  EXPECT_EQ(closed.states, std::vector<int>{});
  EXPECT_EQ(waiting.states, std::vector<int>{});
  EXPECT_GE(loopedPasses, int(halfEndedMs / 400 * 9 / 10)) << "the other window's music went on";
  if (testing_support::kChecksSpeed) {
    for (Looping* l : {&loop, &closed, &waiting, &halved, &looping})
      EXPECT_LE(l->longestCallMs, kLongestCallMs) << "the window's thread";
  }
  const std::string printed = errors.text();
  EXPECT_EQ(timesNamed(printed, pages.address("/silent.mp3")), 1) << "the closed one says nothing\n"
                                                                  << printed;
  EXPECT_EQ(timesNamed(printed, pages.address("/track.mp3")), 0) << printed;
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
