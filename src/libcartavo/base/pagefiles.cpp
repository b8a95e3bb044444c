// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagefiles.h"

#include "files.h"
#include "text.h"

#include <QChar>

// Exactly 17 bytes; userMapJsonText drops this many bytes from the front without checking what
// they are.
const QByteArray kUserMapPrefix = QByteArrayLiteral("ctv5.initUserMap(");
const QByteArray kUserMapSuffix = QByteArrayLiteral(");");

// Reserving the full length first lets all three appends go into one buffer. The JSON bytes are
// copied unchanged, so the result is prefix, JSON and suffix with nothing after them.
QByteArray userMapFileBytes(const std::string &json)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(json.size()) + kUserMapPrefix.size() +
                  kUserMapSuffix.size());
    bytes += kUserMapPrefix;
    bytes.append(json.data(), static_cast<qsizetype>(json.size()));
    bytes += kUserMapSuffix;
    return bytes;
}

QByteArray userMapJsonText(const QByteArray &fileBytes)
{
    // Text editors may save the file with a byte-order mark before the prefix.
    // ... and with a line break or blanks after the suffix.
    QByteArray bytes = withoutByteOrderMark(fileBytes);
    // The uchar cast stops a UTF-8 byte above 0x7F from sign-extending into a huge code before the
    // white-space test.
    while (!bytes.isEmpty() && QChar::isSpace(uchar(bytes.back())))
        bytes.chop(1);
    // Example: "ctv5.initUserMap({});" is 21 bytes, so 21 - 17 - 2 = 2 and mid(17, 2) gives "{}".
    const qsizetype length = bytes.size() - kUserMapPrefix.size() - kUserMapSuffix.size();
    return length > 0 ? bytes.mid(kUserMapPrefix.size(), length) : QByteArray();
}

QByteArray fillPageTemplate(const QByteArray &templateBytes, const PagePlaceholders &values)
{
    QString page = QString::fromUtf8(withoutByteOrderMark(templateBytes));
    // A value that contains a later placeholder has that placeholder replaced as well.
    for (const auto &[placeholder, value] : values)
        page.replace(placeholder, value, Qt::CaseSensitive);
    return kUtf8ByteOrderMark + page.toUtf8();
}

Result writePageFromTemplate(const QString &templatePath, const QString &outputPath,
                             const PagePlaceholders &values)
{
    QByteArray bytes;
    // A read failure is passed on unchanged and nothing is written.
    if (const Result read = readWholeFile(templatePath, bytes); !read)
        return read;
    return writeFileSafely(outputPath, fillPageTemplate(bytes, values));
}
