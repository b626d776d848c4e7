// The output stream on Linux: a playback stream on the engine's connection to the sound server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "platform/audio/output_stream.h"
#include "platform/audio/server_connection.h"

namespace platform::audio {

class SoundOutput {
 public:
  std::shared_ptr<ServerConnection> connection = ServerConnection::shared();
};

std::shared_ptr<SoundOutput> holdSoundOutput() {
  return std::make_shared<SoundOutput>();
}

namespace {

using Clock = std::chrono::steady_clock;

// The first stream waits this long for a connection that is being made, and a new stream this long
// for the server to take it.
constexpr int kFirstConnectionMs = 1000;
constexpr int kOpenMs = 1000;
// A stream that the server did not take is asked for again after this long at the earliest.
constexpr auto kRefusedFor = std::chrono::milliseconds(500);
// How far the device has played is asked of the server again once what is known is this old; in
// between it is reckoned by the clock while the device plays.
constexpr auto kProgressAge = std::chrono::milliseconds(10);

}  // namespace

struct OutputStream::Impl {
  Impl(int bufferMs, int aheadMs) : bufferMs(bufferMs), aheadMs(aheadMs) {}

  // In the connection's thread.
  static void stateChanged(pa_stream* stream, void* self) {
    auto* impl = static_cast<Impl*>(self);
    impl->state = pa_stream_get_state(stream);
    impl->server->signal();
  }
  static void progressCame(pa_stream*, void* self) {
    auto* impl = static_cast<Impl*>(self);
    impl->progressAt = Clock::now();
    impl->progressKnown = true;
  }

  std::int64_t usOf(std::int64_t bytes) const {
    return bytes * 1000000 / (std::int64_t(spec.rate) * std::int64_t(pa_frame_size(&spec)));
  }
  std::int64_t framesOf(std::int64_t us) const { return us * std::int64_t(spec.rate) / 1000000; }

  int bufferMs;
  int aheadMs;
  std::shared_ptr<ServerConnection> server = ServerConnection::shared();
  pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 0, 0};
  bool prepared = false;
  pa_stream* stream = nullptr;  // its calls under the connection's lock
  std::atomic<pa_stream_state_t> state{PA_STREAM_UNCONNECTED};
  std::int64_t bytesWritten = 0;  // since the stream started
  // A stream the server did not take, and when.
  bool refused = false;
  Clock::time_point refusedAt;
  // Under the connection's lock: the question for the device's progress that is on its way, when the
  // last answer came, and the most the device has been seen to have played.
  pa_operation* asked = nullptr;
  Clock::time_point progressAt;
  bool progressKnown = false;
  std::int64_t playedUs = 0;
  std::vector<float> scratch;
};

OutputStream::OutputStream(int bufferMs, int aheadMs) : d(std::make_unique<Impl>(bufferMs, aheadMs)) {}

OutputStream::~OutputStream() {
  close();
}

bool OutputStream::prepare() {
  if (d->prepared) return true;
  const ServerConnection::Format format = d->server->format(kFirstConnectionMs);
  d->spec.rate = std::uint32_t(format.rate);
  d->spec.channels = std::uint8_t(format.channels);
  d->prepared = true;
  return true;
}

int OutputStream::rate() const {
  return int(d->spec.rate);
}

int OutputStream::channels() const {
  return d->spec.channels;
}

bool OutputStream::usable() const {
  return d->stream && d->state == PA_STREAM_READY;
}

bool OutputStream::open() {
  if (usable()) return true;
  if (!prepare()) return false;
  close();
  if (!d->server->ready() || (d->refused && Clock::now() - d->refusedAt < kRefusedFor)) return false;
  bool connecting = false;
  {
    ServerConnection::Locked lock(*d->server);
    pa_context* context = lock.context();
    pa_channel_map map;
    pa_channel_map_init_auto(&map, d->spec.channels, PA_CHANNEL_MAP_DEFAULT);
    if (context) d->stream = pa_stream_new(context, "sound", &d->spec, &map);
    if (d->stream) {
      d->state = PA_STREAM_CREATING;
      pa_stream_set_state_callback(d->stream, Impl::stateChanged, d.get());
      pa_stream_set_latency_update_callback(d->stream, Impl::progressCame, d.get());
      // The server keeps the stream's buffer at the length asked for, and starts it once it is full.
      pa_buffer_attr buffer;
      buffer.maxlength = std::uint32_t(-1);
      buffer.tlength = std::uint32_t(pa_usec_to_bytes(pa_usec_t(d->bufferMs) * PA_USEC_PER_MSEC, &d->spec));
      buffer.prebuf = std::uint32_t(-1);
      buffer.minreq = std::uint32_t(-1);
      buffer.fragsize = std::uint32_t(-1);
      connecting = pa_stream_connect_playback(d->stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                              nullptr) == 0;
    }
  }
  if (connecting) d->server->waitFor([this] { return d->state != PA_STREAM_CREATING; }, kOpenMs);
  if (!usable()) {
    close();
    d->refused = true;
    d->refusedAt = Clock::now();
    return false;
  }
  d->refused = false;
  d->bytesWritten = 0;
  d->playedUs = 0;
  d->progressKnown = false;
  return true;
}

