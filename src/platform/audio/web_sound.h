// Music from a web address: downloaded over HTTP or HTTPS and decoded (decoder.h) in a thread of its
// own, a little ahead of the music, so that neither the window's thread nor the music of the other
// windows ever waits for the network.
//
// Only http and https addresses are fetched, and a redirect is followed only to another such address.
// A server that sends nothing for kWebPatienceMs is given up. Whatever the download holds is decoded as
// a file would be: a playlist or a page names nothing that is fetched in turn.
//
// The download reads what the decoder asks for as a media player does. Where the server sends parts of
// the file, a look far ahead of or behind what has come (a film's index at its end, the chunks after a
// WAV's sound) asks for that part alone; where it sends only the whole file, the file is read in its
// order. Memory stays bounded whatever the server sends and however fast: a few MB ahead of the decoder
// are taken from the network, and a file of up to kWebKeptWhole is kept whole, so that its next pass
// plays from memory; of a longer one, or an endless stream, a window around the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

inline constexpr int kWebPatienceMs = 10000;
inline constexpr std::int64_t kWebKeptWhole = 64 << 20;

struct WebSoundState;

class WebSound {
 public:
  // Starts the download at once; `address` is an http or https address (isWebAddress).
  WebSound(const std::string& address, int rate, int channels);
  // Ends every wait of the download and the decoding at once; its thread ends by itself.
  ~WebSound();
  WebSound(const WebSound&) = delete;
  WebSound& operator=(const WebSound&) = delete;

  // Appends the next frames of the pass decoded so far, at most `frames` of them, in the given rate and
  // channels; never waits.
  std::size_t read(std::vector<float>& out, std::size_t frames);
  // True once every frame of the pass has been read, or the download or the decoding failed.
  bool ended() const;
  // Why the pass gave no sound, in a few words ("no answer", "not a sound file" …); "" while it has
  // not failed.
  std::string failure() const;
  // A new pass through the track from its start. Once a pass is decoded to its end, the next one is
  // decoded ahead (from memory where the file is kept whole, else fetched anew), so that a pass asked
  // for at the end of the one before follows it at once; one asked for earlier starts anew.
  void again();

  // Ends every download and waits for their threads to end, at most `ms`: before the program ends.
  static void endAll(int ms);

 private:
  std::shared_ptr<WebSoundState> state_;
};

}  // namespace platform::audio
