/*
 * Turns a running RetroArch's console RAM into an editor image over UDP, and writes edits back.
 * Connection::exchange is the only code that touches the socket: status, read and write each build
 * text requests, pass them to it and parse the replies it returns in request order. open() checks
 * the editor's declared console against GET_STATUS, reads one block of RAM from the console's base
 * address and lays the editor's spans out into an image. writeChanges() compares two such images
 * and writes back only the bytes that differ, in runs. Each exchange resolves the host and opens
 * its own socket, so nothing outlives a call but the Connection's endpoint, timeout and attempt
 * count.
 */
#include "core/retroarch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace retroarch {
namespace {

const QString kPrefix = QStringLiteral("retroarch:");
// Compared exactly in replyKey, so only these upper-case command names get their address
// normalised.
const QByteArray kRead("READ_CORE_MEMORY");
const QByteArray kWrite("WRITE_CORE_MEMORY");

// Names the console in error messages; an enum value no case names gives an empty string.
QString consoleName(fileadapters::Machine machine)
{
    switch (machine) {
    case fileadapters::Machine::SuperNintendo: return QStringLiteral("Super Nintendo");
    case fileadapters::Machine::Genesis: return QStringLiteral("Genesis");
    case fileadapters::Machine::GameBoy: return QStringLiteral("Game Boy");
    case fileadapters::Machine::Nes: return QStringLiteral("NES");
    }
    return {};
}

// What a request and its reply have in common: the command, and for the memory commands
// the address (as a number: "7E2000" and "7e2000" are one address).
QByteArray replyKey(const QByteArray& datagram)
{
    const QList<QByteArray> words = datagram.trimmed().split(' ');
    QByteArray key = words.value(0);
    if ((key == kRead || key == kWrite) && words.size() > 1) {
        bool ok = false;
        // The hex parse drops case and leading zeros: the request "READ_CORE_MEMORY 007E2000 4"
        // and the reply "READ_CORE_MEMORY 7e2000 5A ..." both key as "READ_CORE_MEMORY 7e2000".
        const quint32 address = words[1].toUInt(&ok, 16);
        // An address that is no hex number is kept as written, so its reply must echo it exactly
        // to match.
        key += ' ' + (ok ? QByteArray::number(address, 16) : words[1]);
    }
    return key;
}

QString hexAddress(quint32 address)
{
    // Pads to at least four hex digits and upper-cases the whole text: 0x10 gives "$0010",
    // 0x7E2000 gives "$7E2000".
    return QStringLiteral("$%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

// The reason in "<command> <address> -1 <reason>" (words from index 2 on), or nothing.
std::optional<QString> failure(const QList<QByteArray>& words)
{
    // value(2) is empty for a reply of fewer than three words, so a short reply counts as no
    // failure here.
    if (words.value(2) != "-1")
        return std::nullopt;
    QStringList rest;
    for (qsizetype i = 3; i < words.size(); ++i)
        rest << QString::fromUtf8(words[i]);
    return rest.isEmpty() ? QStringLiteral("no reason given") : rest.join(u' ');
}

} // namespace

bool isLiveName(const QString& name)
{
    return name.startsWith(kPrefix, Qt::CaseInsensitive);
}

std::optional<Endpoint> parseName(const QString& name, QString* why)
{
    Endpoint e;
    // Cuts as many characters as kPrefix has, whatever their case; "retroarch:" alone leaves
    // nothing and gives the default endpoint.
    const QString rest = name.mid(kPrefix.size());
    if (rest.isEmpty())
        return e;
    // The last colon splits host from port: "retroarch:box:55400" gives host "box" and port 55400;
    // with no colon the whole rest is the host and the port stays at its default.
    const qsizetype colon = rest.lastIndexOf(u':');
    e.host = colon < 0 ? rest : rest.left(colon);
    if (colon >= 0) {
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        // toUInt fails on an empty or non-decimal port, so "retroarch:box:" and "retroarch:box:x"
        // are refused just like 0 or 70000.
        if (!ok || port == 0 || port > 65535) {
            *why = QStringLiteral("\"%1\" names no port RetroArch listens on: give retroarch:HOST:PORT with a port "
                                  "from 1 to 65535 (RetroArch's default is %2)")
                       .arg(name, QString::number(kDefaultPort));
            return std::nullopt;
        }
        e.port = quint16(port);
    }
    if (e.host.isEmpty())
        e.host = Endpoint().host;
    return e;
}

std::optional<quint32> consoleBase(fileadapters::Machine machine)
{
    switch (machine) {
    case fileadapters::Machine::SuperNintendo: return 0x7E0000;
    case fileadapters::Machine::GameBoy: return 0xC000;
    case fileadapters::Machine::Nes: return 0x6000;
    // The Genesis has no live base, so open() and writeChanges() refuse it.
    case fileadapters::Machine::Genesis: return std::nullopt;
    }
    return std::nullopt;
}

bool systemFits(fileadapters::Machine machine, const QString& system)
{
    switch (machine) {
    case fileadapters::Machine::SuperNintendo: return system == u"super_nes";
    // mGBA names every game it runs a Game Boy Advance one.
    case fileadapters::Machine::GameBoy:
        return system == u"game_boy" || system == u"game_boy_color" || system == u"game_boy_advance";
    case fileadapters::Machine::Nes: return system == u"nes";
    case fileadapters::Machine::Genesis: return false;
    }
    return false;
}

Connection::Connection(Endpoint endpoint, int timeoutMs, int attempts)
    : endpoint_(std::move(endpoint))
    , timeoutMs_(timeoutMs)
    , attempts_(attempts)
{
}

std::optional<QList<QByteArray>> Connection::exchange(const QList<QByteArray>& requests, QString* why, int window)
{
    // Plain datagram sockets: the commands run in QtCore-only processes, and one
    // blocking exchange of a few datagrams needs no event loop.
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const QByteArray host = endpoint_.host.toUtf8();
    const QByteArray service = QByteArray::number(endpoint_.port);
    // Only the first address getaddrinfo returns is used.
    if (const int rc = getaddrinfo(host.constData(), service.constData(), &hints, &found); rc != 0 || !found) {
        *why = QStringLiteral("the host \"%1\" is not known (%2)")
                   .arg(endpoint_.host, QString::fromLocal8Bit(gai_strerror(rc)));
        return std::nullopt;
    }
    sockaddr_storage address{};
    const socklen_t addressLength = found->ai_addrlen;
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    const int family = found->ai_family;
    freeaddrinfo(found);

    // Non-blocking, so the receive loop below can drain every queued datagram and stop at EAGAIN
    // instead of blocking.
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_UDP);
    if (fd < 0) {
        *why = QStringLiteral("no UDP socket could be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // Closes the socket on every return, including the give-up inside the loop.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    const qsizetype n = requests.size();
    QList<QByteArray> replies(n);
    QList<int> tries(n, 0);
    QList<qint64> sentAt(n, 0);
    // Keys are replyKey values; a request's index is also its slot in replies, tries and sentAt.
    QHash<QByteArray, qsizetype> waiting; // key -> request
    QElapsedTimer clock;
    clock.start();
    const auto send = [&](qsizetype i) {
        // A lost datagram is a lost try: the retry below covers it, as it covers a lost reply.
        (void)::sendto(fd, requests[i].constData(), size_t(requests[i].size()), MSG_NOSIGNAL,
                       reinterpret_cast<const sockaddr*>(&address), addressLength);
        ++tries[i];
        sentAt[i] = clock.elapsed();
    };
    qsizetype next = 0;
    qsizetype answered = 0;
    // RetroArch's replies fit one datagram; a memory reply is at most "READ_CORE_MEMORY
    // <address>" and three characters a byte.
    QByteArray datagram(65536, Qt::Uninitialized);
    while (answered < n) {
        // Sends in request order while fewer than window requests are waiting; a request whose key
        // is already waiting holds back itself and all later ones, since two replies with one key
        // could not be told apart.
        while (next < n && waiting.size() < window && !waiting.contains(replyKey(requests[next]))) {
            waiting.insert(replyKey(requests[next]), next);
            send(next++);
        }
        // The wait is the soonest deadline among waiting requests, never more than one timeout.
        qint64 wait = timeoutMs_;
        for (const qsizetype i : std::as_const(waiting)) {
            const qint64 left = sentAt[i] + timeoutMs_ - clock.elapsed();
            if (left <= 0) {
                // With the defaults of 700 ms and 3 attempts, a request is sent at about 0, 700
                // and 1400 ms and given up at about 2100 ms.
                if (tries[i] >= attempts_) {
                    *why = QStringLiteral("RetroArch does not answer at %1 (no reply to %2 after %3 tries of %4 ms): check "
                                          "that a game is running with network commands on (network_cmd_enable = \"true\")")
                               .arg(endpoint_.text(), QString::fromUtf8(requests[i].left(40).trimmed()),
                                    QString::number(attempts_), QString::number(timeoutMs_));
                    return std::nullopt;
                }
                send(i);
                // A resend restarts that request's full timeout.
                wait = qMin<qint64>(wait, timeoutMs_);
            } else {
                wait = qMin(wait, left);
            }
        }
        pollfd ready{fd, POLLIN, 0};
        // At least 1 ms, so a deadline that has just come due does not spin; a timeout or an error
        // loops back to re-check deadlines and resend.
        if (::poll(&ready, 1, int(qMax<qint64>(1, wait))) <= 0)
            continue;
        // Reads every datagram already queued before going back to send or wait.
        for (;;) {
            const ssize_t got = ::recv(fd, datagram.data(), size_t(datagram.size()), 0);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                break; // EAGAIN: all read; ECONNREFUSED and the like: the retries decide
            }
            const QByteArray reply = datagram.left(got);
            // A late answer to an earlier try, or to another program, is no answer here.
            const auto match = waiting.find(replyKey(reply));
            if (match == waiting.end())
                continue;
            // Stored by request index, so replies keep request order whatever order they arrive
            // in; a duplicate arriving after the erase finds no key and is dropped.
            replies[match.value()] = reply.trimmed();
            waiting.erase(match);
            ++answered;
        }
    }
    return replies;
}

std::optional<Status> Connection::status(QString* why)
{
    const std::optional<QList<QByteArray>> r = exchange({QByteArrayLiteral("GET_STATUS")}, why);
    if (!r)
        return std::nullopt;
    // "GET_STATUS PLAYING super_nes,Name, with commas,crc32=1234abcd"
    const QString reply = QString::fromUtf8(r->first());
    // Strips the "GET_STATUS " prefix by its length, leaving e.g. "PLAYING super_nes,Name, with
    // commas,crc32=1234abcd".
    const QString body = reply.mid(QStringLiteral("GET_STATUS ").size());
    Status s;
    const qsizetype space = body.indexOf(u' ');
    // With no space, as in "GET_STATUS CONTENTLESS", the whole body is the state and system stays
    // empty, which open() takes to mean no game is running.
    s.state = space < 0 ? body : body.left(space);
    if (space >= 0) {
        QString rest = body.mid(space + 1);
        const qsizetype comma = rest.indexOf(u',');
        // left(-1) returns all of rest, so text with no comma becomes the system and content stays
        // empty.
        s.system = rest.left(comma);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        // Searched from the end so commas in the name survive: "Name, with commas,crc32=1234abcd"
        // gives crc32 "1234abcd" and content "Name, with commas"; 7 is the length of ",crc32=".
        const qsizetype crc = rest.lastIndexOf(QStringLiteral(",crc32="));
        if (crc >= 0) {
            s.crc32 = rest.mid(crc + 7);
            rest.truncate(crc);
        }
        s.content = rest;
    }
    return s;
}

std::optional<QByteArray> Connection::read(quint32 address, qint64 size, QString* why)
{
    QList<QByteArray> requests;
    // One request per kChunk bytes: 600 bytes from 0x7E0000 asks for 256 at 7e0000, 256 at 7e0100
    // and 88 at 7e0200.
    for (qint64 at = 0; at < size; at += kChunk)
        requests << kRead + ' ' + QByteArray::number(address + quint32(at), 16) + ' '
                        + QByteArray::number(qMin(kChunk, size - at));
    const std::optional<QList<QByteArray>> replies = exchange(requests, why);
    if (!replies)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = 0; i < replies->size(); ++i) {
        // Replies come back in request order, so each chunk's address and length are recomputed
        // from its index.
        const quint32 at = address + quint32(i * kChunk);
        const qint64 wanted = qMin(kChunk, size - i * kChunk);
        const QList<QByteArray> words = replies->at(i).split(' ');
        if (const std::optional<QString> reason = failure(words)) {
            *why = QStringLiteral("RetroArch cannot read %1: %2").arg(hexAddress(at), *reason);
            return std::nullopt;
        }
        // A reply is the command, the address, then one word per byte, so its byte count is the
        // word count minus two; any other count is an error, not a short read.
        if (words.size() - 2 != wanted) {
            *why = QStringLiteral("RetroArch gave %1 of the %2 bytes asked for at %3")
                       .arg(QString::number(qMax<qsizetype>(0, words.size() - 2)), QString::number(wanted), hexAddress(at));
            return std::nullopt;
        }
        for (qsizetype w = 2; w < words.size(); ++w) {
            bool ok = false;
            const uint byte = words[w].toUInt(&ok, 16);
            if (!ok || byte > 0xFF) {
                *why = QStringLiteral("RetroArch's answer for %1 holds \"%2\", which is no byte")
                           .arg(hexAddress(at), QString::fromUtf8(words[w]));
                return std::nullopt;
            }
            bytes.append(char(byte));
        }
    }
    return bytes;
}

QString Connection::write(quint32 address, const QByteArray& bytes)
{
    QList<QByteArray> requests;
    for (qint64 at = 0; at < bytes.size(); at += kChunk) {
        QByteArray r = kWrite + ' ' + QByteArray::number(address + quint32(at), 16);
        for (const char c : bytes.mid(at, kChunk))
            r += ' ' + QByteArray::number(quint8(c), 16).rightJustified(2, '0').toUpper();
        requests << r;
    }
    QString why;
    const std::optional<QList<QByteArray>> replies = exchange(requests, &why);
    if (!replies)
        return why;
    // Every chunk is sent before any reply is checked, so a reported failure may follow chunks
    // that were written.
    for (qsizetype i = 0; i < replies->size(); ++i) {
        const quint32 at = address + quint32(i * kChunk);
        const qint64 sent = qMin(kChunk, bytes.size() - i * kChunk);
        const QList<QByteArray> words = replies->at(i).split(' ');
        if (const std::optional<QString> reason = failure(words))
            return QStringLiteral("RetroArch cannot write %1: %2").arg(hexAddress(at), *reason);
        // The third word is the count written; a missing or non-numeric word reads as 0 and so
        // counts as a mismatch.
        if (words.value(2).toLongLong() != sent)
            return QStringLiteral("RetroArch wrote %1 of the %2 bytes sent to %3")
                .arg(QString::fromUtf8(words.value(2)), QString::number(sent), hexAddress(at));
    }
    return {};
}

std::optional<fileadapters::FileImage> open(Connection& connection, const fileadapters::Declared& declared,
                                            Status* status, QString* why)
{
    // The Super Nintendo fallback only names a console in messages; with no declared machine, base
    // stays nullopt and the open is refused.
    const fileadapters::Machine machine = declared.machine.value_or(fileadapters::Machine::SuperNintendo);
    const std::optional<quint32> base = declared.machine ? consoleBase(machine) : std::nullopt;
    if (!base) {
        *why = declared.machine
            ? QStringLiteral("live editing through RetroArch is not available for %1 games").arg(consoleName(machine))
            : QStringLiteral("this editor cannot edit a running game");
        return std::nullopt;
    }
    const std::optional<Status> s = connection.status(why);
    if (!s)
        return std::nullopt;
    *status = *s;
    if (s->system.isEmpty()) {
        *why = QStringLiteral("RetroArch at %1 is running no game (it says %2)").arg(connection.endpoint().text(), s->state);
        return std::nullopt;
    }
    if (!systemFits(machine, s->system)) {
        *why = QStringLiteral("RetroArch is running \"%1\", a %2 game, and this editor is for the %3")
                   .arg(s->content, s->system, consoleName(machine));
        return std::nullopt;
    }
    const QList<fileadapters::RamSpan> spans = fileadapters::ramSpans(declared);
    qint64 ramEnd = 0;
    qint64 size = 0;
    // ramEnd is how far into RAM the spans reach and size how long the image must be: one span
    // with ram 0x100, image 0 and size 0x20 reads 0x120 bytes from the base into a 0x20-byte
    // image.
    for (const fileadapters::RamSpan& span : spans) {
        ramEnd = qMax(ramEnd, span.ram + span.size);
        size = qMax(size, span.image + span.size);
    }
    // One read from the base covers every span, including any RAM between spans.
    const std::optional<QByteArray> ram = connection.read(*base, ramEnd, why);
    if (!ram)
        return std::nullopt;
    fileadapters::FileImage image;
    image.native = false;
    // Image bytes that no span covers stay zero.
    image.bytes = QByteArray(size, '\0');
    for (const fileadapters::RamSpan& span : spans) {
        image.regions << fileadapters::Region{span.image, span.size};
        image.bytes.replace(span.image, span.size, ram->mid(span.ram, span.size));
    }
    image.format = QStringLiteral("RetroArch: %1").arg(s->content);
    if (!s->crc32.isEmpty())
        image.format += QStringLiteral(" (crc32 %1)").arg(s->crc32);
    return image;
}

QString writeChanges(Connection& connection, const fileadapters::Declared& declared, const QByteArray& before,
                     const QByteArray& after, int* written)
{
    // Refuses the same machines open() refuses, including an undeclared one.
    const std::optional<quint32> base = declared.machine ? consoleBase(*declared.machine) : std::nullopt;
    if (!base)
        return QStringLiteral("this editor cannot edit a running game");
    // RAM offset -> new byte; an echo's change lands on the byte it mirrors.
    QMap<qint64, char> changed;
    // QMap::insert replaces, so when two spans change one RAM offset, the span listed later
    // decides its byte.
    for (const fileadapters::RamSpan& span : fileadapters::ramSpans(declared))
        for (qint64 a = 0; a < span.size; ++a)
            if (after.at(span.image + a) != before.at(span.image + a))
                changed.insert(span.ram + a, after.at(span.image + a));
    // Consecutive changed bytes go in one command; untouched memory is never written.
    QString error;
    // Keys are iterated in order, so changed offsets 5, 6, 7 and 10 become a 3-byte write at
    // base+5 and a 1-byte write at base+10; the loop stops after the first write that reports an
    // error.
    for (auto it = changed.cbegin(); it != changed.cend() && error.isEmpty();) {
        const qint64 start = it.key();
        QByteArray run;
        while (it != changed.cend() && it.key() == start + run.size()) {
            run.append(it.value());
            ++it;
        }
        error = connection.write(*base + quint32(start), run);
    }
    // The count is of distinct RAM offsets that differ, and it is set even when a write reported
    // an error.
    if (written)
        *written = int(changed.size());
    return error;
}

} // namespace retroarch
