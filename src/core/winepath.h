// Fixed Windows paths of computer games ("C:\Program Files\...") as paths on this
// system: inside the Wine prefix ($WINEPREFIX, else ~/.wine), where drive C is the
// folder drive_c and other drives are links in dosdevices.
#pragma once

#include <QString>

// The host path of windowsPath. Windows names ignore case while the host's do not, so
// each folder and file name is matched without regard to case when the exact spelling is
// absent. A path without a drive letter is returned with its separators turned to "/".
QString wineHostPath(const QString& windowsPath);

// The prefix in force: $WINEPREFIX when set and not empty, else ~/.wine.
QString winePrefix();
