// How soon a sound is heard after the program asks for it, on the real desktop's system sound.
//
// Plays a sound file through the real desktop a number of times, 1.5 s apart so that each starts on a
// silent stream, while the monitor of the default sink is recorded (support/sink_recorder.h), asking
// for a latency that leaves the sink's timing as a hall's machine has it: 1000 ms unless --latency
// says otherwise. For each call the onset is the time from the call to the moment the sink plays the
// first sample louder than -40 dBFS, less the time that the file itself takes to get that loud. The
// first sound also opens the stream and is reported apart. Needs a running PulseAudio server
// (PULSE_SERVER names another one).
//
//   sound_bench [--sounds N] [--file PATH] [--latency MS] [--busy N] [--player COMMAND]
//
// The file is the warning sound of the program folder beside the bench unless given. --busy keeps N
// processors busy while the sounds play, each by a process that counts without end; --player plays each
// sound with another program instead (COMMAND FILE, such as paplay FILE), to compare; FILE may then be
// anything that program plays, such as a web address. Each onset is listed on the error output, with
// how long the sound was heard and in how many pieces (stretches of sound apart by more than half a
// millisecond); the last line is for scripts:
//   sound_bench sounds=10 first_ms=3.0 median_ms=2.4 worst_ms=2.7 latency_ms=1000 lost_ms=0.0
//   pieces_worst=1 length_min_ms=460.1 length_max_ms=460.2
// lost_ms is the sink's time that the recording does not hold (told on the error output too): a sound
// whose onset may lie in lost data is left out of the figures, never counted as late (first_ms is then
// -1), and so are its pieces and length. A sound not heard at all before the next call ends the bench
// with 1.
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/decoder.h"
#include "platform/files.h"
#include "platform/real_desktop.h"
#include "platform/runtime.h"
#include "support/busy_processors.h"
#include "support/sink_recorder.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr double kLoud = 0.01;  // -40 dBFS
constexpr std::chrono::milliseconds kApart{1500};

// A time drawn at random from [0, most). The sink renders in blocks (50 ms at a high latency): each
// sound is asked for at a moment of the block drawn at random, so that the onsets over a run are the
// program's and not the place of a fixed wait within the block.
std::chrono::microseconds randomWithin(std::chrono::milliseconds most) {
  static std::mt19937 draw(std::random_device{}());
  return std::chrono::microseconds(
      std::uniform_int_distribution<std::int64_t>(0, most.count() * 1000 - 1)(draw));
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "sound_bench records through PulseAudio and runs where it does\n");
  return 2;
