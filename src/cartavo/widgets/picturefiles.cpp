// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefiles.h"

#include "base/files.h"
#include "settings/trans.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace MediaFiles {

// The filter is made from the texts table's "|"-separated pairs; the last one, all supported
// pictures, is chosen at first.
QString choosePicture(QWidget *parent, const QString &title)
{
    const QStringList parts = Trans::Filter(1).split(QLatin1Char('|'));
    QStringList filters;
    // Parts pair up as a display name and its patterns; an odd last part is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const int bracket = name.indexOf(QLatin1String(" ("));
        if (bracket > 0)
            name.truncate(bracket);
        // Qt wants patterns split by blanks: "Pictures" with "*.gif;*.png" becomes "Pictures
        // (*.gif *.png)", and a name's own " (...)" tail is cut first so it is not shown twice.
        filters.append(QStringLiteral("%1 (%2)").arg(
            name, QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))));
    }
    // With no pairs this is empty and the dialog shows no filter.
    QString chosen = filters.value(filters.size() - 1);
    return QFileDialog::getOpenFileName(parent, title, QString(),
                                        filters.join(QStringLiteral(";;")), &chosen);
}

bool saveScaled(const QImage &image, QSize size, const QString &target)
{
    // Stretched to exactly size: a 400x300 picture saved at 100x100 is squeezed, not cropped.
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString extension = QFileInfo(target).suffix().toLower();
    if (extension == QLatin1String("gif"))
        return writeGif(scaled, target);
    // Any extension other than gif or png, including jpeg or none, is written as JPEG at quality
    // 90.
    const QByteArray format =
        extension == QLatin1String("png") ? QByteArrayLiteral("png") : QByteArrayLiteral("jpg");
    QImageWriter writer(target, format);
    if (format == "jpg")
        writer.setQuality(90);
    return writer.write(scaled);
}

namespace {

// GIF's variable-length LZW codes, packed from the low bit up into blocks of 255 bytes.
class CodeWriter
{
public:
    // Bits go in above those still waiting, and whole bytes leave lowest first: code 5 in 3 bits,
    // then 2 in 3 bits, leaves 0b010101 waiting.
    void put(int code, int size)
    {
        mBits |= quint32(code) << mCount;
        mCount += size;
        while (mCount >= 8) {
            mBytes.append(char(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    // Call once, after the last put: a partial byte is padded with zero bits, the bytes are cut
    // into length-led sub-blocks (600 bytes give 255, 255 and 90), and a zero-length block ends
    // them.
    QByteArray blocks()
    {
        if (mCount > 0)
            mBytes.append(char(mBits & 0xFF));
        QByteArray out;
        for (qsizetype at = 0; at < mBytes.size(); at += 255) {
            const QByteArray block = mBytes.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray mBytes;
    quint32 mBits = 0;
    int mCount = 0;
};

// Codes below clear are single indices, clear + 1 ends the data, and new strings take codes from
// clear + 2; every index must be below clear.
QByteArray lzwBlocks(const QImage &indexed, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    CodeWriter writer;
    QHash<quint32, int> table; // (prefix code << 8 | index) -> code
    int codeSize = minCodeSize + 1;
    int lastCode = clear + 1;
    writer.put(clear, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int index = line[x];
            // The first pixel only opens a string; nothing is written until a second pixel extends
            // or ends it.
            if (current < 0) {
                current = index;
                continue;
            }
            const quint32 key = quint32(current) << 8 | quint32(index);
            const auto found = table.constFind(key);
            if (found != table.constEnd()) {
                current = *found;
                continue;
            }
            // The longest known string is written and its extension gets the next code; with
            // minCodeSize 2 the first new code is 6, and once code 8 exists, codes take 4 bits.
            writer.put(current, codeSize);
            table.insert(key, ++lastCode);
            if (lastCode >= (1 << codeSize))
                ++codeSize;
            // At code 4095 a clear is written and the table starts over, which keeps codes within
            // 12 bits.
            if (lastCode == 4095) {
                writer.put(clear, codeSize);
                table.clear();
                codeSize = minCodeSize + 1;
                lastCode = clear + 1;
            }
            current = index;
        }
    }
    if (current >= 0)
        writer.put(current, codeSize);
    writer.put(clear + 1, codeSize);
    return writer.blocks();
}

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

bool writeGif(const QImage &image, const QString &target)
{
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed = argb.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    QList<QRgb> colors = indexed.colorTable();
    int transparent = -1;
    // Only when the table has a free entry: pixels with alpha below 128 all point at one black
    // entry, appended at the first such pixel.
    if (argb.hasAlphaChannel() && colors.size() < 256) {
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            uchar *out = indexed.scanLine(y);
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(line[x]) < 128) {
                    if (transparent < 0) {
                        transparent = int(colors.size());
                        colors.append(qRgb(0, 0, 0));
                    }
                    out[x] = uchar(transparent);
                }
            }
        }
    }
    // 5 colours give bits 3: an 8-entry table padded with black, and the flag byte 0x80 | 0x20 |
    // 0x02 = 0xA2.
    int bits = 1;
    while ((1 << bits) < colors.size())
        ++bits;

    QByteArray out("GIF89a");
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.append('\0'); // background colour
    out.append('\0'); // aspect ratio
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb color = i < colors.size() ? colors[i] : qRgb(0, 0, 0);
        out.append(char(qRed(color)));
        out.append(char(qGreen(color)));
        out.append(char(qBlue(color)));
    }
    // Graphic control extension flagging that transparent index, with zero delay.
    if (transparent >= 0) {
        out.append("\x21\xF9\x04\x01", 4);
        putWord(out, 0);
        out.append(char(transparent));
        out.append('\0');
    }
    out.append(char(0x2C));
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append('\0');
    const int minCodeSize = std::max(2, bits);
    out.append(char(minCodeSize));
    out.append(lzwBlocks(indexed, minCodeSize));
    out.append(char(0x3B));
    return bool(writeFileSafely(target, out));
}

} // namespace MediaFiles
