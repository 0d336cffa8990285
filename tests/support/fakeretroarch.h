// A stand-in for RetroArch's network commands (GET_STATUS, READ_CORE_MEMORY,
// WRITE_CORE_MEMORY) on a loopback UDP port, answering as RetroArch 1.14 does, on a
// thread of its own so the program under test may wait for it.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QNetworkDatagram>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUdpSocket>

#include <atomic>
#include <future>
#include <thread>

namespace fixtures {

// RetroArch's side of the network commands, on its own thread.
class FakeRetroArch {
public:
    QString status = QStringLiteral("GET_STATUS PLAYING super_nes,Test Game,crc32=1a2b3c4d");
    quint32 base = 0x7E0000;
    QByteArray memory;
    QString memoryFailure;       // when set, every memory command answers "-1 <this>"
    bool dropFirstTry = false;   // ignore each distinct request the first time it comes
    bool strayReplies = false;   // before each answer, an answer to a request never made
    bool silent = false;

    QMutex mutex;
    QList<QPair<quint32, QByteArray>> writes;
    int received = 0;

    quint16 start()
    {
        std::promise<quint16> port;
        std::future<quint16> bound = port.get_future();
        thread_ = std::thread([this, &port] { serve(port); });
        return bound.get();
    }
    ~FakeRetroArch()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    void serve(std::promise<quint16>& port)
    {
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        port.set_value(socket.localPort());
        QSet<QByteArray> seen;
        while (!stop_) {
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(20))
                continue;
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                QMutexLocker lock(&mutex);
                ++received;
                if (silent)
                    continue;
                const QByteArray request = d.data().trimmed();
                if (dropFirstTry && !seen.contains(request)) {
                    seen.insert(request);
                    continue;
                }
                if (strayReplies)
                    socket.writeDatagram("READ_CORE_MEMORY 1 00 00", d.senderAddress(), d.senderPort());
                socket.writeDatagram(answer(request), d.senderAddress(), d.senderPort());
            }
        }
    }

    QByteArray answer(const QByteArray& request)
    {
        const QList<QByteArray> w = request.split(' ');
        if (w[0] == "GET_STATUS")
            return status.toUtf8();
        const quint32 address = w.value(1).toUInt(nullptr, 16);
        QByteArray reply = w[0] + ' ' + QByteArray::number(address, 16);
        if (!memoryFailure.isEmpty())
            return reply + " -1 " + memoryFailure.toUtf8();
        const qint64 at = qint64(address) - base;
        if (w[0] == "READ_CORE_MEMORY") {
            const qint64 n = w.value(2).toLongLong();
            for (qint64 i = at; i < at + n && i >= 0 && i < memory.size(); ++i)
                reply += ' ' + QByteArray::number(quint8(memory[i]), 16).rightJustified(2, '0').toUpper();
            return reply;
        }
        QByteArray bytes;
        for (qsizetype i = 2; i < w.size(); ++i)
            bytes += char(w[i].toUInt(nullptr, 16));
        if (at < 0 || at + bytes.size() > memory.size())
            return reply + " -1 no memory at address";
        memory.replace(at, bytes.size(), bytes);
        writes.append({address, bytes});
        return reply + ' ' + QByteArray::number(bytes.size());
    }

    std::thread thread_;
    std::atomic<bool> stop_ = false;
};

} // namespace fixtures