std::size_t OutputStream::room() const {
  if (!usable()) return 0;
  // Ahead of the device: the server keeps what goes beyond the latency asked for in the stream's queue.
  if (d->aheadMs > 0)
    return std::size_t(
        std::max<std::int64_t>(d->framesOf(std::int64_t(d->aheadMs) * 1000 - (writtenUs() - playedUs())), 0));
  ServerConnection::Locked lock(*d->server);
  const std::size_t bytes = pa_stream_writable_size(d->stream);
  return bytes == std::size_t(-1) ? 0 : bytes / pa_frame_size(&d->spec);
}

std::size_t OutputStream::write(const float* samples, std::size_t frames, float gain) {
  if (!usable()) return 0;
  if (d->aheadMs > 0) frames = std::min(frames, room());
  ServerConnection::Locked lock(*d->server);
  const std::size_t frameBytes = pa_frame_size(&d->spec);
  if (d->aheadMs == 0) {
    const std::size_t writable = pa_stream_writable_size(d->stream);
    frames = std::min(frames, writable == std::size_t(-1) ? 0 : writable / frameBytes);
  }
  if (frames == 0) return 0;
  const std::size_t count = frames * d->spec.channels;
  d->scratch.resize(count);
  for (std::size_t i = 0; i < count; ++i) d->scratch[i] = samples[i] * gain;
  if (pa_stream_write(d->stream, d->scratch.data(), frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
    return 0;
  d->bytesWritten += std::int64_t(frames * frameBytes);
  return frames;
}

std::int64_t OutputStream::writtenUs() const {
  return d->spec.rate ? d->usOf(d->bytesWritten) : 0;
}

// What the server last told of the device's progress (what the stream gave the sink, less what the
// sink holds), carried on by the clock since; never more than was written, and never going back.
std::int64_t OutputStream::playedUs() const {
  if (!usable()) return 0;
  ServerConnection::Locked lock(*d->server);
  const Clock::time_point now = Clock::now();
  if (d->asked && pa_operation_get_state(d->asked) != PA_OPERATION_RUNNING) {
    pa_operation_unref(d->asked);
    d->asked = nullptr;
  }
  if (!d->asked && (!d->progressKnown || now - d->progressAt > kProgressAge))
    d->asked = pa_stream_update_timing_info(d->stream, nullptr, nullptr);
  const pa_timing_info* progress = d->progressKnown ? pa_stream_get_timing_info(d->stream) : nullptr;
  if (progress && !progress->read_index_corrupt) {
    // The sink plays what it holds whether or not the stream still gives it sound; once the stream has
    // run dry, nothing beyond what the sink took.
    const std::int64_t taken = d->usOf(std::max<std::int64_t>(progress->read_index, 0));
    const std::int64_t since =
        std::chrono::duration_cast<std::chrono::microseconds>(now - d->progressAt).count();
    const std::int64_t us =
        std::min(taken - std::int64_t(progress->sink_usec) + since, progress->playing ? writtenUs() : taken);
    d->playedUs = std::max(d->playedUs, std::min(us, writtenUs()));
  }
  return d->playedUs;
}

// The server drops what the stream's queue holds; the device plays out what it has taken. What the device
// had played by then is all that stays written: the estimate may be a few ms off, which only moves how
// far ahead the next sound is written.
void OutputStream::cut() {
  if (!usable()) return;
  const std::int64_t played = playedUs();
  {
    ServerConnection::Locked lock(*d->server);
    if (pa_operation* dropped = pa_stream_flush(d->stream, nullptr, nullptr)) {
      pa_operation_unref(dropped);
      const std::int64_t frameBytes = std::int64_t(pa_frame_size(&d->spec));
      d->bytesWritten = std::min(d->bytesWritten, d->framesOf(played) * frameBytes);
      d->playedUs = std::min(d->playedUs, writtenUs());
      return;
    }
  }
  // The server did not take the request: a new stream, and the old one's sound goes with it.
  close();
  open();
}

void OutputStream::close() {
  if (d->stream) {
    ServerConnection::Locked lock(*d->server);
    if (d->asked) pa_operation_unref(d->asked);
    d->asked = nullptr;
    pa_stream_set_state_callback(d->stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(d->stream, nullptr, nullptr);
    pa_stream_disconnect(d->stream);
    pa_stream_unref(d->stream);
    d->stream = nullptr;
  }
  d->state = PA_STREAM_UNCONNECTED;
}

}  // namespace platform::audio
