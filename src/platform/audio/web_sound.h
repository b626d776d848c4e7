// Music from a web address: downloaded over HTTP or HTTPS and decoded (decoder.h) in a thread of its
// own, a little ahead of the music, so that neither the window's thread nor the music of the other
// windows ever waits for the network.
//
// Only http and https addresses are fetched, and a redirect is followed only to another such address.
// A server that sends nothing for kWebPatienceMs is given up. Whatever the download holds is decoded as
// a file would be: a playlist or a page names nothing that is fetched in turn.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

inline constexpr int kWebPatienceMs = 10000;

struct WebSoundState;

class WebSound {
 public:
  // Starts the download at once; `address` is an http or https address (isWebAddress).
  WebSound(const std::string& address, int rate, int channels);
  // Ends every wait of the download and the decoding at once; its thread ends by itself.
  ~WebSound();
  WebSound(const WebSound&) = delete;
  WebSound& operator=(const WebSound&) = delete;

  // Appends the next frames decoded so far, at most `frames` of them, in the given rate and channels;
  // never waits.
  std::size_t read(std::vector<float>& out, std::size_t frames);
  // True once every frame of the sound has been read, or the download or the decoding failed.
  bool ended() const;
  // Why the address gave no sound, in a few words ("no answer", "not a sound file" …); "" while it
  // has not failed.
  std::string failure() const;

  // Ends every download and waits for their threads to end, at most `ms`: before the program ends.
  static void endAll(int ms);

 private:
  std::shared_ptr<WebSoundState> state_;
};

}  // namespace platform::audio
