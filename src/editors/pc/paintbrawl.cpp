/*
 * Describes the PaintBrawl player file as one-byte fields, one per window box, plus a command that
 * writes the money bytes. fields() gives each box's player, column and file offset. fieldTable()
 * turns these into named fields with a byte codec and adds the money command. editor() ties that
 * table to the PaintBrawl window and Player.dat.
 */
#include "editors/pc/paintbrawl.h"

#include "core/bytes.h"
#include "core/fieldids.h"
#include "core/winepath.h"

namespace paintbrawl {

QString windowsPath()
{
    return QStringLiteral("C:\\Program Files\\HeadGames\\PaintBrawl\\current\\Player.dat");
}

QString playerFilePath()
{
    return wineHostPath(windowsPath());
}

namespace {
const char* const columnNames[] = {"Skill #1", "Skill #2", "Skill #3", "Salary"};
} // namespace

// column indexes the four names, so only 0 to 3 are valid.
QString columnName(int column)
{
    return QString::fromLatin1(columnNames[column]);
}

// In the order they are written: per player, the three skills, then the salary.
QList<Field> fields()
{
    QList<Field> out;
    for (int p = 1; p <= 8; ++p) {
        for (int s = 1; s <= 3; ++s)
            out.append({p, s - 1, 3 * p - 3 + s, paintbrawl::skillOffset(p, s)});
        out.append({p, 3, 24 + p, paintbrawl::salaryOffset(p)});
    }
    return out;
}

QString boxName(int box)
{
    return QStringLiteral("Text%1").arg(box);
}

QString kMaxOutMoney()
{
    return QStringLiteral("Command1");
}

namespace {

// A byte typed as a whole number from 0 to 255; blanks around it are ignored.
Codec boxByte()
{
    Codec c = codec::byte();
    // Trimming before the byte codec parses lets " 7 " store as 7.
    c.store = [store = c.store](const QString& text, QString* why) { return store(text.trimmed(), why); };
    return c;
}

void maxOutMoney(QByteArray& image)
{
    bytes::writeBytes(image, paintbrawl::moneyOffset, QByteArray("\x7F\x96\x98", 3));
}

} // namespace

} // namespace paintbrawl

FieldTable paintbrawl::fieldTable()
{
    FieldTable table;
    for (const Field& f : fields()) {
        const QString column = columnName(f.column);
        table.fields.append({boxName(f.box), QStringLiteral("Player %1 %2").arg(QString::number(f.player), column),
                             {f.offset}, boxByte(), f.column < 3 ? std::optional<qint32>(10) : std::nullopt});
    }
    table.arming = {{kMaxOutMoney(), QStringLiteral("Max Out Money"), maxOutMoney}};
    fieldids::assign(table, {});
    return table;
}

EditorSpec paintbrawl::editor()
{
    EditorSpec e;
    e.mainWindow = QStringLiteral("PaintBrawl"); // built by its window file
    e.fileKinds = QStringLiteral("Player.dat");
    e.fields = fieldTable;
    return e;
}

