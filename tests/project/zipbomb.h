// SPDX-License-Identifier: GPL-3.0-or-later
// A "zip bomb": a small archive of one entry of zeros that unpacks to far more than it
// holds. Deflating a gigabyte takes too long for a test, so one mebibyte of zeros is
// deflated once into blocks that do not refer back and those blocks are repeated; the ZIP
// headers are written by hand, which also lets the stated sizes lie.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zlib.h>

namespace ZipBomb {

inline void put16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

inline void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

// Writes an archive with deflated entries of mebibytes MiB of zeros each: one named name, or
// with count above 1 that many named name + number. statedSize, when not 0, is the unpacked
// size the headers claim instead of the true one.
inline bool write(const QString &path, const QByteArray &name, int mebibytes,
                  quint32 statedSize = 0, int count = 1)
{
    const QByteArray zeros(1 << 20, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray chunk(1 << 16, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
    stream.avail_out = uInt(chunk.size());
    deflate(&stream, Z_FULL_FLUSH);
    chunk.truncate(chunk.size() - qsizetype(stream.avail_out));
    QByteArray last(64, '\0');
    stream.next_out = reinterpret_cast<Bytef *>(last.data());
    stream.avail_out = uInt(last.size());
    deflate(&stream, Z_FINISH);
    last.truncate(last.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);

    QByteArray data = chunk.repeated(mebibytes) + last;
    const uLong zeroCrc =
        crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), zeros.size());
    uLong crc = 0;
    for (int i = 0; i < mebibytes; ++i)
        crc = i == 0 ? zeroCrc : crc32_combine(crc, zeroCrc, zeros.size());
    const quint32 size = statedSize ? statedSize : quint32(quint64(mebibytes) << 20);

    const auto header = [&](QByteArray &bytes, bool central, const QByteArray &entry,
                            quint32 offset) {
        put32(bytes, central ? 0x02014b50 : 0x04034b50);
        if (central)
            put16(bytes, 20); // made by
        put16(bytes, 20);     // needed
        put16(bytes, 0);      // flags
        put16(bytes, 8);      // deflate
        put16(bytes, 0);      // time
        put16(bytes, 0x21);   // 1980-01-01
        put32(bytes, quint32(crc));
        put32(bytes, quint32(data.size()));
        put32(bytes, size);
        put16(bytes, quint32(entry.size()));
        put16(bytes, 0); // extra
        if (central) {
            put16(bytes, 0); // comment
            put16(bytes, 0); // disk
            put16(bytes, 0); // internal attributes
            put32(bytes, 0); // external attributes
            put32(bytes, offset);
        }
        bytes += entry;
    };
    const auto entryName = [&](int i) {
        return count == 1 ? name : name + QByteArray::number(i);
    };
    QByteArray archive;
    QList<quint32> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.append(quint32(archive.size()));
        header(archive, false, entryName(i), 0);
        archive += data;
    }
    const quint32 directory = quint32(archive.size());
    for (int i = 0; i < count; ++i)
        header(archive, true, entryName(i), offsets[i]);
    const quint32 directorySize = quint32(archive.size()) - directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(count));
    put16(archive, quint32(count));
    put32(archive, directorySize);
    put32(archive, directory);
    put16(archive, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
}

} // namespace ZipBomb
