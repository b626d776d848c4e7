// The music's loop through the real desktop's media player, as the windows loop it.
//
// A window's player is given a track, and each time it reports the end of the track (state 1) it is
// told to play again, until the track has been played the given number of times. Meanwhile the monitor
// of the default sink is recorded (support/sink_recorder.h), asking for a latency that leaves the
// sink's timing as a hall's machine has it: 1000 ms unless --latency says otherwise. Needs a running
// PulseAudio server (PULSE_SERVER names another one).
//
//   music_bench --track FILE|ADDRESS [--passes N] [--tone SECONDS] [--seconds S] [--busy N]
//               [--latency MS] [--verbose]
//
// A relative FILE is read from the current folder; an http or https ADDRESS is played as the windows
// play it. With --tone, the track is first written as a 440 Hz tone that long, as the kind of file its
// name ends with (.wav, .mp3, .flac or .ogg); without it, a FILE that cannot be read ends the bench with
// 2. --seconds ends the music after that long however many passes have ended (a stream without end);
// --busy keeps N processors busy meanwhile, each by a process that counts without end. --verbose lists
// the time between the reported ends of the passes, and each silence heard, on the error output, where
// the memory the bench holds is told every 10 s. The last line is for scripts:
//   music_bench passes=300 stalls=0 start_ms=29.5 gap_median_ms=0.0 gap_worst_ms=0.0
//   held_worst_ms=0.1 latency_ms=1000 lost_ms=0.0 resident_start_mb=52.9 resident_end_mb=53.1
// - start_ms: from setting the address to the first sound at the sink;
// - gap_median_ms, gap_worst_ms: the silences at the sink between the passes (and any silence within
//   one) until the music is closed, measured in the recording's own samples.
// Another client's sound at the same sink is heard with the music: it hides silences, and a start
// while it sounds is heard at once.
// - held_worst_ms: the longest the window's thread spent in a call to the player (its address, play,
//   volume, close) or in the handling of one of its reports, less any time it waited for a processor
//   that other programs had;
// - latency_ms: the recording's latency;
// - lost_ms: the sink's time that the recording does not hold (the server lost it, or the recording
//   broke, both also told on the error output). A silence that touches lost data is left out of the
//   gaps, and so is a start that it hides: never counted as silence. -1 after a stall.
// - resident_start_mb, resident_end_mb: the memory the bench holds once the music is first heard, and
//   when it is closed (-1 where the system does not tell);
// - stalls: 1 when no pass ended within the track's length and 10 s (of an address, whose length is not
//   known beforehand, ten minutes); a watchdog thread then ends the run at once (with MUSIC_BENCH_HOLD
//   set in the environment, ten minutes later, for a debugger to look at the threads).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QTimer>

#include "platform/audio/decoder.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/real_desktop.h"
#include "platform/runtime.h"
#include "support/busy_processors.h"
#include "support/processor_waits.h"
#include "support/sink_recorder.h"
#include "support/sound_server.h"

#ifdef __linux__
#include <unistd.h>
#endif

using Clock = std::chrono::steady_clock;

