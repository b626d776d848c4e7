// Sound and video files for the tests and the benches, encoded and muxed with FFmpeg's libavcodec and
// libavformat: a sine tone in each kind of file the program is given, and media that hold more than
// sound (a music video, a video without sound, a track with its cover art).
#pragma once

#include <string>

namespace testing_support {

// A tone (440 Hz unless told): the left (or only) channel at amplitude `left`, the others at `right`,
// full scale being 1. `bits` and `floating` say how a WAV file holds its samples; `extensible`, which
// format chunk WaveBytes writes (FFmpeg chooses its own).
struct WaveSpec {
  int rate = 44100;
  int channels = 2;
  int bits = 16;
  bool floating = false;
  bool extensible = false;
  double seconds = 0.5;
  double left = 0.5;
  double right = 0.25;
  double frequency = 440;
};

// Writes the tone that `spec` describes (its rate, channels, length and loudness) as the kind of file
// its name ends with, in any case:
// - ".wav": PCM samples of `spec.bits` (8 unsigned, 16, 24 or 32 signed, or 32-bit floating point);
// - ".mp3": MP3 with a Xing/LAME header, which tells a decoder the encoder's delay and padding;
// - ".flac", ".ogg" (Vorbis), ".opus" (Opus in Ogg, at 8, 12, 16, 24 or 48 kHz only);
// - ".wma": WMA version 2 in ASF; ".m4a": AAC in MP4.
// False when it could not be written.
bool WriteTone(const std::string& path, const WaveSpec& spec);

// What a media file holds besides, or instead of, its sound.
struct MediaSpec {
  bool sound = true;      // the tone
  bool video = false;     // a small moving picture (64x48, MPEG-4 video, 5 frames a second)
  bool coverArt = false;  // a picture shown for the track (a PNG image in the file's tags)
};

// Writes a media file: the tone (as WriteTone does) when media.sound, a video as long as the tone when
// media.video (in ".mp4" or ".mkv", with AAC sound), a cover art when media.coverArt (in ".mp3" or
// ".m4a"). False when the file's kind cannot hold what is asked, or it could not be written.
bool WriteMedia(const std::string& path, const WaveSpec& tone, const MediaSpec& media);

}  // namespace testing_support
