// Waiting a moment while the program stays responsive.
#pragma once

// Waits the given number of seconds, letting pending window events run meanwhile. The
// time of day restarts at midnight; a wait that spans it still lasts its full length.
void Pause(float seconds);
