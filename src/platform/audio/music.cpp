#include "platform/audio/music.h"

#include <QAudio>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_thread.h"
#include "platform/audio/decoder.h"
#include "platform/audio/mailbox.h"
#include "platform/audio/output_stream.h"
#include "platform/files.h"

namespace platform::audio {

namespace {

// The stream holds this much music ahead of the device: a window or a machine that is busy for a
// moment does not break the music up.
constexpr int kBufferMs = 200;
// The stream is topped up this often while a track plays, and looked at this often once the track's
// last frame is written, so that its end is reported as soon as it has been heard.
constexpr int kFeedMs = 10;
constexpr int kEndWatchMs = 1;
// Frames decoded at least at a time.
constexpr std::size_t kPieceFrames = 2048;
// A stream that ran dry waits for a full buffer before it plays on: when the device has played nothing
// for this long before the end of a track, silence after the track starts it again. A device that
// plays nothing at all for the longer time has ended the track all the same.
constexpr qint64 kStillMs = 50;
constexpr qint64 kSilentDeviceMs = 2000;
// What may be left in the stream of a pass that ended, by the device's rounding, in microseconds; a
// pass that starts on more drops it first.
constexpr qint64 kLeftOverUs = 5000;

// What the music's thread tells the window, besides the player's states.
constexpr int kNotDecoded = -1;  // the engine does not read this file: Qt's player takes it

// Between the window's side and the music's thread.
struct Shared {
  // The number of the source the window asked for last: work for an earlier one is dropped.
  std::atomic<unsigned> latest{0};
  std::atomic<float> gain{1.0f};
};

// Reports to the window: (source number, state or kNotDecoded). Posted to the window's thread.
using Report = std::function<void(unsigned, int)>;

// One window's music in the music's thread: its track, its decoder and its stream.
class MusicVoice : public QObject {
 public:
  MusicVoice(std::shared_ptr<Shared> shared, Report report)
      : shared_(std::move(shared)), report_(std::move(report)) {
    feeder_.setTimerType(Qt::PreciseTimer);
    connect(&feeder_, &QTimer::timeout, this, [this] { feed(); });
  }

  // Opens the file and plays it from its start, unless a later source was asked for meanwhile.
  void open(unsigned source, const std::string& path) {
    close();
    if (shared_->latest.load() != source || !stream_.prepare()) return;
    decoder_ = SoundDecoder::openFile(path, stream_.rate(), stream_.channels());
    if (!decoder_) {
      // Not a file the engine reads: a readable file goes to Qt's player, anything else is silent.
      if (fileExists(path)) report_(source, kNotDecoded);
      return;
    }
    source_ = source;
    path_ = path;
    start(false);
  }

  // Plays the track of this source again from its start.
  void play(unsigned source) {
    if (source != source_ || shared_->latest.load() != source || path_.empty()) return;
    start(true);
  }

  // Silent at once; nothing is left to play.
  void close() {
    stop();
    stream_.flush();
    decoder_.reset();
    path_.clear();
    source_ = 0;
  }

 private:
  // A pass through the track from its start. While there is no sound server, it waits for one.
  void start(bool again) {
    stop();
    // Sound of the pass before still in the stream (a pass cut short, silence after a track) is dropped.
    if (stream_.open() && stream_.writtenUs() - stream_.playedUs() > kLeftOverUs) stream_.flush();
    pending_.clear();
    taken_ = 0;
    if (again && !(decoder_->rewind() && decoder_->read(pending_, kPieceFrames) > 0)) {
      // A decoder that cannot go back to the start, or gives nothing there, is made afresh.
      pending_.clear();
      decoder_ = SoundDecoder::openFile(path_, stream_.rate(), stream_.channels());
      if (!decoder_) return;
    }
    passFrames_ = 0;
    endUs_ = -1;
    playing_ = true;
    feed();
    if (!playing_) return;
    report_(source_, 3);
    feeder_.start(kFeedMs);
  }

  void stop() {
    playing_ = false;
    feeder_.stop();
  }

  std::size_t pendingFrames() const { return (pending_.size() - taken_) / std::size_t(stream_.channels()); }

