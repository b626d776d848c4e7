// Sound files decoded for the sound output: any sample format, rate and channel count the decoding
// library reads (WAV with 8, 16, 24 or 32-bit integer or 32-bit float samples, MP3, FLAC, Ogg …),
// converted to the one format of an output stream as they are read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

// A sound file read in pieces: each read gives the next frames as interleaved samples in [-1, 1] at
// the given rate (8000-192000) and channel count (1 or 2). A mono sound goes to both channels, the
// first two channels of a sound with more are kept (a mono output takes their mean), and the rate is
// converted.
class SoundDecoder {
 public:
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // A decoder that reads the file from the disk as it goes, so that a long file takes little memory.
  // Nothing for a path that names no regular file (a folder, a pipe) or a file that the decoding
  // library does not read.
  static std::unique_ptr<SoundDecoder> openFile(const std::string& path, int rate, int channels);
  // A decoder of a whole file held in memory.
  static std::unique_ptr<SoundDecoder> openBytes(std::string bytes, int rate, int channels);

  // Appends the next frames to `out`: about `frames` of them, fewer at the end of the sound; 0 once
  // the sound has ended or the file can no longer be read.
  std::size_t read(std::vector<float>& out, std::size_t frames);
  // Goes back to the start of the sound; false when the file cannot go back.
  bool rewind();

  // The length of the sound as its file declares it, in output frames (it may lie), and whether the
  // file has ended.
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
