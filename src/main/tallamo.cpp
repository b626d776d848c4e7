/*
 * Starts the main program: builds the Program on the real desktop, runs Main there, then the event
 * loop.
 */
#include "app/program.h"
#include "common/program.h"
#include "console/start.h"
#include "platform/real_desktop.h"
#include "platform/runtime.h"

namespace {

int run(int argc, char** argv) {
  platform::Runtime runtime(argc, argv);
  platform::RealDesktop desktop(common::kProgramTitle);
  // Lives until run returns, so it outlasts the event loop.
  tallamo::Program program(desktop);
  desktop.dispatch([&] { tallamo::Main(desktop); });
  // A desktop ended by Main returns 0 without entering the loop.
  if (desktop.ended()) return 0;
  return runtime.exec();
}

}  // namespace

int main(int argc, char** argv) {
  return run(argc, argv);
}
