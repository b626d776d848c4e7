/*
 * Starts the tool: shows Form1 on the desktop, then runs the event loop, which gives the exit
 * code.
 */
#include "kestrin/form1.h"
#include "platform/real_desktop.h"
#include "platform/runtime.h"

namespace {

int run(int argc, char** argv) {
  platform::Runtime runtime(argc, argv);
  platform::RealDesktop desktop(kestrin::kToolTitle);
  kestrin::Form1 form1(desktop);
  desktop.dispatch([&] { form1.Show(); });
  // If showing the form already ended the desktop, the loop is skipped and 0 returned.
  if (desktop.ended()) return 0;
  return runtime.exec();
}

}  // namespace

int main(int argc, char** argv) {
  return run(argc, argv);
}
