// SPDX-License-Identifier: GPL-3.0-or-later
// Files, folders and small ZIP archives for the project tests. Archives are written
// straight through libzip, so that ones the program itself would never make (escaping
// paths, links) can be built.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <zip.h>

namespace ProjectFixtures {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every path under folder, relative, folders with "/", in name order.
inline QStringList tree(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(folder).relativeFilePath(it.filePath());
        paths.append(it.fileInfo().isDir() ? relative + QLatin1Char('/') : relative);
    }
    paths.sort();
    return paths;
}

// The size of the largest file under folder.
inline qint64 largestFile(const QString &folder)
{
    qint64 largest = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        largest = qMax(largest, it.nextFileInfo().size());
    return largest;
}

// While it lives, no file can grow beyond limit bytes: writes beyond it fail as on a full disk
// (the signal the limit sends is ignored meanwhile). Both are restored when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 limit)
    {
        mSaved = getrlimit(RLIMIT_FSIZE, &mBefore) == 0;
        if (!mSaved)
            return;
        rlimit limited = mBefore;
        limited.rlim_cur = rlim_t(limit);
        mOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        mSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (!mSaved)
            return;
        setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mOldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return mSet; }

private:
    rlimit mBefore{};
    void (*mOldSignal)(int) = SIG_DFL;
    bool mSaved = false;
    bool mSet = false;
};

struct ArchiveEntry
{
    QByteArray name;
    QByteArray data;
    bool link = false; // a Unix symbolic link whose target is data
};

inline bool writeArchive(const QString &path, const QList<ArchiveEntry> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const ArchiveEntry &entry : entries) {
        if (entry.name.endsWith('/')) {
            zip_dir_add(zip, entry.name.constData(), 0);
            continue;
        }
        // libzip copies the buffer only at close, so it must outlive the loop.
        zip_source_t *source = zip_source_buffer(zip, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.constData(), source, 0);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        if (entry.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    return zip_close(zip) == 0;
}

// Entry name to bytes; folders map to an empty array.
inline QMap<QString, QByteArray> readArchive(const QString &path)
{
    QMap<QString, QByteArray> entries;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_index(zip, index, 0, &stat);
        QByteArray data(static_cast<qsizetype>(stat.size), '\0');
        if (zip_file_t *file = zip_fopen_index(zip, index, 0)) {
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
        entries.insert(QString::fromUtf8(stat.name), data);
    }
    zip_discard(zip);
    return entries;
}

} // namespace ProjectFixtures
