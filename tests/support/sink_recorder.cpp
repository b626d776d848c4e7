#include "support/sink_recorder.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#ifdef TALLAMO_PULSE
#include <pulse/pulseaudio.h>
#endif

namespace testing_support {

namespace {

using Clock = SinkRecorder::Clock;

// A reading holds once this many readings have come after it: a server that is late to answer reads a
// later start for a moment, and the earliest start of the readings that follow is the true one.
constexpr std::size_t kSettles = 10;
// A start later than the one before by this much or more is data that the server dropped unmarked.
constexpr double kStepSeconds = 0.001;

Clock::duration samplesTime(std::int64_t samples) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(samples * 1000000000 / SinkRecorder::kRate));
}

}  // namespace

struct SinkRecorder::Impl {
  double floor = 0.01;
  int bridge = 24;
  int latencyMs = kDefaultLatencyMs;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::string failure;
  bool began = false, ended = false;
  std::vector<Sound> sounds;
  std::vector<Loss> holes;   // what the server marked as missing, or what never came
  std::int64_t samples = 0;  // recorded or lost so far
  bool soundGoesOn = false;  // the last stretch may go on with the next sample

  // The sink's clock as read: the moment the recording's sample 0 was played, by the sample that the
  // server had recorded when it read it.
  struct Reading {
    std::int64_t sample;
    double start;  // seconds of Clock
  };
  std::vector<Reading> readings;

  void take(const std::int16_t* block, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, ++samples) {
      if (std::abs(block[i]) <= floor * 32768) continue;
      if (soundGoesOn && samples - sounds.back().last <= bridge)
        sounds.back().last = samples;
      else
        sounds.push_back({samples, samples, {}});
      soundGoesOn = true;
    }
  }

  void lose(std::int64_t count) {
    if (count <= 0) return;
    holes.push_back({samples, count});
    samples += count;
    soundGoesOn = false;
  }

  // The readings that have settled, each with the earliest start of those that came after it. The
  // sink's clock and this process's may drift apart a little over a long run: each sample is timed by
  // the readings near it.
  std::vector<Reading> clock() const {
    std::vector<Reading> settled;
    for (std::size_t i = 0; i + kSettles < readings.size(); ++i) {
      Reading r = readings[i];
      for (std::size_t j = i + 1; j <= i + kSettles; ++j) r.start = std::min(r.start, readings[j].start);
      settled.push_back(r);
    }
    if (settled.empty() && !readings.empty())
      settled.push_back(
          *std::min_element(readings.begin(), readings.end(),
                            [](const Reading& a, const Reading& b) { return a.start < b.start; }));
    return settled;
  }

  // The holes, and the stretch before each step of the clock: the server dropped data somewhere in it,
  // so the stretch spans more of the sink's time than its samples.
  std::vector<Loss> losses(const std::vector<Reading>& c) const {
    std::vector<Loss> all = holes;
    for (std::size_t i = 1; i < c.size(); ++i) {
      const double step = c[i].start - c[i - 1].start;
      if (step >= kStepSeconds) all.push_back({c[i - 1].sample, c[i].sample - c[i - 1].sample});
    }
    std::sort(all.begin(), all.end(), [](const Loss& a, const Loss& b) { return a.first < b.first; });
    return all;
  }

  Clock::time_point timeOf(const std::vector<Reading>& c, std::int64_t sample) const {
    if (c.empty()) return Clock::time_point::max();
    const auto after = std::lower_bound(c.begin(), c.end(), sample,
                                        [](const Reading& r, std::int64_t s) { return r.sample < s; });
    const double start = (after == c.end() ? c.back() : *after).start;
    return Clock::time_point(
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(start))) +
           samplesTime(sample);
  }

