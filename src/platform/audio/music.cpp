#include "platform/audio/music.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_thread.h"
#include "platform/audio/decoder.h"
#include "platform/audio/mailbox.h"
#include "platform/audio/output_stream.h"
#include "platform/audio/web_sound.h"

namespace platform::audio {

namespace {

// The stream holds this much music ahead of the device: a window or a machine that is busy for a
// moment does not break the music up, and a window has this long to answer the end of a pass.
constexpr int kBufferMs = 200;
// The stream is topped up this often.
constexpr int kFeedMs = 10;
// Frames decoded at least at a time.
constexpr std::size_t kPieceFrames = 2048;
// A stream that ran dry waits for a full buffer before it plays on: when the device has played nothing
// for this long before the end of a track, silence after the track starts it again. A device that
// plays nothing at all for the longer time has ended the track all the same.
constexpr qint64 kStillMs = 50;
constexpr qint64 kSilentDeviceMs = 2000;
// What may be left in the stream of a pass cut short, by the device's rounding, in microseconds; a pass
// that starts on more drops it first.
constexpr qint64 kLeftOverUs = 5000;

// Between the window's side and the music's thread.
struct Shared {
  // The number of the source the window asked for last: work for an earlier one is dropped.
  std::atomic<unsigned> latest{0};
  std::atomic<float> gain{1.0f};
};

// Reports to the window: (source number, state). Posted to the window's thread.
using Report = std::function<void(unsigned, int)>;

// A web address: the text begins with a scheme and "://". Anything else is a path, whatever it holds.
bool isAddress(const std::string& text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos || colon < 2) return false;
  return std::all_of(text.begin(), text.begin() + std::ptrdiff_t(colon),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

// One line on the error output for a source that gives no sound. Characters that would steer a
// terminal are shown as '?'.
void say(const std::string& source, const std::string& why) {
  std::string shown = source;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  std::fprintf(stderr, "music: %s: %s\n", shown.c_str(), why.c_str());
}

// One window's music in the music's thread: its track, its decoder and its stream.
class MusicVoice : public QObject {
 public:
  MusicVoice(std::shared_ptr<Shared> shared, Report report)
      : shared_(std::move(shared)), report_(std::move(report)) {
    feeder_.setTimerType(Qt::PreciseTimer);
    connect(&feeder_, &QTimer::timeout, this, [this] { feed(); });
  }

  // Opens the source and plays it from its start, unless a later source was asked for meanwhile. A
  // source that cannot play is silent, reports nothing and says why on the error output.
  void open(unsigned source, const std::string& url) {
    close();
    if (shared_->latest.load() != source || !stream_.prepare()) return;
    if (isAddress(url)) {
      if (!isWebAddress(url)) return say(url, "not a web address (only http and https addresses play)");
      web_ = true;
    } else {
      std::string failure;
      decoder_ = SoundDecoder::openFile(url, stream_.rate(), stream_.channels(), &failure);
      if (!decoder_) return say(url, failure);
    }
    source_ = source;
    url_ = url;
    start(false);
  }

  // Plays the track of this source again from its start.
  void play(unsigned source) {
    if (source != source_ || shared_->latest.load() != source || url_.empty()) return;
    start(true);
  }

  // Silent at once; nothing is left to play.
  void close() {
    stop();
    stream_.cut();
    letGo();
  }

 private:
  // A pass through the track from its start. While there is no sound server, it waits for one.
  void start(bool again) {
    // A pass that follows the end of the one before is written right behind it; the rest of a pass cut
    // short is dropped, and so is silence after a track once the track has been heard.
    const bool follows = again && endReported_;
    const bool paddedPlayedOut = padded_ && stream_.usable() && stream_.playedUs() + 1000 >= endUs_;
    stop();
    if (stream_.open() && stream_.writtenUs() - stream_.playedUs() > kLeftOverUs &&
        (!follows || paddedPlayedOut))
      stream_.cut();
    pending_.clear();
    taken_ = 0;
    if (web_) {
      if (again && download_)
        download_->again();
      else
        download_ = std::make_unique<WebSound>(url_, stream_.rate(), stream_.channels());
    } else if (again && !decoder_->rewind()) {
      // A file that can no longer be read from its start (rewritten in place, on a medium that went) is
      // opened afresh; one that cannot be opened any more is let go.
      std::string failure;
      decoder_ = SoundDecoder::openFile(url_, stream_.rate(), stream_.channels(), &failure);
      if (!decoder_) return forget(failure);
    }
    passFrames_ = 0;
    endUs_ = -1;
    endReported_ = false;
    padded_ = false;
    playing_ = true;
    feed();
    if (playing_) feeder_.start(kFeedMs);
  }

  void stop() {
    playing_ = false;
    feeder_.stop();
  }

  // The source gives no sound: it says why, and nothing is left that a later play could use.
  void forget(const std::string& why) {
    say(url_, why);
    stop();
    letGo();
  }

  void letGo() {
    decoder_.reset();
    download_.reset();
    web_ = false;
    url_.clear();
    source_ = 0;
  }

  std::size_t pendingFrames() const { return (pending_.size() - taken_) / std::size_t(stream_.channels()); }

  // Decoded frames of the track: from the file, or what the download has brought so far.
  std::size_t decode(std::size_t frames) {
    pending_.clear();
    taken_ = 0;
    return web_ ? download_->read(pending_, frames) : decoder_->read(pending_, frames);
  }
  bool trackEnded() const { return web_ ? download_->ended() : decoder_->ended(); }

  // Writes what the stream takes, decoding as it goes. Once the last frame of the track is written, the
  // end of the pass is reported; unless the next pass follows, the end is then carried through the
  // stream until the device has played it.
  void feed() {
    if (!playing_) return;
    // A stream that failed (its device or the sound server went away) is opened again on the default
    // device, and the track goes on there from where it was cut; while no server is there, it waits.
    if (!stream_.usable()) {
      if (!stream_.open()) return;
      if (endUs_ >= 0) endUs_ = 0;  // the end of the track went with the stream that failed
    }
    for (std::size_t room = stream_.room(); room > 0;) {
      if (pendingFrames() == 0 && (trackEnded() || decode(std::max(room, kPieceFrames)) == 0)) break;
      const std::size_t n =
          stream_.write(pending_.data() + taken_, std::min(room, pendingFrames()), shared_->gain.load());
      if (n == 0) break;
      if (passFrames_ == 0) report_(source_, 3);
      taken_ += n * std::size_t(stream_.channels());
      passFrames_ += n;
      room -= n;
    }
    if (pendingFrames() > 0 || !trackEnded()) return;
    if (passFrames_ == 0) {
      // No sound in the source: an error, not the end of a track.
      const std::string failure = web_ ? download_->failure() : "";
      forget(failure.empty() ? "holds no sound" : failure);
      return;
    }
    if (!endReported_) {
      endReported_ = true;
      endUs_ = stream_.writtenUs();
      lastPlayedUs_ = -1;
      report_(source_, 1);
      return;
    }
    // The window has not asked for the next pass (yet): the device plays the track to its end.
    const qint64 played = stream_.playedUs();
    if (played + 1000 < endUs_) {
      if (played != lastPlayedUs_) {
        lastPlayedUs_ = played;
        stillFor_.start();
        return;
      }
      // A stream that holds less than its buffer does not start: silence after the track starts it.
      if (stillFor_.elapsed() >= kStillMs) padded_ = stream_.writeSilence(stream_.room()) > 0 || padded_;
      if (stillFor_.elapsed() < kSilentDeviceMs) return;
    }
    stop();
  }

  std::shared_ptr<Shared> shared_;
  Report report_;
  OutputStream stream_{kBufferMs};
  QTimer feeder_{this};
  std::unique_ptr<SoundDecoder> decoder_;
  std::unique_ptr<WebSound> download_;
  bool web_ = false;
  std::string url_;
  unsigned source_ = 0;
  std::vector<float> pending_;  // decoded, from taken_ on not yet written
  std::size_t taken_ = 0;       // samples
  std::size_t passFrames_ = 0;  // written in this pass
  // Where the track ends in the stream's time, once its last frame is written, and whether that was
  // reported; what the device had played when last looked at, and since when; whether silence follows
  // the track in the stream.
  qint64 endUs_ = -1;
  bool endReported_ = false;
  qint64 lastPlayedUs_ = -1;
  QElapsedTimer stillFor_;
  bool padded_ = false;
  bool playing_ = false;
};

// The window's side: it posts the window's calls to the voice and takes its reports between the
// window's other events.
class MusicPlayer : public MediaBackend {
 public:
  explicit MusicPlayer(std::shared_ptr<MusicThread> thread) : thread_(std::move(thread)) {}

  // The voice's reports still on their way are dropped with the mailbox.
  ~MusicPlayer() override {
    if (voice_) {
      ++shared_->latest;
      thread_->get().post([voice = voice_] { delete voice; });
    }
  }

  void open(const std::string& url) override {
    const unsigned source = ++shared_->latest;
    if (url.empty()) {
      toVoice([](MusicVoice& v) { v.close(); });
      return;
    }
    ensureVoice();
    toVoice([source, url](MusicVoice& v) { v.open(source, url); });
  }

  void close() override {
    ++shared_->latest;
    toVoice([](MusicVoice& v) { v.close(); });
  }

  void play() override {
    toVoice([source = shared_->latest.load()](MusicVoice& v) { v.play(source); });
  }

  void setVolume(int volume) override { shared_->gain = musicGain(volume); }

 private:
  void ensureVoice() {
    if (voice_) return;
    voice_ = new MusicVoice(shared_, [this, window = inbox_.address()](unsigned source, int what) {
      window.post([this, source, what] { received(source, what); });
    });
    thread_->get().adopt(voice_);
  }

  void toVoice(std::function<void(MusicVoice&)> call) {
    if (!voice_) return;
    thread_->get().post([voice = voice_, call = std::move(call)] { call(*voice); });
  }

  void received(unsigned source, int state) {
    if (source == shared_->latest.load() && stateChanged) stateChanged(state);
  }

  std::shared_ptr<MusicThread> thread_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  Mailbox inbox_;                // the window's thread takes the voice's reports here
  MusicVoice* voice_ = nullptr;  // in the music's thread, made at the first track
};

}  // namespace

MusicThread::MusicThread() = default;
MusicThread::~MusicThread() = default;

AudioThread& MusicThread::get() {
  if (!thread_) thread_ = std::make_unique<AudioThread>(QStringLiteral("music"));
  return *thread_;
}

std::unique_ptr<MediaBackend> createMusicPlayer(std::shared_ptr<MusicThread> thread) {
  return std::make_unique<MusicPlayer>(std::move(thread));
}

float musicGain(int volume) {
  const double v = std::clamp(volume, 0, 100) / 100.0;
  if (v >= 1) return 1.0f;
  return float(std::min(1.0, -std::log(1 - v) / std::log(100.0)));
}

}  // namespace platform::audio
