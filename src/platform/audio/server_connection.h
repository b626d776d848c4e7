// The engine's connection to the sound server (PulseAudio, or PipeWire's PulseAudio service), on which
// its output streams stand. libpulse runs it in a thread of its own. A connection that fails, never
// comes or is lost is made again about every half second for as long as the connection is kept, so that
// the sound comes back by itself once a server is there; nobody waits for that.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::audio {

class ServerConnection {
 public:
  // The connection of the process: the one in use while anyone keeps it, else a new one, which starts
  // connecting at once.
  static std::shared_ptr<ServerConnection> shared();
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  struct Format {
    int rate = 48000;
    int channels = 2;
  };
  // The default sink's rate and channels (at most two), as the server gave them when the connection
  // was last made; 48 kHz stereo while no server has been there, which a server converts once it comes.
  // Waits at most `waitMs` for an attempt that is being made, and only for the first one.
  Format format(int waitMs);

  // Whether the connection is up now.
  bool ready() const { return state_ == State::Ready; }

  // libpulse's lock: the calls on the connection and on the streams made on it are made under it, in
  // any thread but the connection's own (whose callbacks hold it).
  class Locked {
   public:
    explicit Locked(ServerConnection& connection);
    ~Locked();
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    // The connection while it is up; nothing else.
    pa_context* context() const;

   private:
    ServerConnection& connection_;
  };

  // Waits, never under the lock, at most `ms` until `done` holds. It is asked again each time that
  // the connection, or a stream on it, tells of a change (signal()).
  bool waitFor(const std::function<bool()>& done, int ms);
  // From the connection's thread: something that may be waited for has changed.
  void signal();

 private:
  ServerConnection();
  enum class State { Connecting, Ready, Away };

  // In the connection's thread.
  void connect();
  void dropContext();
  void lost();
  static void contextChanged(pa_context* context, void* self);
  static void serverInfo(pa_context* context, const pa_server_info* info, void* self);
  static void sinkInfo(pa_context* context, const pa_sink_info* info, int last, void* self);
  void becomeReady();

  pa_threaded_mainloop* loop_;
  std::string name_;
  pa_context* context_ = nullptr;   // under the lock
  pa_time_event* retry_ = nullptr;  // under the lock
  std::atomic<State> state_{State::Connecting};
  std::atomic<bool> firstOver_{false};  // the first attempt has ended, one way or the other
  std::atomic<int> rate_{48000};
  std::atomic<int> channels_{2};
  std::mutex waitMutex_;
  std::condition_variable changed_;
};

}  // namespace platform::audio
