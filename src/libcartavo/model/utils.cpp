// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils.h"

#include "json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

QString JsonEscape(const QString &text)
{
    QString out;
    // Reserves a few extra characters for escapes; longer output still grows as needed.
    out.reserve(text.size() + 8);
    char escape[6];
    for (const QChar ch : text) {
        // Only ASCII code units are looked up. JsonEscapeSequence returns how many characters it
        // wrote into escape, and 0 means the character goes through unchanged. Non-ASCII
        // characters always pass through as they are.
        const int length = ch.unicode() < 128 ? JsonEscapeSequence(ch.unicode(), escape) : 0;
        if (length)
            out += QLatin1String(escape, length);
        else
            out += ch;
    }
    return out;
}

QString ColorToHex(TColor color)
{
    const auto two = [](unsigned v) {
        return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Takes the low byte first, so 0x00BBGGRR is written RR, GG, BB. For example,
    // RGBColor(0x12,0x34,0x56) is 0x563412 and becomes "#123456". Each byte is masked to 8 bits
    // and padded to two upper-case digits.
    return QLatin1Char('#') + two(color) + two(color >> 8) + two(color >> 16);
}

TColor ColorFromHex(const QString &text)
{
    // Characters 2-7 hold RRGGBB; join them as BBGGRR. Missing characters are simply absent.
    const auto part = [&text](int from) {
        return text.mid(from, 2);
    };
    // Reads zero-based positions 5, 3 and 1, so "#123456" gives "56"+"34"+"12", which is 0x563412.
    // Text without '#' is read one place off. Short text like "#12" gives just 0x12, which is red
    // alone.
    return static_cast<TColor>(HexToInt(part(5) + part(3) + part(1)));
}

int HexToInt(const QString &text)
{
    std::uint32_t value = 0;
    std::uint32_t place = 1;
    // Goes from the last character to the first, multiplying place by 16 at each step. A non-hex
    // character adds 0 but still takes a place, so "1G" gives 16. The arithmetic is unsigned
    // 32-bit, so more than eight digits wrap.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).unicode();
        std::uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        value += digit * place;
        place *= 16;
    }
    return static_cast<int>(value);
}

