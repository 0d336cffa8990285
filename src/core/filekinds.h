// Recognising the emulator savestate an editor expects, from the first bytes of a file.
// A file that does not match is only worth a notice: the editors read fixed offsets and
// work on any file long enough, so nothing is refused on these grounds.
//
// ZSNES savestates begin with the text "ZSNES Save State File" followed by a version
// ("V0.6", "V143"); Genecyst savestates (and the emulators that write the same layout)
// begin with "GST".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace filekinds {

struct Kind {
    QString name;       // "ZSNES savestate"
    QByteArray magic;   // the file's first bytes
    QString pattern;    // the file-name pattern of the kind, as an Open dialog filter has it
};

// The savestate kind an Open-dialog filter names ("Zsnes Savestates (*.zst)" with
// "*.zs*"), or an empty kind when it names none.
Kind kindOfFilter(const QString& description, const QString& patterns);

// How many leading bytes recognise() needs.
constexpr int kHeaderBytes = 32;

// An empty string when head (the file's first bytes) matches kind, or when the file is
// one of the other kinds the filter accepts (a battery save beside the savestates);
// otherwise a notice such as "does not look like a ZSNES savestate".
QString recognise(const Kind& kind, const QString& patterns, const QString& fileName, const QByteArray& head);

} // namespace filekinds
