#include "support/sink_recorder.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

struct SinkRecorder::Impl {
  double floor;
  int bridge;
  mutable std::mutex mutex;
  std::vector<Sound> sounds;
  std::int64_t samples = 0;  // read so far
  int pid = -1;
  int fd = -1;
  std::thread reader;

  void take(const std::int16_t* block, std::size_t n, Clock::time_point arrived) {
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < n; ++i, ++samples) {
      if (std::abs(block[i]) <= floor * 32768) continue;
      if (!sounds.empty() && samples - sounds.back().last <= bridge) {
        sounds.back().last = samples;
      } else {
        const auto early = std::chrono::microseconds(std::int64_t(n - i) * 1000000 / kRate);
        sounds.push_back({samples, samples, arrived - early});
      }
    }
  }

  void read() {
#ifndef _WIN32
    std::int16_t block[96];  // 2 ms
    for (;;) {
      const ssize_t got = ::read(fd, block, sizeof block);
      const Clock::time_point arrived = Clock::now();
      if (got <= 0) break;
      take(block, std::size_t(got) / 2, arrived);
    }
#endif
  }
};

SinkRecorder::SinkRecorder(double floor, int bridgeSamples) : d(std::make_unique<Impl>()) {
  d->floor = floor;
  d->bridge = bridgeSamples;
#ifndef _WIN32
  int ends[2];
  if (pipe(ends) != 0) return;
  d->pid = fork();
  if (d->pid == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    execlp("parec", "parec", "--device=@DEFAULT_MONITOR@", "--format=s16le", "--rate=48000", "--channels=1",
           "--latency-msec=1", "--raw", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  d->fd = ends[0];
  if (d->pid > 0) d->reader = std::thread([this] { d->read(); });
#endif
}

SinkRecorder::~SinkRecorder() {
#ifndef _WIN32
  if (d->pid > 0) {
    kill(d->pid, SIGTERM);
    waitpid(d->pid, nullptr, 0);
    d->reader.join();
  }
  if (d->fd >= 0) close(d->fd);
#endif
}

bool SinkRecorder::running() const {
  return d->pid > 0;
}

std::vector<SinkRecorder::Sound> SinkRecorder::sounds() const {
  std::lock_guard lock(d->mutex);
  return d->sounds;
}

std::optional<SinkRecorder::Clock::time_point> SinkRecorder::firstHeard(Clock::time_point from) const {
  std::lock_guard lock(d->mutex);
  for (const Sound& s : d->sounds)
    if (s.heardAt >= from) return s.heardAt;
  return std::nullopt;
}

}  // namespace testing_support
