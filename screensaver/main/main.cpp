// The screen-saver program: an XScreenSaver display mode that plays the configured movie.
#include "screensaver/RunScreenSaver.h"

int main(int argc, char** argv)
{
    return velumo::runScreenSaver(argc, argv);
}