namespace {

// A pass that has not ended this long after its track's own length is a stall.
constexpr auto kStallMargin = std::chrono::seconds(10);
constexpr auto kLongestAddressPass = std::chrono::minutes(10);

// The memory the process holds, in MB; -1 where the system does not tell.
double residentMb() {
#ifdef __linux__
  long long size = 0, resident = 0;
  if (std::ifstream("/proc/self/statm") >> size >> resident)
    return double(resident * sysconf(_SC_PAGESIZE)) / 1e6;
#endif
  return -1;
}

bool isAddress(const std::string& track) {
  return track.starts_with("http://") || track.starts_with("https://");
}

// A time drawn at random from [0, most).
std::chrono::microseconds randomWithin(std::chrono::milliseconds most) {
  static std::mt19937 draw(std::random_device{}());
  return std::chrono::microseconds(
      std::uniform_int_distribution<std::int64_t>(0, most.count() * 1000 - 1)(draw));
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class MusicWindow : public platform::Form {
 public:
  explicit MusicWindow(platform::Desktop& d) : platform::Form(d, "MusicWindow") {}
  platform::MediaPlayer WP{*this, "WP"};
};

struct Result {
  int passes = 0;
  bool stalled = false;
  double startMs = -1, gapMedianMs = -1, gapWorstMs = -1, heldWorstMs = 0;
  int latencyMs = 0;
  double lostMs = -1;
  double residentStartMb = -1, residentEndMb = -1;
};

void print(const Result& r) {
  std::printf(
      "music_bench passes=%d stalls=%d start_ms=%.1f gap_median_ms=%.1f gap_worst_ms=%.1f "
      "held_worst_ms=%.1f latency_ms=%d lost_ms=%.1f resident_start_mb=%.1f resident_end_mb=%.1f\n",
      r.passes, r.stalled ? 1 : 0, r.startMs, r.gapMedianMs, r.gapWorstMs, r.heldWorstMs, r.latencyMs,
      r.lostMs, r.residentStartMb, r.residentEndMb);
  std::fflush(stdout);
}

// The silences between the stretches of sound heard from `from` until the music was closed, in ms; a
// silence between two passes that was too short to split them counts as none. A silence that holds lost
// data is no measure, and neither are the ends of the passes that a loss may hide (one, and one more for
// each track's length that it spans). Silences after the close, between another client's sounds, are
// not the music's.
std::vector<double> silences(const testing_support::SinkRecorder& recorder, Clock::time_point from,
                             Clock::time_point until, int passes, std::int64_t trackSamples, bool verbose) {
  const auto sounds = recorder.sounds();
  std::vector<double> gaps;
  const auto first =
      std::find_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.heardAt >= from; });
  for (auto s = first; s != sounds.end() && std::next(s) != sounds.end(); ++s) {
    if (recorder.timeOf(s->last + 1) >= until) break;
    if (recorder.lostBetween(s->last, std::next(s)->first)) continue;
    gaps.push_back(double(std::next(s)->first - s->last - 1) * 1000.0 / testing_support::SinkRecorder::kRate);
    if (verbose)
      std::fprintf(stderr, "silence %.1f ms from %.6f s\n", gaps.back(),
                   std::chrono::duration<double>(recorder.timeOf(s->last + 1).time_since_epoch()).count());
  }
  int hidden = 0;
  for (const auto& loss : recorder.losses())
    if (recorder.timeOf(loss.first + loss.count) > from)
      hidden += 1 + int(trackSamples > 0 ? loss.count / trackSamples : 0);
  while (int(gaps.size()) < passes - 1 - hidden) gaps.push_back(0);
  return gaps;
}

