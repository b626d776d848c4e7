// What reaches the default sink of the running PulseAudio server (PULSE_SERVER names another one), as
// it comes: `parec` records the sink's monitor with 1 ms of latency, and each stretch of sound louder
// than a floor is kept with the numbers of its first and last samples and the moment its first sample
// reached the sink. For the benches, which measure how soon sound is heard and how long the silences
// between sounds are.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

class SinkRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRate = 48000;

  // Sound is louder than `floor` (full scale 1); quiet stretches shorter than `bridgeSamples` (the
  // zero crossings of a tone) do not end it.
  explicit SinkRecorder(double floor = 0.01, int bridgeSamples = 24);
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;
  bool running() const;

  struct Sound {
    std::int64_t first = 0, last = 0;  // sample numbers of the recording, at kRate
    Clock::time_point heardAt;         // when the first sample reached the sink
  };
  // The stretches of sound so far, the last one perhaps still going on.
  std::vector<Sound> sounds() const;
  // When the first stretch of sound that began at or after `from` was heard, if one came.
  std::optional<Clock::time_point> firstHeard(Clock::time_point from) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace testing_support