#ifdef TALLAMO_PULSE
  // The sink's clock is read this often, whether sound comes or not.
  static constexpr pa_usec_t kReadClockEveryUs = 50 * PA_USEC_PER_MSEC;

  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  pa_time_event* readTimer = nullptr;

  void fail(const std::string& why) {
    std::lock_guard lock(mutex);
    if (failure.empty()) failure = why;
    ended = true;
    changed.notify_all();
  }

  static void contextChanged(pa_context* c, void* self) {
    auto* d = static_cast<Impl*>(self);
    switch (pa_context_get_state(c)) {
      case PA_CONTEXT_READY:
        d->record();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        d->fail(std::string("the sound server: ") + pa_strerror(pa_context_errno(c)));
        break;
      default:
        break;
    }
  }

  void record() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(kRate), 1};
    stream = pa_stream_new(context, "sink recorder", &spec, nullptr);
    if (!stream) return fail("no record stream");
    pa_stream_set_state_callback(stream, streamChanged, this);
    pa_stream_set_read_callback(stream, readable, this);
    pa_stream_set_moved_callback(
        stream,
        [](pa_stream*, void* self) { static_cast<Impl*>(self)->fail("the recording moved to another sink"); },
        this);
    // The server's queue for the recording holds as much as it can (4 MiB, 40 s here), so that a
    // recorder that is late to read loses nothing.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs) * PA_USEC_PER_MSEC, &spec));
    buffer.tlength = buffer.prebuf = buffer.minreq = std::uint32_t(-1);
    if (pa_stream_connect_record(stream, "@DEFAULT_MONITOR@", &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
      fail(std::string("recording the sink's monitor: ") + pa_strerror(pa_context_errno(context)));
  }

  static void streamChanged(pa_stream* s, void* self) {
    auto* d = static_cast<Impl*>(self);
    switch (pa_stream_get_state(s)) {
      case PA_STREAM_READY: {
        d->readTimer = pa_context_rttime_new(d->context, pa_rtclock_now(), timeToRead, d);
        std::lock_guard lock(d->mutex);
        d->began = true;
        d->changed.notify_all();
        break;
      }
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        d->fail(std::string("the recording broke: ") + pa_strerror(pa_context_errno(d->context)));
        break;
      default:
        break;
    }
  }

  static void readable(pa_stream* s, std::size_t, void* self) {
    auto* d = static_cast<Impl*>(self);
    std::lock_guard lock(d->mutex);
    if (d->ended) return;
    for (;;) {
      const void* data = nullptr;
      std::size_t bytes = 0;
      if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) break;
      if (data)
        d->take(static_cast<const std::int16_t*>(data), bytes / 2);
      else
        d->lose(std::int64_t(bytes / 2));  // a hole: the server sent data that did not come
      pa_stream_drop(s);
    }
    d->changed.notify_all();
  }

  static void timeToRead(pa_mainloop_api*, pa_time_event* e, const struct timeval*, void* self) {
    auto* d = static_cast<Impl*>(self);
    if (pa_operation* o = pa_stream_update_timing_info(d->stream, readClock, self)) pa_operation_unref(o);
    pa_context_rttime_restart(d->context, e, pa_rtclock_now() + kReadClockEveryUs);
  }

  // The server tells, at one moment, how far ahead of what is heard the sink has taken its sound
  // (sink_usec, for a monitor) and how many samples it has recorded by then (the write index, and the
  // source's latency for those still on their way): the moment sample 0 was heard follows.
  static void readClock(pa_stream* s, int ok, void* self) {
    auto* d = static_cast<Impl*>(self);
    const Clock::time_point now = Clock::now();
    const auto wallNow = std::chrono::system_clock::now();
    std::lock_guard lock(d->mutex);
    const pa_timing_info* t = pa_stream_get_timing_info(s);
    if (!ok || !t || t->write_index_corrupt) return;
    // The timing's moment is the server's wall clock; this process's own reading of both clocks
    // brings it to Clock.
    const double wall = std::chrono::duration<double>(wallNow.time_since_epoch()).count();
    const double moment = std::chrono::duration<double>(now.time_since_epoch()).count() -
                          (wall - double(t->timestamp.tv_sec) - double(t->timestamp.tv_usec) / 1e6);
    const std::int64_t recorded = t->write_index / 2;
    const double start =
        moment + double(t->sink_usec) / 1e6 - double(t->source_usec) / 1e6 - double(recorded) / kRate;
    d->readings.push_back({recorded, start});
  }
#endif
};

