// Sound files decoded for the sound output: whatever the decoding library reads that is sound (WAV with
// 8, 16, 24 or 32-bit integer or 32-bit float samples, MP3, WMA, AAC/M4A, FLAC, Ogg, the sound of a
// music video …), converted to the one format of an output stream as it is read.
//
// The library is only ever given bytes: a file is read through the program's own file reading, and a
// web stream through the program's own download (web_source.h). It opens no path, address or other
// file itself, so a file that names another (a playlist, a reference movie) plays nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

// The bytes a decoder reads.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `count` bytes at the current position: the bytes read, 0 at the end, -1 when the
  // bytes cannot be had (a failed read, a download that gave up or was abandoned).
  virtual std::int64_t read(void* into, std::int64_t count) = 0;
  // Moves to a position within the bytes; false when the source cannot go there.
  virtual bool seek(std::int64_t position) = 0;
  virtual std::int64_t position() const = 0;
  // The number of bytes, -1 while it is not known.
  virtual std::int64_t size() const = 0;
  // Whether the library may move about in the bytes (a download is, within what it keeps: a move ahead
  // waits for the bytes to come). The library reads the bytes only in their order otherwise.
  virtual bool seekable() const { return size() >= 0; }
  // True once nobody waits for the sound any more: the library stops at its next step.
  virtual bool abandoned() const { return false; }
};

// A sound read in pieces: each read gives the next frames as interleaved samples in [-1, 1] at the
// given rate (8000-192000) and channel count (1 or 2). A mono sound goes to both channels, the first two
// channels of a sound with more are kept (a mono output takes their mean), and the rate is converted.
// Of a file with several sounds (a film with several languages) the one the file marks as its main one
// plays; pictures and films in the file are passed over.
class SoundDecoder {
 public:
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // A decoder that reads the file from the disk as it goes, so that a long file takes little memory.
  // Nothing for a path that names no regular file (a folder, a pipe) or a file that holds no sound the
  // library decodes; then `failure`, where given, tells why in a few words ("not found", "not a sound
  // file" …). The path is a path, whatever it starts with.
  static std::unique_ptr<SoundDecoder> openFile(const std::string& path, int rate, int channels,
                                                std::string* failure = nullptr);
  // A decoder of a whole file held in memory.
  static std::unique_ptr<SoundDecoder> openBytes(std::string bytes, int rate, int channels,
                                                 std::string* failure = nullptr);
  // A decoder of any bytes, such as a download's (web_source.h).
  static std::unique_ptr<SoundDecoder> open(std::unique_ptr<ByteSource> bytes, int rate, int channels,
                                            std::string* failure = nullptr);

  // Appends the next frames to `out`: about `frames` of them, fewer at the end of the sound; 0 once
  // the sound has ended or its bytes can no longer be had.
  std::size_t read(std::vector<float>& out, std::size_t frames);
  // Goes back to the start of the sound, which then plays exactly as it did the first time; false when
  // the bytes cannot go back.
  bool rewind();

  // The length of the sound as its file declares it, in output frames (it may lie; 0 when it does not
  // say), and whether the sound has ended.
  std::size_t declaredFrames() const;
  bool ended() const;

 private:
  struct Impl;
  explicit SoundDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};

// Files larger than this, and the part of a sound after this length, are not taken as sound effects.
inline constexpr std::size_t kLargestSoundFile = 64 * 1024 * 1024;
inline constexpr int kLongestSoundSeconds = 120;

// The whole sound of a sound effect's file. A sound longer than kLongestSoundSeconds is cut there.
// Nothing for a path that names no regular file, a file larger than kLargestSoundFile, one that cannot
// be decoded or holds no sample, and nothing once `abandoned` says so: it is asked between pieces of a
// few thousand frames.
std::optional<std::vector<float>> decodeSoundFile(const std::string& path, int rate, int channels,
                                                  const std::function<bool()>& abandoned = {});

}  // namespace platform::audio
