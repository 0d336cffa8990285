// Helpers shared by the fuzz targets: reading typed values off the fuzzer's input, and a
// stop that names what broke (libFuzzer saves the input that caused it).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool empty() const { return pos_ >= size_; }
    quint8 byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    QByteArray bytes(size_t n)
    {
        n = qMin(n, size_ - pos_);
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return out;
    }
    QByteArray rest() { return bytes(size_ - pos_); }
    // Text of up to n UTF-16 units taken two bytes each (any unit, surrogates included).
    QString text(size_t n)
    {
        QString out;
        for (size_t i = 0; i < n && pos_ + 1 < size_; ++i, pos_ += 2)
            out += QChar(char16_t(data_[pos_] | (data_[pos_ + 1] << 8)));
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

[[noreturn]] inline void fail(const QString& what)
{
    // Control characters (a NUL above all) are shown as \uXXXX so the whole message prints.
    QString shown;
    for (QChar c : what)
        shown += c.unicode() < 0x20 ? QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0')) : QString(c);
    std::fprintf(stderr, "fuzz check failed: %s\n", shown.toLocal8Bit().constData());
    std::abort();
}

inline void check(bool condition, const QString& what)
{
    if (!condition)
        fail(what);
}

inline QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

} // namespace fuzz
