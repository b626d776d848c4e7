// What the tests of the real sound and music share: their private sound server, waiting in the event
// loop, and a window with a media player.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/build_speed.h"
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

class MusicWindow : public platform::Form {
 public:
  explicit MusicWindow(platform::Desktop& d) : platform::Form(d, "MusicWindow") {}
  platform::MediaPlayer WP{*this, "WP"};
};

class RealSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << server.failure();
  }
  testing_support::SoundServer& server = testing_support::SoundServer::instance();
  testing_support::TempFolder folder;
};

}  // namespace real_sound
