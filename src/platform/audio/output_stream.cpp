/*
 * Writes silence into the output stream, piece by piece from one shared buffer of zeros, and stops
 * when the stream takes no more.
 */
#include "platform/audio/output_stream.h"

#include <algorithm>
#include <vector>

namespace platform::audio {

std::size_t OutputStream::writeSilence(std::size_t frames) {
  static const std::vector<float> quiet(4096);
  std::size_t taken = 0;
  // 4096 samples make 2048 frames in stereo; a channel count of zero counts as one.
  const std::size_t perPiece = quiet.size() / std::size_t(std::max(channels(), 1));
  while (taken < frames) {
    const std::size_t n = write(quiet.data(), std::min(perPiece, frames - taken));
    if (n == 0) break;
    taken += n;
  }
  return taken;
}

}  // namespace platform::audio
