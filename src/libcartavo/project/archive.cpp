// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive.h"

#include "base/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Read-only archives are let go without writing anything.
struct ZipDiscard
{
    // zip_discard closes the archive without writing any change back.
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    // Closes the entry's stream on every return from unpackFile, including early errors.
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

QString zipErrorText(int code)
{
    zip_error_t error;
    // Turns a libzip error code into text through a temporary error value, which is freed before
    // the text is returned.
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString zipErrorText(zip_t *zip)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(zip)));
}

Result archiveError(const QString &archive, const QString &why)
{
    return Result::readError(QStringLiteral("Archive \"%1\": %2").arg(archive, why));
}

bool isSymbolicLink(zip_t *zip, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read is treated as not a link.
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper half.
    constexpr zip_uint32_t kTypeMask = 0170000;
    constexpr zip_uint32_t kSymbolicLink = 0120000;
    // The upper 16 bits hold the Unix st_mode. Its type bits (mask 0170000) must equal the link
    // type (0120000), and only archives marked as made on Unix are checked.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kSymbolicLink;
}

struct Entry
{
    zip_uint64_t index = 0;
    QString target; // absolute path under the folder
    bool folder = false;
    // Taken from the central directory. When the directory gives no size it is 0, so unpacking
    // that entry fails at its first byte.
    zip_uint64_t size = 0;
    zip_uint64_t packedSize = 0;
};

QString mebibytes(qint64 bytes)
{
    // Rounds down to whole MiB, so 3000000 bytes shows as "2 MiB".
    return QStringLiteral("%1 MiB").arg(bytes >> 20);
}

// Sums the unpacked bytes and reports whole percents as they change.
class ByteProgress
{
public:
    ByteProgress(const Progress &progress, zip_uint64_t total)
        : mProgress(progress)
        , mTotal(std::max<zip_uint64_t>(total, 1))
    {}
    void add(zip_uint64_t bytes)
    {
        mDone += bytes;
        // For example, a total of 1000 with 250 done gives 25. The value is capped at 100. mLast
        // starts at -1, so the first add always reports.
        const int percent = static_cast<int>(std::min<zip_uint64_t>(mDone * 100 / mTotal, 100));
        if (percent != mLast) {
            mLast = percent;
            mProgress.report(percent);
        }
    }

private:
    const Progress &mProgress;
    zip_uint64_t mTotal;
    zip_uint64_t mDone = 0;
    int mLast = -1;
};

// Writes one entry's bytes; a damaged entry fails its checksum on the last read.
bool unpackFile(zip_t *zip, const Entry &entry, ByteProgress &bytes, QString &why)
{
    std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(zip, entry.index, 0));
    if (!in) {
        why = zipErrorText(zip);
        return false;
    }
    QFile out(entry.target);
    // An existing file at the target is truncated and overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        why = out.errorString();
        return false;
    }
    std::vector<char> buffer(1 << 16);
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(in.get(), buffer.data(), buffer.size());
        if (read < 0) {
            why = QString::fromUtf8(zip_error_strerror(zip_file_get_error(in.get())));
            return false;
        }
        if (read == 0)
            break;
        // The directory's sizes were checked against the limits; bytes beyond them are a lie.
        written += static_cast<zip_uint64_t>(read);
        // Checked before writing, so the chunk that crosses the stated size is never written. The
        // bytes before it stay in the file.
        if (written > entry.size) {
            why = QStringLiteral("unpacks to more than the %1 bytes the archive states")
                      .arg(entry.size);
            return false;
        }
        if (out.write(buffer.data(), read) != read) {
            why = out.errorString();
            return false;
        }
        bytes.add(static_cast<zip_uint64_t>(read));
    }
    return true;
}

