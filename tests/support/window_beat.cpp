#include "support/window_beat.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#if defined(__linux__) && defined(__x86_64__)
#include <sys/syscall.h>
#include <unistd.h>
#define TALLAMO_WATCHED_THREAD 1
#endif

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The time a thread has waited for a processor so far, in nanoseconds; 0 where it is not told.
std::int64_t waitedForProcessorNs(const std::string& schedstat) {
  std::ifstream stat(schedstat);
  long long running = 0, waiting = 0;
  return stat >> running >> waiting ? waiting : 0;
}

}  // namespace

struct WindowBeat::Impl {
  std::atomic<std::int64_t> longestUs{0};
  std::atomic<bool> restart{false};

#ifdef TALLAMO_WATCHED_THREAD
  std::string syscallFile, schedstatFile;
  std::atomic<bool> stop{false};
  std::thread watcher;

  // Whether the thread waits in its event loop: the system calls in which an event loop waits for the
  // next event. False when it runs, or waits for anything else (a lock, a file, a sleep).
  bool waitingForEvents() const {
    std::ifstream file(syscallFile);
    std::string call;
    if (!(file >> call)) return true;                                            // the thread has ended
    static const char* const waits[] = {"7", "23", "232", "270", "271", "281"};  // poll … epoll_pwait
    return std::find(std::begin(waits), std::end(waits), call) != std::end(waits);
  }

  void watch() {
    bool held = false;
    Clock::time_point from;
    std::int64_t waitedFrom = 0;
    while (!stop) {
      if (restart.exchange(false)) {
        held = false;
        longestUs = 0;
      }
      const bool waiting = waitingForEvents();
      const Clock::time_point now = Clock::now();
      if (waiting) {
        held = false;
      } else if (!held) {
        held = true;
        from = now;
        waitedFrom = waitedForProcessorNs(schedstatFile);
      } else {
        const std::int64_t waited = (waitedForProcessorNs(schedstatFile) - waitedFrom) / 1000;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - from).count() - waited;
        if (us > longestUs) longestUs = us;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  bool start() {
    const std::string task = "/proc/self/task/" + std::to_string(::syscall(SYS_gettid));
    syscallFile = task + "/syscall";
    schedstatFile = task + "/schedstat";
    std::string call;
    if (!(std::ifstream(syscallFile) >> call)) return false;
    watcher = std::thread([this] { watch(); });
    return true;
  }
  ~Impl() {
    stop = true;
    if (watcher.joinable()) watcher.join();
  }
#endif

  // Elsewhere: the gap between the beats of a short timer, less the time the thread waited for a
  // processor.
  QTimer timer;
  QElapsedTimer sinceBeat;
  std::int64_t waitedNs = 0;
  void beat() {
    const std::int64_t waited = waitedForProcessorNs("/proc/thread-self/schedstat");
    const std::int64_t heldUs = sinceBeat.nsecsElapsed() / 1000 - (waited - waitedNs) / 1000;
    sinceBeat.restart();
    waitedNs = waited;
    if (restart.exchange(false)) return;
    longestUs = std::max<std::int64_t>(longestUs, heldUs);
  }
  void startBeat() {
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { beat(); });
    sinceBeat.start();
    waitedNs = waitedForProcessorNs("/proc/thread-self/schedstat");
    timer.start(5);
  }
};

WindowBeat::WindowBeat() : d(std::make_unique<Impl>()) {
#ifdef TALLAMO_WATCHED_THREAD
  if (d->start()) return;
#endif
  d->startBeat();
}

WindowBeat::~WindowBeat() = default;

std::int64_t WindowBeat::longestHeldMs() const {
  return d->longestUs / 1000;
}

void WindowBeat::reset() {
  d->longestUs = 0;
  d->restart = true;
}

}  // namespace testing_support
