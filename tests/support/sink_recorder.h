// What reaches the default sink of the running PulseAudio server (PULSE_SERVER names another one), as
// it comes: the sink's monitor is recorded through libpulse, and each stretch of sound louder than a
// floor is kept with the numbers of its first and last samples. For the benches, which measure how soon
// sound is heard and how long the silences between sounds are.
//
// The recorder asks for a latency of its own (1 s unless told), and the server runs the sink at the
// lowest latency that its clients ask for: a recorder that asks for a few ms makes the sink take its
// streams' sound in small pieces, which hides the silences that a hall hears when nobody records.
//
// The sink and its monitor run on the system clock, so the recording's sample numbers are a clock. The
// moment a block of samples arrives says little (at a long latency they come in bursts, and the sink
// takes its sound up to its own latency before it plays it), so the server is asked every 50 ms how far
// ahead the sink is and how much it has recorded: that gives the moment the recording's first sample
// was played, and every sample is timed from it, by the readings near it.
//
// What the recording lost keeps its place in the numbering and is kept apart, never taken for silence:
// the holes that the server marks in the stream, data that it dropped unmarked (a later start read from
// then on), and what never came once the stream broke or moved to another sink.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class SinkRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRate = 48000;
  static constexpr int kDefaultLatencyMs = 1000;

  // Sound is louder than `floor` (full scale 1); quiet stretches shorter than `bridgeSamples` (the
  // zero crossings of a tone) do not end it. Waits until the recording has begun, for 5 s at most.
  explicit SinkRecorder(double floor = 0.01, int bridgeSamples = 24, int latencyMs = kDefaultLatencyMs);
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;
  // Whether the recording goes on: false when it did not begin or broke, and failure() tells why.
  bool running() const;
  std::string failure() const;

  // Waits until the recording holds what the sink played up to `moment`, for `timeout` at most; false
  // when it did not come (the stream broke or the server fell behind): what is missing up to the
  // moment is then lost, and the recording ends.
  bool heardUntil(Clock::time_point moment, Clock::duration timeout);

  struct Sound {
    std::int64_t first = 0, last = 0;  // sample numbers of the recording, at kRate
    Clock::time_point heardAt;         // when the sink played the first sample
  };
  // The stretches of sound so far, the last one perhaps still going on. Sound on both sides of a hole
  // is two stretches (data dropped unmarked may lie within one).
  std::vector<Sound> sounds() const;
  // When the first stretch of sound that began at or after `from` was heard, if one came.
  std::optional<Clock::time_point> firstHeard(Clock::time_point from) const;

  // Sample numbers that the recording does not hold, or holds with data missing among them.
  struct Loss {
    std::int64_t first = 0, count = 0;
  };
  std::vector<Loss> losses() const;
  // The sink's time that the losses span.
  double lostMs() const;
  // Whether any sample from `first` to `last` (sample numbers) or from `from` to `to` was lost.
  bool lostBetween(std::int64_t first, std::int64_t last) const;
  bool lostBetween(Clock::time_point from, Clock::time_point to) const;

  // When the sink played a sample.
  Clock::time_point timeOf(std::int64_t sample) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace testing_support
