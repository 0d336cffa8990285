/* Sends key sequences (X keysym names: "grave", "Escape") to the focused window of the
 * X display in DISPLAY, half a second apart, for driving an emulator's hotkeys.
 *   xkeys KEY...
 * Needs libxdo (Debian libxdo-dev). */
#include <stdio.h>
#include <unistd.h>
#include <xdo.h>

int main(int argc, char **argv) {
    xdo_t *x = xdo_new(NULL);
    if (!x) {
        fprintf(stderr, "xkeys: no X display\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        xdo_send_keysequence_window(x, CURRENTWINDOW, argv[i], 50000);
        usleep(500000);
    }
    xdo_free(x);
    return 0;
}