// When sound was first heard at or after `from`: at `from` itself when another client's sound was
// playing then.
std::optional<Clock::time_point> onset(const testing_support::SinkRecorder& recorder,
                                       Clock::time_point from) {
  for (const auto& s : recorder.sounds()) {
    if (s.heardAt >= from) return s.heardAt;
    if (recorder.timeOf(s.last) >= from) return from;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string track;
  int passes = 100;
  double tone = 0, seconds = 0;
  int busyProcessors = 0;
  bool verbose = false;
  int latencyMs = testing_support::SinkRecorder::kDefaultLatencyMs;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--track") && i + 1 < argc)
      track = argv[++i];
    else if (!std::strcmp(argv[i], "--passes") && i + 1 < argc)
      passes = std::max(2, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--tone") && i + 1 < argc)
      tone = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--busy") && i + 1 < argc)
      busyProcessors = std::max(0, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--verbose"))
      verbose = true;
    else if (!std::strcmp(argv[i], "--latency") && i + 1 < argc)
      latencyMs = std::max(1, std::atoi(argv[++i]));
  }
  if (track.empty()) {
    std::fprintf(stderr,
                 "usage: music_bench --track FILE|ADDRESS [--passes N] [--tone SECONDS] [--seconds S] "
                 "[--busy N] [--latency MS] [--verbose]\n");
    return 2;
  }
  if (tone > 0 &&
      !testing_support::WriteTone(track, {.rate = 44100, .seconds = tone, .left = 0.5, .right = 0.5})) {
    std::fprintf(stderr, "cannot write %s\n", track.c_str());
    return 2;
  }
  Clock::duration stallLimit = kStallMargin;
  std::int64_t trackSamples = 0;
  if (isAddress(track)) {
    stallLimit += kLongestAddressPass;
  } else {
    if (std::error_code e; !std::filesystem::is_regular_file(track, e) || !std::ifstream(track)) {
      std::fprintf(stderr, "cannot read %s\n", track.c_str());
      return 2;
    }
    // The player reads a relative path from the program's folder; the bench's user means the current one.
    track = std::filesystem::absolute(track).string();
    // The track's length, where the engine reads it.
    if (const auto decoder = platform::audio::SoundDecoder::openFile(track, 48000, 1)) {
      trackSamples = decoder->declaredFrames();
      stallLimit += std::chrono::milliseconds(trackSamples / 48);
    }
  }

  Result result;
  result.latencyMs = latencyMs;
  {
    platform::Runtime runtime(argc, argv);
    platform::RealDesktop desktop("music_bench");
    testing_support::SinkRecorder recorder(0.01, 24, latencyMs);
    if (!recorder.running()) {
      std::fprintf(stderr, "no recording: %s\n", recorder.failure().c_str());
      return 2;
    }
    // The sink renders in blocks (50 ms at a high latency), timed from when the recording started: the
    // track starts at a moment of the block drawn at random, so that start_ms over runs is the program's
    // and not the place of a fixed wait within the block.
    std::this_thread::sleep_for(std::chrono::milliseconds(500) +
                                randomWithin(std::chrono::milliseconds(100)));

    MusicWindow window(desktop);
    desktop.dispatch([&] { window.Show(); });
    const auto timed = [&](auto&& call) {
      const testing_support::ProcessorWaits waits;
      const Clock::time_point from = Clock::now();
      call();
      const double held = msBetween(from, Clock::now()) - waits.ms();
      result.heldWorstMs = std::max(result.heldWorstMs, held);
    };

    // The watchdog: the window's thread may be the one that is stuck.
    std::atomic<Clock::rep> lastEnd{Clock::now().time_since_epoch().count()};
    std::atomic<int> passesEnded{0};
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Clock::now() - Clock::time_point(Clock::duration(lastEnd.load())) < stallLimit) continue;
        Result stalled;
        stalled.latencyMs = latencyMs;
        stalled.passes = passesEnded;
        stalled.stalled = true;
        print(stalled);
        if (std::getenv("MUSIC_BENCH_HOLD")) std::this_thread::sleep_for(std::chrono::seconds(600));
        std::_Exit(1);
      }
    });

    window.WP.PlayStateChange = [&](int state) {
      timed([&] {
        if (state != 1) return;
        const Clock::time_point now = Clock::now();
        if (verbose)
          std::fprintf(stderr, "pass %d ended after %.1f ms\n", result.passes + 1,
                       msBetween(Clock::time_point(Clock::duration(lastEnd.load())), now));
        lastEnd = now.time_since_epoch().count();
        passesEnded = result.passes + 1;
        if (++result.passes < passes)
          window.WP.play();
        else
          platform::Runtime::quit();
      });
    };
    // The memory once the music is first heard, and every 10 s; the end after --seconds.
    QTimer memory;
    const Clock::time_point began = Clock::now();
    double reportAt = 0;
    QObject::connect(&memory, &QTimer::timeout, [&] {
      if (result.residentStartMb < 0 && onset(recorder, began)) result.residentStartMb = residentMb();
      const double s = std::chrono::duration<double>(Clock::now() - began).count();
      if (verbose && s >= reportAt) {
        std::fprintf(stderr, "resident %.1f MB at %.0f s\n", residentMb(), s);
        reportAt += 10;
      }
      if (seconds > 0 && s >= seconds) platform::Runtime::quit();
    });
    memory.start(100);
    const testing_support::BusyProcessors busy(busyProcessors);
    timed([&] { window.WP.setVolume(100); });
    const Clock::time_point start = Clock::now();
    timed([&] { window.WP.setURL(track); });
    runtime.exec();
    const Clock::time_point closed = Clock::now();
    result.residentEndMb = residentMb();
    timed([&] { window.WP.close(); });
    done = true;
    watchdog.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last sound through the sink
    if (!recorder.heardUntil(Clock::now(), std::chrono::milliseconds(latencyMs + 5000)))
      std::fprintf(stderr, "the recording stopped: %s\n",
                   recorder.failure().empty() ? "the server fell behind" : recorder.failure().c_str());

    const auto heard = onset(recorder, start);
    if (heard && !recorder.lostBetween(start, *heard)) result.startMs = msBetween(start, *heard);
    std::vector<double> gaps = silences(recorder, start, closed, passes, trackSamples, verbose);
    result.lostMs = recorder.lostMs();
    if (result.lostMs > 0)
      std::fprintf(stderr, "the recording lost %.1f ms: the silences it touched are left out\n",
                   result.lostMs);
    if (!gaps.empty()) {
      std::sort(gaps.begin(), gaps.end());
      result.gapMedianMs = gaps[gaps.size() / 2];
      result.gapWorstMs = gaps.back();
    }
    desktop.dispatch([&] { window.Unload(); });
  }
  print(result);
  return 0;
}