int IndexOfText(const QString &text, const QStringList &table)
{
    for (int i = 0; i < table.size(); ++i) {
        // Case is ignored, and with duplicate entries the first one wins.
        if (table.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StripPx(const QString &text)
{
    QString out = text;
    // Removes every "px" anywhere and in any case, not just a trailing unit. For example, "12PX"
    // gives "12" and "1px2" gives "12".
    out.remove(QStringLiteral("px"), Qt::CaseInsensitive);
    return out;
}

QString StripEnds(const QString &text)
{
    // Drops the first and last characters without checking what they are. Text shorter than two
    // characters becomes empty.
    return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}

QString IncludeTrailingBackslash(const QString &path)
{
    // Empty stays empty, so it is never turned into the root "/".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString AppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return IncludeTrailingBackslash(folder);
}

bool IsFolderEmpty(const QString &folder)
{
    QDir dir(folder);
    // Hidden and system entries count, so a folder holding only a dot-file is not empty. A folder
    // that does not exist lists nothing and counts as empty.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .isEmpty();
}

void ClearFolder(const QString &folder)
{
    const QString base = IncludeTrailingBackslash(folder);
    QDir dir(base);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed like a file instead of being followed, so the link's
        // target is left alone.
        if (entry.isDir() && !entry.isSymLink()) {
            const QString sub = base + entry.fileName() + QLatin1Char('/');
            ClearFolder(sub);
            // A subfolder is removed only if clearing emptied it; anything that failed to delete
            // stays without notice. The top folder itself is always kept.
            if (IsFolderEmpty(sub))
                dir.rmdir(entry.fileName());
        } else {
            QFile::remove(entry.filePath());
        }
    }
}

void ListFolder(const QString &folder, QStringList &list, bool recursive)
{
    const QString base = IncludeTrailingBackslash(folder);
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        // A folder is listed with a trailing "/" before its contents, so in the list a parent
        // always comes before its entries.
        if (entry.isDir() && !entry.isSymLink()) {
            const QString sub = base + entry.fileName() + QLatin1Char('/');
            list.append(sub);
            if (recursive)
                ListFolder(sub, list, true);
        } else {
            list.append(base + entry.fileName());
        }
    }
}

bool CopyFolder(const QString &source, const QString &target)
{
    const QString from = IncludeTrailingBackslash(source);
    const QString to = IncludeTrailingBackslash(target);
    QStringList entries;
    ListFolder(from, entries, true);
    for (const QString &entry : entries) {
        QString path = entry;
        // Every entry from ListFolder starts with from, so the first match is the prefix at
        // position 0, and it is swapped for to.
        const qsizetype at = path.indexOf(from, 0, Qt::CaseInsensitive);
        if (at >= 0)
            path.replace(at, from.size(), to);
        // Folder entries are created here, so empty source folders are copied too.
        if (path.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        // Stops at the first failure, and files copied before it remain.
        if (!copyFileOver(entry, path))
            return false;
    }
    return true;
}

bool copyFileOver(const QString &source, const QString &target)
{
    // A plain copy: QFile::copy flushes every file to the disk, which makes copying the icon
    // library into a scratch folder take seconds on a busy disk.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // A new file, never written through a link left at the target's name.
    QFile::remove(target);
    QFile out(target);
    // NewOnly makes the open fail if a file reappears at the name between the removal and the
    // open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunk);
        // An empty read before atEnd means a read error, and a short write fails too. Either way
        // the partly written target is left in place.
        if (bytes.isEmpty() || out.write(bytes) != bytes.size())
            return false;
    }
    // Success depends only on flushing Qt's buffer, not on the data reaching the disk.
    return out.flush();
}

QString pathInsideFolder(const QString &folder, const QString &relative)
{
    // A drive letter is absolute on Windows, whatever the platform that reads it.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return QString();
    // Any ".." segment is refused, even in "a/../b", which would stay inside. Only "/" separates
    // segments here, so callers turn backslashes into "/" first.
    if (relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString base = IncludeTrailingBackslash(QDir::cleanPath(folder));
    const QString path = QDir::cleanPath(base + relative);
    // Base ends with "/", so a sibling like "/p2" does not pass as inside "/p". Cleaning merges
    // "a//./b" into "a/b". Relative "." cleans to "/p", which lacks the slash, so it is refused.
    return path.startsWith(base) ? path : QString();
}

static QString engineFileName(const QString &prefix, const QString &folder, int id,
                              bool inSubFolder)
{
    const QString number = QString::number(id);
    // folder must already end with "/", since none is added. For example, folder "out/" and id 7
    // give "out/7/ctv5map_7.js" in a subfolder, or "out/ctv5map_7.js" without one.
    const QString dir = inSubFolder ? folder + number + QLatin1Char('/') : folder;
    return dir + prefix + number + QStringLiteral(".js");
}

QString MapFileName(const QString &folder, int mapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5map_"), folder, mapId, inSubFolder);
}

QString MapDataFileName(const QString &folder, int mapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5mapdata_"), folder, mapId, inSubFolder);
}

QString UserMapFileName(const QString &folder, int userMapId, bool inSubFolder)
{
    return engineFileName(QStringLiteral("ctv5usermap_"), folder, userMapId, inSubFolder);
}

int NewUserMapId()
{
    // Values run from 0 to 86399999, which fits an int. Two calls in the same millisecond give the
    // same id, and the values repeat every day.
    return QTime::currentTime().msecsSinceStartOfDay();
}

QString LinkForStorage(const QString &link)
{
    const QString trimmed = link.trimmed();
    return trimmed == QStringLiteral("http://") ? QString() : trimmed;
}

QString LinkForDisplay(const QString &link)
{
    const QString trimmed = link.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("http://") : trimmed;
}

QStringList SplitText(const QString &text, const QString &separator)
{
    QStringList items;
    // With an empty separator, the whole text is one item, and empty text gives no items.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            items.append(text);
        return items;
    }
    const bool tab = separator == QStringLiteral("\t");
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) {
            items.append(text.mid(from));
            break;
        }
        items.append(text.mid(from, at - from));
        from = at + separator.size();
        // Only a tab separator adds a final empty item after a trailing separator: "a\tb\t" gives
        // a, b and "", while "a,b," gives just a and b. A leading separator gives an empty first
        // item.
        if (from >= text.size() && tab)
            items.append(QString());
    }
    return items;
}

QByteArray TextToUtf16Bytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar ch : text) {
        // Writes little-endian UTF-16 code units with no byte order mark. A surrogate pair is
        // written as its two units.
        bytes.append(static_cast<char>(ch.unicode() & 0xFF));
        bytes.append(static_cast<char>(ch.unicode() >> 8));
    }
    return bytes;
}

QString Unquote(const QString &field)
{
    QString s = field;
    // Doubled quotes are merged first, then outer quotes are peeled off while they match, so
    // "a""b" (with its outer quotes) gives a"b. Text of two characters or fewer after merging is
    // returned as it is.
    s.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (s.size() > 2) {
        while (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
            s = s.mid(1, s.size() - 2);
    }
    return s;
}

qint64 GetFileSize64(const QString &path)
{
    const QFileInfo info(path);
    // Returns -1 for a missing path or a folder, so 0 always means an existing empty file.
    return info.exists() && info.isFile() ? info.size() : -1;
}

bool ParseWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok)
        return false;
    // QString::toInt accepts surrounding blanks; member names and pixel values do not.
    for (const QChar ch : text) {
        // Range and placement of the sign are left to toInt. This loop only refuses blanks and
        // other non-digits, so " 12" fails and "+12" passes.
        if (!(ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('+')))
            return false;
    }
    value = v;
    return true;
}
