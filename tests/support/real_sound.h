// What the tests of the real sound and music share: their private sound server, waiting in the event
// loop, a window with a media player that loops its track, and what the process prints and holds.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/controls.h"
#include "platform/form.h"
#include "support/build_speed.h"
#include "support/processor_waits.h"
#include "support/sound_server.h"
#include "support/test_program.h"

namespace real_sound {

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || clock.elapsed() > ms) loop.quit();
  });
  poll.start(10);
  loop.exec();
  return done();
}

inline void waitMs(int ms) {
  waitUntil([] { return false; }, ms);
}

// What follows a play is timed from the call where the speed is checked: the sound is heard at once.
// Elsewhere it is timed from the moment the sound is first heard, as a sanitized decode takes its time.
inline void TimeFromTheSound(testing_support::SoundServer& server) {
  if (testing_support::kChecksSpeed) return;
  EXPECT_TRUE(waitUntil([&] { return testing_support::SoundMs(server.loudnessSoFar()) > 0; }, 30000))
      << "the sound is heard";
}

// The longest the window's thread may be held by a call to the player.
inline constexpr qint64 kLongestCallMs = 20;

// The memory the process holds, where the system tells it.
inline std::optional<std::int64_t> residentBytes() {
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
  explicit ErrorOutput(const std::filesystem::path& file) : file_(file) {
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
  std::filesystem::path file_;
  int saved_ = -1;
};

class MusicWindow : public platform::Form {
 public:
  explicit MusicWindow(platform::Desktop& d) : platform::Form(d, "MusicWindow") {}
  platform::MediaPlayer WP{*this, "WP"};
};

// A window that plays its track again each time it ends, as the windows do, for a number of passes.
// The moments of the recording at which each pass started are kept, how long each call to the player
// held the window's thread, and how soon the track was playing: each less the time that the program's
// threads waited for a processor that others had.
struct Looping {
  Looping(platform::Desktop& desktop, testing_support::SoundServer& server, int passes)
      : window(desktop), server(server), passes(passes) {
    desktop.dispatch([&] { window.Show(); });  // a program without a window ends after its next event
    window.WP.PlayStateChange = [this](int state) {
      states.push_back(state);
      if (state == 3 && playingAfterMs < 0)
        playingAfterMs = std::max<qint64>(0, sinceStart.elapsed() - qint64(startWaits.ms()));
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
    startWaits.restart();
    timed([&] { window.WP.setURL(track); });
  }
  bool finish() {
    return waitUntil([&] { return ends == passes; }, 4000 + passes * 1000);
  }
  void timed(const std::function<void()>& call) {
    QElapsedTimer clock;
    clock.start();
    const testing_support::ProcessorWaits waits;
    call();
    longestCallMs = std::max(longestCallMs, clock.elapsed() - qint64(waits.ms()));
  }

  MusicWindow window;
  testing_support::SoundServer& server;
  int passes;
  int ends = 0;
  std::vector<int> states;
  std::vector<std::int64_t> starts;
  qint64 longestCallMs = 0;
  // From the start of the track to its first state 3, the first of its sound written. The window's, the
  // music's and the downloads' threads are in the way.
  QElapsedTimer sinceStart;
  testing_support::ProcessorWaits startWaits{{"music", "web sound"}};
  qint64 playingAfterMs = -1;
};

// How often the error output names a source.
inline int timesNamed(const std::string& printed, const std::string& source) {
  int n = 0;
  const std::string line = "music: " + source + ": ";
  for (std::size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1)) ++n;
  return n;
}

// The loudness of the recording from one moment to another.
inline std::vector<double> between(const std::vector<double>& heard,
                                   const testing_support::SoundServer& server, std::int64_t from,
                                   std::int64_t to) {
  const auto at = [&](std::int64_t moment) {
    return heard.begin() + std::ptrdiff_t(std::min(server.stepAt(moment), heard.size()));
  };
  return {at(from), at(std::max(from, to))};
}

class RealSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << server.failure();
  }
  testing_support::SoundServer& server = testing_support::SoundServer::instance();
  testing_support::TempFolder folder;
};

}  // namespace real_sound
