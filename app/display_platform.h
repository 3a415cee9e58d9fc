#pragma once

namespace lindenmere {

// Called first thing, before the application object exists. Picks the display platform: a
// Wayland session (XDG_SESSION_TYPE=wayland, or a WAYLAND_DISPLAY whose compositor answers where
// no X session is declared) gets Wayland with X as the fallback, anything else X with Wayland as
// the fallback; a platform named with QT_QPA_PLATFORM or -platform is left as it is. From here
// on, a display that cannot be reached at start, or a display connection that breaks while the
// program runs, ends the program with one line on stderr and exit status 1 instead of an abort.
// Returns false, after saying why on stderr, when there is no display at all to show windows on.
bool PrepareDisplayPlatform(int argc, char** argv);

}  // namespace lindenmere