// An entry's path must still resolve inside the target through links that were there
// before: the path is no link and the deepest of its folders that exists lies inside.
bool staysInside(const QString &path, const QString &canonicalBase)
{
    // A link already sitting at the entry's own path is refused, so the write cannot go through
    // it.
    if (QFileInfo(path).isSymLink())
        return false;
    QString existing = QFileInfo(path).absolutePath();
    // Climbs to the nearest existing ancestor. Targets are absolute, so the climb stops at the
    // root at the latest.
    while (!QFileInfo::exists(existing))
        existing = QFileInfo(existing).absolutePath();
    // canonicalFilePath resolves links in that ancestor. The added "/" lets the base folder itself
    // match "/p/" while "/p2" does not.
    return (QFileInfo(existing).canonicalFilePath() + QLatin1Char('/')).startsWith(canonicalBase);
}

} // namespace

Result ExtractProjectArchive(const QString &archive, const QString &folder,
                             const Progress &progress)
{
    int code = 0;
    // ZIP_CHECKCONS asks libzip for its stricter consistency checks when opening.
    ZipHandle zip(
        zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip)
        return archiveError(archive, zipErrorText(code));

    // An absolute, cleaned base ending in "/", so every target from pathInsideFolder is an
    // absolute path under it.
    const QString base = IncludeTrailingBackslash(QDir::cleanPath(QDir(folder).absolutePath()));
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // The entry count is limited before any entry is looked at.
    if (count > UnpackLimits::kMaxEntries)
        return archiveError(archive, QStringLiteral("%1 entries, more than the %2 allowed")
                                         .arg(count)
                                         .arg(UnpackLimits::kMaxEntries));
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
    zip_uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        // ZIP_FL_ENC_GUESS has libzip guess the stored name's encoding and return UTF-8.
        const char *raw = zip_get_name(zip.get(), i, ZIP_FL_ENC_GUESS);
        if (!raw)
            return archiveError(archive, zipErrorText(zip.get()));
        // Archives made on Windows may separate folders with backslashes.
        QString name = QString::fromUtf8(raw);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        Entry entry;
        entry.index = i;
        entry.folder = name.endsWith(QLatin1Char('/'));
        entry.target = pathInsideFolder(base, name);
        // Names like "./" clean to the folder itself, which pathInsideFolder refuses. A folder
        // entry like that is skipped instead of failing the archive.
        if (entry.folder && entry.target.isEmpty() && QDir::cleanPath(name) == QStringLiteral("."))
            continue; // the folder itself
        // Absolute, drive-letter and ".." names stop the whole extraction. Nothing has been
        // written yet, since this loop only checks entries.
        if (entry.target.isEmpty())
            return archiveError(archive,
                                QStringLiteral("the entry \"%1\" leaves the folder").arg(name));
        if (isSymbolicLink(zip.get(), i))
            return archiveError(archive, QStringLiteral("the entry \"%1\" is a link").arg(name));
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), i, 0, &stat) != 0)
            return archiveError(archive, zipErrorText(zip.get()));
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.packedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        // Entries up to kRatioFreeBytes are never ratio-checked. A larger entry is refused when
        // its stated size exceeds kMaxRatio times its packed size.
        if (entry.size > zip_uint64_t(UnpackLimits::kRatioFreeBytes) &&
            entry.size > entry.packedSize * UnpackLimits::kMaxRatio)
            return archiveError(
                archive, QStringLiteral("the entry \"%1\" unpacks to %2 from %3 bytes, more than "
                                        "%4 times its size")
                             .arg(name)
                             .arg(entry.size)
                             .arg(entry.packedSize)
                             .arg(UnpackLimits::kMaxRatio));
        total += entry.size;
        // The running total uses the sizes the directory states; unpackFile holds each entry's
        // real bytes to its stated size.
        if (total > zip_uint64_t(UnpackLimits::kMaxTotalBytes))
            return archiveError(archive, QStringLiteral("unpacks to more than the %1 allowed")
                                             .arg(mebibytes(UnpackLimits::kMaxTotalBytes)));
        entries.push_back(std::move(entry));
    }

    // The folder is created only after every entry passed the checks above, so a refused archive
    // leaves nothing on disk.
    if (!QDir().mkpath(base))
        return Result::fileError(QStringLiteral("Cannot create folder \"%1\"").arg(base));
    // Taken after mkpath, because canonicalFilePath is empty for a path that does not exist.
    const QString canonicalBase = IncludeTrailingBackslash(QFileInfo(base).canonicalFilePath());
    ByteProgress bytes(progress, total);
    progress.report(0);
    for (const Entry &entry : entries) {
        // Cancelling is checked between entries, and files already unpacked stay.
        if (progress.cancelled())
            return archiveError(archive, QStringLiteral("cancelled"));
        // Checked right before each write against what is on disk then, including folders made by
        // earlier entries.
        if (!staysInside(entry.target, canonicalBase))
            return archiveError(archive,
                                QStringLiteral("\"%1\" leads out of the folder").arg(entry.target));
        // A folder entry creates itself; a file entry creates its parent folder.
        const QString made = entry.folder ? entry.target : QFileInfo(entry.target).absolutePath();
        if (!QDir().mkpath(made))
            return archiveError(archive, QStringLiteral("cannot create \"%1\"").arg(made));
        if (entry.folder)
            continue;
        QString why;
        if (!unpackFile(zip.get(), entry, bytes, why))
            return archiveError(archive, QStringLiteral("\"%1\": %2").arg(entry.target, why));
    }
    progress.report(100);
    return Result::ok();
}

