// Per-editor settings files: one line holding the last file the editor had open.
// They live in the program's folder when it is writable and the program is not installed
// (portable use), otherwise in $XDG_STATE_HOME/quillbyte (default ~/.local/state/quillbyte).
#pragma once

#include <QString>
#include <optional>

namespace settings {

QString folder();
// The folder for a program kept in programFolder (folder() without a test folder).
QString folderFor(const QString& programFolder);
QString pathOf(const QString& fileName);

// The first line of the settings file, or nothing when it cannot be read.
std::optional<QString> readLine(const QString& fileName);
// Replaces the settings file with line + CR LF. Returns an empty string on success.
QString writeLine(const QString& fileName, const QString& line);

// Tests point the settings folder at a temporary folder; empty restores the default.
void setFolderForTesting(const QString& folder);

} // namespace settings