#else
  int sounds = 10;
  int latencyMs = testing_support::SinkRecorder::kDefaultLatencyMs;
  int busyProcessors = 0;
  std::string file, player;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sounds") && i + 1 < argc)
      sounds = std::max(2, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--latency") && i + 1 < argc)
      latencyMs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--file") && i + 1 < argc)
      file = argv[++i];
    else if (!std::strcmp(argv[i], "--busy") && i + 1 < argc)
      busyProcessors = std::max(0, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--player") && i + 1 < argc)
      player = argv[++i];
  }
  platform::Runtime runtime(argc, argv);
  platform::RealDesktop desktop("sound_bench");
  if (file.empty()) file = desktop.programPath("\\sound\\Warn\\Default.wav");
  // How long the file takes to get loud. Another player may be given what the bench does not decode,
  // such as a web address: its sound is taken to start at once.
  double leadMs = 0;
  if (const auto samples = platform::audio::decodeSoundFile(file, kRate, 1)) {
    const auto lead =
        std::find_if(samples->begin(), samples->end(), [](float s) { return std::abs(s) > kLoud; });
    leadMs = double(lead - samples->begin()) * 1000.0 / kRate;
  } else if (player.empty()) {
    std::fprintf(stderr, "cannot decode %s\n", file.c_str());
    return 2;
  }

  testing_support::SinkRecorder recorder(kLoud, 24, latencyMs);
  if (!recorder.running()) {
    std::fprintf(stderr, "no recording: %s\n", recorder.failure().c_str());
    return 2;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500) + randomWithin(std::chrono::milliseconds(100)));
  std::vector<Clock::time_point> calls;
  // Another player is given the file as the system names it, the program folder's sound included.
  const std::string played = platform::fileExists(file) ? platform::resolvePath(file) : file;
  {
    const testing_support::BusyProcessors busy(busyProcessors);
    for (int i = 0; i < sounds; ++i) {
      calls.push_back(Clock::now());
      if (player.empty())
        desktop.playSound(file);
      else
        QProcess::startDetached(QString::fromStdString(player), {QString::fromStdString(played)});
      std::this_thread::sleep_for(kApart + randomWithin(std::chrono::milliseconds(100)));
    }
  }
  if (!recorder.heardUntil(Clock::now(), std::chrono::milliseconds(latencyMs + 5000)))
    std::fprintf(stderr, "the recording stopped: %s\n",
                 recorder.failure().empty() ? "the server fell behind" : recorder.failure().c_str());

  // A sound's onset is unknown when the recording lost data between its call and the first sound
  // heard after it (the sound may have begun in what was lost), or before the next call when none was.
  using Onset = std::optional<double>;
  std::vector<Onset> onsets;
  int unheard = 0;
  int piecesWorst = 0;
  double lengthMin = -1, lengthMax = -1;
  const auto stretches = recorder.sounds();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Clock::time_point call = calls[i];
    const Clock::time_point next = i + 1 < calls.size() ? calls[i + 1] : call + kApart;
    std::optional<Clock::time_point> heard = recorder.firstHeard(call);
    if (heard && *heard >= next) heard.reset();
    const double at = std::chrono::duration<double>(call.time_since_epoch()).count();
    if (recorder.lostBetween(call, heard.value_or(next))) {
      onsets.emplace_back();
      std::fprintf(stderr, "sound %zu (called at %.6f s): onset unknown, the recording lost data\n", i + 1,
                   at);
    } else if (!heard) {
      onsets.emplace_back();
      ++unheard;
      std::fprintf(stderr, "sound %zu (called at %.6f s) was not heard\n", i + 1, at);
    } else {
      onsets.push_back(msBetween(call, *heard) - leadMs);
      // Its pieces: the stretches heard from its onset until the next call.
      int pieces = 0;
      std::int64_t first = -1, last = -1;
      for (const auto& piece : stretches)
        if (piece.heardAt >= *heard && piece.heardAt < next) {
          ++pieces;
          if (first < 0) first = piece.first;
          last = piece.last;
        }
      const double length = double(last - first + 1) * 1000.0 / testing_support::SinkRecorder::kRate;
      if (!recorder.lostBetween(*heard, next)) {
        piecesWorst = std::max(piecesWorst, pieces);
        lengthMin = lengthMin < 0 ? length : std::min(lengthMin, length);
        lengthMax = std::max(lengthMax, length);
      }
      std::fprintf(stderr, "sound %zu (called at %.6f s): onset %.1f ms, heard %.1f ms in %d piece%s\n",
                   i + 1, at, *onsets.back(), length, pieces, pieces == 1 ? "" : "s");
    }
  }
  if (unheard) return 1;
  std::vector<double> later;
  for (std::size_t i = 1; i < onsets.size(); ++i)
    if (onsets[i]) later.push_back(*onsets[i]);
  std::sort(later.begin(), later.end());
  const double lostMs = recorder.lostMs();
  if (lostMs > 0)
    std::fprintf(stderr, "the recording lost %.1f ms: the onsets it touched are left out\n", lostMs);
  std::printf(
      "sound_bench sounds=%d first_ms=%.1f median_ms=%.1f worst_ms=%.1f latency_ms=%d lost_ms=%.1f "
      "pieces_worst=%d length_min_ms=%.1f length_max_ms=%.1f\n",
      sounds, onsets.front().value_or(-1), later.empty() ? -1 : later[later.size() / 2],
      later.empty() ? -1 : later.back(), latencyMs, lostMs, piecesWorst, lengthMin, lengthMax);
  return 0;
#endif
}
