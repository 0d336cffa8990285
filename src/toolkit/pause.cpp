#include "toolkit/pause.h"

#include "toolkit/platform.h"

#include <QThread>

void Pause(float seconds)
{
    constexpr float secondsPerDay = 86400.0f;
    float start = float(platform().secondsSinceMidnight());
    for (;;) {
        const float now = float(platform().secondsSinceMidnight());
        // The clock went back to 0 at midnight: count the start from the previous day.
        if (now < start)
            start -= secondsPerDay;
        if (now - start >= seconds)
            return;
        platform().processEvents();
        // A short sleep, so the wait does not spin a processor core at full load.
        QThread::msleep(2);
    }
}