Result CreateProjectArchive(const QString &folder, const QString &archive, int compressionLevel,
                            const Progress &progress)
{
    const QString base = IncludeTrailingBackslash(folder);
    QStringList paths;
    // The list holds folders, which end in "/", and files, with any symbolic links among them.
    ListFolder(base, paths, true);
    // Name order makes the same folder give the same archive.
    paths.sort();

    int code = 0;
    // A raw handle, so every error after this goes through fail, which discards it. libzip writes
    // nothing before zip_close, so discarding leaves any earlier file at this path unchanged.
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return Result::fileError(
            QStringLiteral("Cannot create \"%1\": %2").arg(archive, zipErrorText(code)));
    const auto fail = [&](const QString &why) {
        zip_discard(zip);
        return Result::fileError(QStringLiteral("Cannot pack \"%1\": %2").arg(archive, why));
    };

    int added = 0;
    for (const QString &path : paths) {
        if (QFileInfo(path).isSymLink())
            continue;
        // The entry name is the path relative to base, in UTF-8. Folder names keep their trailing
        // "/" and are added as folder entries.
        const QByteArray name = path.mid(base.size()).toUtf8();
        if (name.endsWith('/')) {
            if (zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return fail(zipErrorText(zip));
            ++added;
            continue;
        }
        // The whole file, from offset 0 with length -1, is read when zip_close writes the archive,
        // not at this point.
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return fail(QStringLiteral("\"%1\": %2").arg(path, zipErrorText(zip)));
        const zip_int64_t index =
            zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The source is freed here only because the add failed; after a successful add the archive
        // owns it.
        if (index < 0) {
            zip_source_free(source);
            return fail(zipErrorText(zip));
        }
        // Every file is stored with deflate at the given level.
        if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(compressionLevel)) != 0)
            return fail(zipErrorText(zip));
        ++added;
    }
    // An archive without entries is not written at all.
    if (added == 0)
        return fail(QStringLiteral("the folder \"%1\" is empty").arg(folder));

    // Registered only now because the writing happens in zip_close. The 0.01 precision asks for
    // about one call per percent, with done going from 0 to 1.
    zip_register_progress_callback_with_state(
        zip, 0.01,
        [](zip_t *, double done, void *state) {
            static_cast<const Progress *>(state)->report(static_cast<int>(done * 100));
        },
        nullptr, const_cast<Progress *>(&progress));
    zip_register_cancel_callback_with_state(
        zip,
        [](zip_t *, void *state) {
            // Returning non-zero tells libzip to stop writing inside zip_close.
            return static_cast<const Progress *>(state)->cancelled() ? 1 : 0;
        },
        nullptr, const_cast<Progress *>(&progress));
    // When zip_close fails, the handle stays open and its error is still readable, so fail can
    // report it and then discard the handle.
    if (zip_close(zip) != 0)
        return fail(zipErrorText(zip));
    return Result::ok();
}
