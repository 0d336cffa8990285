// The running game in RetroArch as a source of the editors' images, through RetroArch's
// network commands (network_cmd_enable = "true" in retroarch.cfg; UDP, port 55355 by
// default). Each command is one datagram of text; each reply is one datagram that starts
// with the command's name (and, for the memory commands, the address asked for):
//   GET_STATUS                   "GET_STATUS PLAYING super_nes,<content>,crc32=<hex>"
//                                (PAUSED likewise; "GET_STATUS CONTENTLESS" with no game)
//   READ_CORE_MEMORY <hex> <n>   "READ_CORE_MEMORY <hex> 5A 5A C3 59": n bytes or fewer
//   WRITE_CORE_MEMORY <hex> AB.. "WRITE_CORE_MEMORY <hex> <bytes written>"
// A memory command the core cannot serve answers "<command> <hex> -1 <reason>" (Nestopia:
// "no memory map defined"). Addresses are the console's, in hexadecimal: Super Nintendo
// work RAM is $7E0000-$7FFFFF, Game Boy work RAM $C000-$DFFF, NES cartridge RAM
// $6000-$7FFF. RetroArch reads pending commands once a frame, so requests are sent several
// at a time and each reply is matched to its request by name and address; a datagram lost
// either way is sent again.
//
// Measured with Debian's RetroArch 1.14: bsnes-mercury reports "super_nes"; mGBA reports
// "game_boy_advance" for Game Boy games, Gambatte "game_boy"; both serve $C000 and
// cartridge RAM. Nestopia has no memory map.
#pragma once

#include "core/fileadapters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace retroarch {

constexpr quint16 kDefaultPort = 55355;

struct Endpoint {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = kDefaultPort;
    QString text() const { return QStringLiteral("%1:%2").arg(host, QString::number(port)); }
};

// Whether name is "retroarch:" or "retroarch:HOST:PORT" (or "retroarch:HOST"). A name
// that starts so but whose port is no number 1-65535 gives *why.
bool isLiveName(const QString& name);
std::optional<Endpoint> parseName(const QString& name, QString* why);

// What GET_STATUS says of the running game.
struct Status {
    QString state;   // "PLAYING", "PAUSED", "CONTENTLESS"
    QString system;  // "super_nes", "game_boy", ...
    QString content; // the content's name
    QString crc32;   // hexadecimal, as RetroArch gives it
};

// The console address an editor's RAM starts at, and whether RetroArch's system names
// the editor's console; nullopt for a console without live editing (the Genesis).
std::optional<quint32> consoleBase(fileadapters::Machine machine);
bool systemFits(fileadapters::Machine machine, const QString& system);

class Connection {
public:
    explicit Connection(Endpoint endpoint, int timeoutMs = 700, int attempts = 3);

    // The replies to requests, in their order; nothing and *why when some request got no
    // answer after every attempt. At most window requests are unanswered at once.
    std::optional<QList<QByteArray>> exchange(const QList<QByteArray>& requests, QString* why, int window = 16);

    std::optional<Status> status(QString* why);
    // size bytes of console memory from address, read in chunks.
    std::optional<QByteArray> read(quint32 address, qint64 size, QString* why);
    // bytes written at address, in chunks; an empty string when every byte was written.
    QString write(quint32 address, const QByteArray& bytes);

    const Endpoint& endpoint() const { return endpoint_; }

private:
    Endpoint endpoint_;
    int timeoutMs_;
    int attempts_;
};

constexpr qint64 kChunk = 256; // bytes per READ/WRITE_CORE_MEMORY

// The running game opened for an editor declaring declared (its console's RAM in the
// native layout, as another emulator's state is): the console is checked first, and a
// game of another console is refused naming both. *status gets what GET_STATUS said.
std::optional<fileadapters::FileImage> open(Connection& connection, const fileadapters::Declared& declared,
                                            Status* status, QString* why);
// Writes to the running game the bytes of after that differ from before (both images
// open() made), and nothing else. An empty string on success; *written gets the count.
QString writeChanges(Connection& connection, const fileadapters::Declared& declared, const QByteArray& before,
                     const QByteArray& after, int* written = nullptr);

} // namespace retroarch