SinkRecorder::SinkRecorder(double floor, int bridgeSamples, int latencyMs) : d(std::make_unique<Impl>()) {
  d->floor = floor;
  d->bridge = bridgeSamples;
  d->latencyMs = std::max(1, latencyMs);
#ifdef TALLAMO_PULSE
  d->loop = pa_threaded_mainloop_new();
  if (!d->loop) {
    d->failure = "no main loop for libpulse";
    return;
  }
  pa_threaded_mainloop_lock(d->loop);
  d->context = pa_context_new(pa_threaded_mainloop_get_api(d->loop), "sink recorder");
  pa_context_set_state_callback(d->context, Impl::contextChanged, d.get());
  if (pa_context_connect(d->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    d->failure = std::string("the sound server: ") + pa_strerror(pa_context_errno(d->context));
  else
    pa_threaded_mainloop_start(d->loop);
  pa_threaded_mainloop_unlock(d->loop);
  std::unique_lock lock(d->mutex);
  d->changed.wait_for(lock, std::chrono::seconds(5),
                      [&] { return d->began || d->ended || !d->failure.empty(); });
  if (!d->began && d->failure.empty()) d->failure = "the recording did not begin within 5 s";
#else
  d->failure = "the recorder needs libpulse";
#endif
}

SinkRecorder::~SinkRecorder() {
#ifdef TALLAMO_PULSE
  if (!d->loop) return;
  pa_threaded_mainloop_lock(d->loop);
  if (d->readTimer) pa_threaded_mainloop_get_api(d->loop)->time_free(d->readTimer);
  if (d->stream) {
    pa_stream_set_state_callback(d->stream, nullptr, nullptr);
    pa_stream_set_read_callback(d->stream, nullptr, nullptr);
    pa_stream_set_moved_callback(d->stream, nullptr, nullptr);
    pa_stream_disconnect(d->stream);
    pa_stream_unref(d->stream);
  }
  if (d->context) {
    pa_context_set_state_callback(d->context, nullptr, nullptr);
    pa_context_disconnect(d->context);
    pa_context_unref(d->context);
  }
  pa_threaded_mainloop_unlock(d->loop);
  pa_threaded_mainloop_stop(d->loop);
  pa_threaded_mainloop_free(d->loop);
#endif
}

bool SinkRecorder::running() const {
  std::lock_guard lock(d->mutex);
  return d->began && !d->ended;
}

std::string SinkRecorder::failure() const {
  std::lock_guard lock(d->mutex);
  return d->failure;
}

bool SinkRecorder::heardUntil(Clock::time_point moment, Clock::duration timeout) {
  std::unique_lock lock(d->mutex);
  // Until the samples have come and the clock has settled past the moment.
  const auto covered = [&] {
    const auto c = d->clock();
    return !c.empty() && d->timeOf(c, d->samples) >= moment && d->timeOf(c, c.back().sample) >= moment;
  };
  if (d->changed.wait_for(lock, timeout, [&] { return d->ended || covered(); }) && !d->ended) return true;
  // What never came is lost, up to the moment.
  const auto c = d->clock();
  if (c.empty()) return false;
  const double missing = std::chrono::duration<double>(moment - d->timeOf(c, d->samples)).count();
  if (missing > 0) d->lose(std::int64_t(missing * kRate));
  d->ended = true;  // what comes later would be out of its place
  return false;
}

std::vector<SinkRecorder::Sound> SinkRecorder::sounds() const {
  std::lock_guard lock(d->mutex);
  const auto c = d->clock();
  std::vector<Sound> sounds = d->sounds;
  for (Sound& s : sounds) s.heardAt = d->timeOf(c, s.first);
  return sounds;
}

std::optional<Clock::time_point> SinkRecorder::firstHeard(Clock::time_point from) const {
  for (const Sound& s : sounds())
    if (s.heardAt >= from) return s.heardAt;
  return std::nullopt;
}

std::vector<SinkRecorder::Loss> SinkRecorder::losses() const {
  std::lock_guard lock(d->mutex);
  return d->losses(d->clock());
}

double SinkRecorder::lostMs() const {
  std::lock_guard lock(d->mutex);
  const auto c = d->clock();
  double lost = 0;
  for (const Loss& l : d->losses(c))
    lost += std::chrono::duration<double, std::milli>(d->timeOf(c, l.first + l.count) - d->timeOf(c, l.first))
                .count();
  return lost;
}

bool SinkRecorder::lostBetween(std::int64_t first, std::int64_t last) const {
  const auto all = losses();
  return std::any_of(all.begin(), all.end(),
                     [&](const Loss& l) { return l.first <= last && l.first + l.count > first; });
}

bool SinkRecorder::lostBetween(Clock::time_point from, Clock::time_point to) const {
  std::lock_guard lock(d->mutex);
  const auto c = d->clock();
  const auto all = d->losses(c);
  return std::any_of(all.begin(), all.end(), [&](const Loss& l) {
    return d->timeOf(c, l.first) <= to && d->timeOf(c, l.first + l.count) > from;
  });
}

Clock::time_point SinkRecorder::timeOf(std::int64_t sample) const {
  std::lock_guard lock(d->mutex);
  return d->timeOf(d->clock(), sample);
}

}  // namespace testing_support
