#include "platform/audio/server_connection.h"

#include <QCoreApplication>
#include <chrono>

namespace platform::audio {

namespace {

// How long after a failed or lost connection the next attempt is made.
constexpr pa_usec_t kRetryUs = 500 * PA_USEC_PER_MSEC;

}  // namespace

std::shared_ptr<ServerConnection> ServerConnection::shared() {
  static std::mutex mutex;
  static std::weak_ptr<ServerConnection> current;
  std::lock_guard lock(mutex);
  if (std::shared_ptr<ServerConnection> connection = current.lock()) return connection;
  std::shared_ptr<ServerConnection> connection(new ServerConnection);
  current = connection;
  return connection;
}

ServerConnection::ServerConnection() : loop_(pa_threaded_mainloop_new()) {
  const QString application = QCoreApplication::applicationName();
  name_ = application.isEmpty() ? std::string("Tallamo") : application.toStdString();
  if (!loop_) {
    lost();
    return;
  }
  pa_threaded_mainloop_set_name(loop_, "sound server");
  if (pa_threaded_mainloop_start(loop_) < 0) {
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    lost();
    return;
  }
  // The first attempt is made in the connection's thread too: reading the client's configuration and
  // reaching the server never hold the thread that made the connection.
  Locked lock(*this);
  pa_mainloop_api_once(
      pa_threaded_mainloop_get_api(loop_),
      [](pa_mainloop_api*, void* self) { static_cast<ServerConnection*>(self)->connect(); }, this);
}

ServerConnection::~ServerConnection() {
  if (!loop_) return;
  {
    Locked lock(*this);
    if (retry_) pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
    retry_ = nullptr;
    dropContext();
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

ServerConnection::Format ServerConnection::format(int waitMs) {
  if (!firstOver_) waitFor([this] { return firstOver_.load(); }, waitMs);
  return {rate_.load(), channels_.load()};
}

ServerConnection::Locked::Locked(ServerConnection& connection) : connection_(connection) {
  if (connection_.loop_) pa_threaded_mainloop_lock(connection_.loop_);
}

ServerConnection::Locked::~Locked() {
  if (connection_.loop_) pa_threaded_mainloop_unlock(connection_.loop_);
}

pa_context* ServerConnection::Locked::context() const {
  return connection_.ready() ? connection_.context_ : nullptr;
}

bool ServerConnection::waitFor(const std::function<bool()>& done, int ms) {
  std::unique_lock lock(waitMutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), done);
}

void ServerConnection::signal() {
  // Taken and let go: a waiter is either still before its check or already waiting.
  { std::lock_guard lock(waitMutex_); }
  changed_.notify_all();
}

// A new connection. Without autospawn: a program that keeps trying must not start servers.
void ServerConnection::connect() {
  dropContext();
  state_ = State::Connecting;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name_.c_str());
  if (!context_) {
    lost();
    return;
  }
  pa_context_set_state_callback(context_, contextChanged, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) lost();
}

void ServerConnection::dropContext() {
  if (!context_) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

// No server, or it went away: the next attempt is made in a while. The context that failed is let go
// then, outside its own callbacks.
void ServerConnection::lost() {
  state_ = State::Away;
  firstOver_ = true;
  if (loop_) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    if (retry_) api->time_free(retry_);
    const auto again = [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
      static_cast<ServerConnection*>(self)->connect();
    };
    // On the monotonic clock, through the context, where there is one: a clock set back does not
    // put the next attempt off.
    if (context_) {
      retry_ = pa_context_rttime_new(context_, pa_rtclock_now() + kRetryUs, again, this);
    } else {
      timeval at;
      pa_timeval_add(pa_gettimeofday(&at), kRetryUs);
      retry_ = api->time_new(api, &at, again, this);
    }
  }
  signal();
}

void ServerConnection::contextChanged(pa_context* context, void* self) {
  auto* connection = static_cast<ServerConnection*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      // Up: the default sink's format is asked for before the connection counts as ready.
      if (pa_operation* asked = pa_context_get_server_info(context, serverInfo, self))
        pa_operation_unref(asked);
      else
        connection->becomeReady();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      if (connection->state_ != State::Away) connection->lost();
      break;
    default:
      break;
  }
}

namespace {

void takeFormat(const pa_sample_spec& spec, std::atomic<int>& rate, std::atomic<int>& channels) {
  if (!pa_sample_spec_valid(&spec)) return;
  if (spec.rate >= 8000 && spec.rate <= 192000) rate = int(spec.rate);
  channels = spec.channels == 1 ? 1 : 2;
}

}  // namespace

void ServerConnection::serverInfo(pa_context* context, const pa_server_info* info, void* self) {
  auto* connection = static_cast<ServerConnection*>(self);
  if (info) {
    takeFormat(info->sample_spec, connection->rate_, connection->channels_);
    if (info->default_sink_name && *info->default_sink_name) {
      if (pa_operation* asked =
              pa_context_get_sink_info_by_name(context, info->default_sink_name, sinkInfo, self)) {
        pa_operation_unref(asked);
        return;
      }
    }
  }
  connection->becomeReady();
}

// Called with the sink, then once more at the end of the list; or once, with an error.
void ServerConnection::sinkInfo(pa_context*, const pa_sink_info* info, int last, void* self) {
  auto* connection = static_cast<ServerConnection*>(self);
  if (info) takeFormat(info->sample_spec, connection->rate_, connection->channels_);
  if (last != 0) connection->becomeReady();
}

void ServerConnection::becomeReady() {
  state_ = State::Ready;
  firstOver_ = true;
  signal();
}

}  // namespace platform::audio
