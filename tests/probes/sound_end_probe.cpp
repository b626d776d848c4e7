// A program that plays a sound, or a window's music, and ends the given milliseconds later, as the
// program does when the session or the window manager closes it in the moment of a stage's sound or
// while the awards music plays.
//
//   sound_end_probe FILE MS [music|close]
//
// "music" plays the file as a window's music and ends the program with the window open; "close" closes
// the window first, then ends. Returns 0 from main, so that the process ends as the program does, with
// the libraries' own teardown; a fault in the sound's ending aborts it.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/real_desktop.h"
#include "platform/runtime.h"

namespace {

class MusicWindow : public platform::Form {
 public:
  explicit MusicWindow(platform::Desktop& d) : platform::Form(d, "MusicWindow") {}
  platform::MediaPlayer WP{*this, "WP"};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string how = argc > 3 ? argv[3] : "";
  {
    platform::Runtime runtime(argc, argv);
    platform::RealDesktop desktop("Tallamo");
    MusicWindow window(desktop);
    if (how.empty()) {
      desktop.playSound(argv[1]);
    } else {
      desktop.dispatch([&] { window.Show(); });
      window.WP.setVolume(100);
      window.WP.setURL(argv[1]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    if (how == "close") desktop.dispatch([&] { window.Unload(); });
  }
  return 0;  // as the program ends
}