  // Writes what the stream takes, decoding as it goes; at the end of the track, waits until the stream
  // has played it out and reports the end.
  void feed() {
    if (!playing_) return;
    // A stream that failed (its device or the sound server went away) is opened again on the default
    // device, and the track goes on there from where it was cut; while no server is there, it waits.
    if (!stream_.usable()) {
      if (!stream_.open()) {
        if (feeder_.interval() != kFeedMs) feeder_.start(kFeedMs);
        return;
      }
      if (endUs_ >= 0) endUs_ = 0;  // the end of the track went with the stream that failed
    }
    const std::size_t channels = std::size_t(stream_.channels());
    for (std::size_t room = stream_.room(); room > 0;) {
      if (pendingFrames() == 0) {
        if (decoder_->ended()) break;
        pending_.clear();
        taken_ = 0;
        decoder_->read(pending_, std::max(room, kPieceFrames));
        continue;
      }
      const std::size_t n =
          stream_.write(pending_.data() + taken_, std::min(room, pendingFrames()), shared_->gain.load());
      if (n == 0) break;
      taken_ += n * channels;
      passFrames_ += n;
      room -= n;
    }
    if (pendingFrames() > 0 || !decoder_->ended()) return;
    if (passFrames_ == 0) {
      stop();  // no sound in the file: an error, not the end of a track
      return;
    }
    if (endUs_ < 0) {
      endUs_ = stream_.writtenUs();
      // A track shorter than the stream's buffer is followed by silence, so that the stream starts it.
      if (passFrames_ < bufferFrames()) stream_.writeSilence(bufferFrames() - passFrames_);
      feeder_.start(kEndWatchMs);
      lastPlayedUs_ = -1;
    }
    // The end of the track is reported once the device has played it.
    const qint64 played = stream_.playedUs();
    if (played + 1000 < endUs_) {
      if (played != lastPlayedUs_) {
        lastPlayedUs_ = played;
        stillFor_.start();
        return;
      }
      if (stillFor_.elapsed() >= kStillMs) stream_.writeSilence(stream_.room());
      if (stillFor_.elapsed() < kSilentDeviceMs) return;
    }
    stop();
    report_(source_, 1);
  }

  std::size_t bufferFrames() const { return std::size_t(stream_.rate()) * kBufferMs / 1000; }

  std::shared_ptr<Shared> shared_;
  Report report_;
  OutputStream stream_{kBufferMs};
  QTimer feeder_{this};
  std::unique_ptr<SoundDecoder> decoder_;
  std::string path_;
  unsigned source_ = 0;
  std::vector<float> pending_;  // decoded, from taken_ on not yet written
  std::size_t taken_ = 0;       // samples
  std::size_t passFrames_ = 0;  // written in this pass
  // Where the track ends in the stream's time, once its last frame is written; what the device had
  // played when last looked at, and since when.
  qint64 endUs_ = -1;
  qint64 lastPlayedUs_ = -1;
  QElapsedTimer stillFor_;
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
    if (qt_) qt_->close();
    route_ = Route::None;
    if (url.empty()) {
      toVoice([](MusicVoice& v) { v.close(); });
      return;
    }
    url_ = url;
    if (url.find("://") != std::string::npos) {
      toVoice([](MusicVoice& v) { v.close(); });
      playByQt();
      return;
    }
    route_ = Route::Engine;
    ensureVoice();
    toVoice([source, url](MusicVoice& v) { v.open(source, url); });
  }

  void close() override {
    ++shared_->latest;
    route_ = Route::None;
    toVoice([](MusicVoice& v) { v.close(); });
    if (qt_) qt_->close();
  }

  void play() override {
    if (route_ == Route::Engine) {
      toVoice([source = shared_->latest.load()](MusicVoice& v) { v.play(source); });
    } else if (route_ == Route::Qt) {
      qt_->play();
    }
  }

  void setVolume(int volume) override {
    volume_ = volume;
    shared_->gain = float(
        QAudio::convertVolume(volume / 100.0, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
    if (qt_) qt_->setVolume(volume);
  }

 private:
  enum class Route { None, Engine, Qt };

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

  void received(unsigned source, int what) {
    if (source != shared_->latest.load() || route_ != Route::Engine) return;
    if (what == kNotDecoded) {
      playByQt();
    } else if (stateChanged) {
      stateChanged(what);
    }
  }

  void playByQt() {
    route_ = Route::Qt;
    if (!qt_) {
      qt_ = createQtMediaPlayer();
      qt_->setVolume(volume_);
      qt_->stateChanged = [this](int state) {
        if (route_ == Route::Qt && stateChanged) stateChanged(state);
      };
    }
    qt_->open(url_);
  }

  std::shared_ptr<MusicThread> thread_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  Mailbox inbox_;                // the window's thread takes the voice's reports here
  MusicVoice* voice_ = nullptr;  // in the music's thread, made at the first track the engine plays
  std::unique_ptr<MediaBackend> qt_;
  Route route_ = Route::None;
  std::string url_;
  int volume_ = 100;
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

}  // namespace platform::audio
