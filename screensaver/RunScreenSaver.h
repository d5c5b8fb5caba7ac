#pragma once

namespace velumo {

// The screen-saver program: reads the settings of section [QNSCR], plays their movie where the
// command line says (see ScreenSaverArgs) and runs until XScreenSaver ends it with SIGTERM (or
// SIGINT, SIGHUP), or the window it draws in goes away; then it exits with 0. A bad command
// line gives 2, no X display 1. A movie that cannot be played leaves the background colour
// and a note on standard error, which XScreenSaver may show.
int runScreenSaver(int argc, char** argv);

} // namespace velumo
