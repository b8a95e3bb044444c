// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpjob.h"

#include "settings/appsetting.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

// Only an exact "passive" selects passive mode and only an exact "tls" turns on TLS; any other
// text gives active mode or a plain connection. caFile and startFolder keep their defaults here.
FtpJob FtpJob::fromSettings(const TcvFtpSection &settings, const QString &publishFolder)
{
    FtpJob job;
    job.host = settings.FtpHost;
    job.port = ftpPortFromText(settings.FtpPort);
    job.login = settings.FtpUser;
    job.password = settings.FtpPass;
    job.passive = settings.FtpMode == QStringLiteral("passive");
    job.tls = settings.FtpSecurity == QStringLiteral("tls");
    job.localRoot = QDir::fromNativeSeparators(publishFolder);
    if (!job.localRoot.endsWith(QLatin1Char('/')))
        job.localRoot += QLatin1Char('/');
    job.remoteFolder = normaliseRemoteFolder(settings.FtpDir);
    return job;
}

// Example: " 2121 " gives 2121, while "" or "ftp" gives 21.
int ftpPortFromText(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 21;
}

// Example: "www\maps" becomes "/www/maps/". An empty folder gets "/" prepended, which already ends
// with "/", so the result is "/".
QString normaliseRemoteFolder(const QString &folder)
{
    QString result = folder;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString ftpPageAddress(const FtpJob &job)
{
    return QStringLiteral("http://") + job.host + job.remoteFolder + job.pageFileName;
}

QString ftpSuggestedAddress(const QString &address, const QString &startFolder)
{
    if (startFolder.isEmpty() || startFolder == QStringLiteral("/"))
        return address;
    QString result = address;
    return result.remove(startFolder);
}

// The style is judged once, from the first line's first ten characters: any r, w or x means Unix.
// Unix names are fields from the ninth on, rejoined with single spaces, so runs of spaces in a
// name collapse. DOS lines use fixed columns: "<DIR>" at column 24 and the name from column 39.
// stable_partition keeps the server's order within the folders and within the files.
QList<FtpRemoteEntry> parseFtpListing(const QString &listing)
{
    const QStringList lines =
        listing.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    QList<FtpRemoteEntry> entries;
    if (lines.isEmpty())
        return entries;
    const QString head = lines.first().left(10);
    const bool unix = head.contains(QLatin1Char('r')) || head.contains(QLatin1Char('w')) ||
                      head.contains(QLatin1Char('x'));
    for (const QString &line : lines) {
        FtpRemoteEntry entry;
        if (unix) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            entry.isFolder = !fields.isEmpty() && fields.first().startsWith(QLatin1Char('d'));
            entry.name = fields.mid(8).join(QLatin1Char(' '));
        } else {
            entry.isFolder = line.mid(24, 5) == QStringLiteral("<DIR>");
            entry.name = line.mid(39).trimmed();
        }
        if (entry.name.isEmpty() || entry.name == QStringLiteral(".") ||
            entry.name == QStringLiteral(".."))
            continue;
        entries.append(entry);
    }
    std::stable_partition(entries.begin(), entries.end(),
                          [](const FtpRemoteEntry &entry) { return entry.isFolder; });
    return entries;
}
