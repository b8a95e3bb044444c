// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharestore.h"

#include "share/sharefolder.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>

#include <chrono>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// 2^53 − 1 has sixteen decimal digits, which is why parseShareId refuses text longer than 16
// characters; larger ids are turned away even though they fit in 64 bits.
constexpr std::uint64_t kMaxId = (1ull << 53) - 1; // exact in every JSON reader
// A temporary's name is the target's name plus this mark and eight hex digits; writeFile and
// isPartName must agree on that shape.
constexpr const char *kPartMark = ".part-";

// Wall-clock seconds since the epoch, stored as "created" and compared with both the upload window
// and the clean-up age.
std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Hex of 16 bytes from the system's cryptographic source: 128 bits nobody can guess.
std::string randomHash()
{
    // Four 32-bit words are 16 bytes, whose hex is 32 characters; load turns away any stored hash
    // of another length.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex().toStdString();
}

bool readFile(const fs::path &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file gives an empty string and still returns true.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool writeFile(const fs::path &path, const std::string &bytes)
{
    // E.g. "files/a/map.svg" is first written as "files/a/map.svg.part-1f3a9c2b" in the same
    // folder, so the rename only has to change a name.
    fs::path temporary = path;
    temporary += std::string(kPartMark) + randomHash().substr(0, 8);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // A failed write or flush removes the part at once, so only a process stopped mid-write
        // leaves a part behind for removeLeftovers.
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // fs::rename replaces a file already at path.
    fs::rename(temporary, path, error);
    if (error) {
        std::error_code ignored; // the rename's error is the answer, not the clean-up's
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

// Constant time, so that timing does not tell how much of a guessed hash was right.
bool sameHash(const std::string &a, const std::string &b)
{
    // Unequal lengths return early; for equal lengths every byte is compared, e.g. "ab" against
    // "ac" gives difference 'b'^'c' = 1 only after both characters are seen.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

std::optional<std::uint64_t> parseShareId(const std::string &text)
{
    // Each id has exactly one spelling, the one std::to_string gives for folder names: "", "0" and
    // "007" are all refused.
    if (text.empty() || text.size() > 16 || text[0] == '0')
        return std::nullopt;
    std::uint64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // With at most 16 digits the value stays below 10^16, far under 2^64, so it cannot
        // overflow before the kMaxId check.
        id = id * 10 + std::uint64_t(c - '0');
    }
    if (id > kMaxId)
        return std::nullopt;
    return id;
}

ShareStore::ShareStore(fs::path root, StoreLimits limits) : mRoot(std::move(root)), mLimits(limits)
{}

fs::path ShareStore::folder(std::uint64_t id) const
{
    return mRoot / std::to_string(id);
}

std::optional<NewShare> ShareStore::create()
{
    // A taken or uncreatable folder costs one try; after 16 failures no share is made.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // bounded gives 0 to kMaxId−1, so ids run from 1 to kMaxId and are never 0, which
        // parseShareId refuses.
        const std::uint64_t id = 1 + QRandomGenerator::system()->bounded(quint64(kMaxId));
        std::error_code error;
        // Made only when absent: two servers on one root never hand out the same id.
        if (!fs::create_directory(folder(id), error) || error)
            continue;
        Share share;
        share.hash = randomHash();
        share.created = now();
        fs::create_directory(folder(id) / "files", error);
        // The lock covers only the meta and the cache; which process owns the id was already
        // settled by create_directory.
        std::lock_guard lock(mMutex);
        // Until share.json exists, cleanUp judges the folder by its modification time.
        writeMeta(id, share);
        mShares[id] = share;
        return NewShare{id, share.hash};
    }
    return std::nullopt;
}

void ShareStore::writeMeta(std::uint64_t id, const Share &share)
{
    // JSON numbers are doubles; seconds since the epoch are far below 2^53 and stay exact.
    QJsonObject meta{{QStringLiteral("hash"), QString::fromStdString(share.hash)},
                     {QStringLiteral("created"), double(share.created)},
                     {QStringLiteral("completed"), share.completed}};
    writeFile(folder(id) / "share.json", QJsonDocument(meta).toJson().toStdString());
}

ShareStore::Share *ShareStore::load(std::uint64_t id)
{
    // A cached entry wins, so bytes and paths are counted from disk only when this process first
    // meets the share, or after removeLeftovers empties the cache.
    if (auto found = mShares.find(id); found != mShares.end())
        return &found->second;
    std::string bytes;
    if (!readFile(folder(id) / "share.json", bytes))
        return nullptr;
    const QJsonObject meta = QJsonDocument::fromJson(QByteArray::fromStdString(bytes)).object();
    Share share;
    share.hash = meta.value(QStringLiteral("hash")).toString().toStdString();
    share.created = std::int64_t(meta.value(QStringLiteral("created")).toDouble());
    share.completed = meta.value(QStringLiteral("completed")).toBool();
    // A missing or malformed share.json parses to an empty object and an empty hash, so it ends
    // here as no share.
    if (share.hash.size() != 32)
        return nullptr;
    // Files another server of the same root stored count against the limits as well.
    const fs::path files = folder(id) / "files";
    std::error_code error;
    // Any iterator error ends the walk with the sums reached so far; parts are skipped, so a write
    // in flight is not counted.
    for (auto it = fs::recursive_directory_iterator(files, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && !isPartName(it->path().filename().string())) {
            share.bytes += it->file_size(error);
            // Stored with '/' separators, the form in which store looks them up by uploadPath.
            share.paths.insert(fs::relative(it->path(), files, error).generic_string());
        }
    }
    // std::map entries do not move, so the pointer stays valid until cleanUp or removeLeftovers
    // erases the entry; callers use it under mMutex.
    return &(mShares[id] = share);
}

bool ShareStore::isOpenForUploads(const Share &share) const
{
    // With a 60-minute window, a share made 3600 s ago still takes files and one made 3601 s ago
    // does not; a completed share never does.
    return !share.completed &&
           now() - share.created <= std::int64_t(mLimits.uploadWindowMinutes) * 60;
}

StoreAnswer ShareStore::store(const std::string &idText, const std::string &hash,
                              const std::string &uploadPath, const std::string &content)
{
    const auto id = parseShareId(idText);
    if (!id)
        return {400, "UploadId is not an id"};
    // The round trip through QString refuses text whose bytes change in conversion, so the path
    // checked is the path written.
    if (!isSafeUploadPath(QString::fromStdString(uploadPath)) ||
        QString::fromStdString(uploadPath).toStdString() != uploadPath)
        return {400, "UploadPath is not a relative path of a map file"};
    if (content.size() > mLimits.maxFileBytes)
        return {413, "file too large"};

    fs::path target;
    {
        std::lock_guard lock(mMutex);
        Share *share = load(*id);
        // A wrong hash looks like no share at all, so ids cannot be tried out.
        if (!share || !sameHash(share->hash, hash))
            return {404, "no such share"};
        // Checked after the hash, so a closed share shows itself only to holders of its hash.
        if (!isOpenForUploads(*share))
            return {403, "share complete"};
        if (share->paths.count(uploadPath))
            return {409, "file already uploaded"};
        // With a limit of 2000, a share holding 2000 paths refuses the 2001st.
        if (int(share->paths.size()) >= mLimits.maxShareFiles)
            return {413, "too many files in share"};
        // content.size() is at most maxFileBytes here, so the sum cannot overflow.
        if (share->bytes + content.size() > mLimits.maxShareBytes)
            return {413, "share too large"};
        // Reserved before the write, so that parallel posts cannot pass the limits together.
        share->paths.insert(uploadPath);
        share->bytes += content.size();
        // The target is fixed under the lock, but the write below runs without it, so one slow
        // upload does not hold up the others.
        target = folder(*id) / "files" / fs::path(uploadPath);
    }
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (!error && writeFile(target, content))
        return {};
    // On failure the reservation is given back, so the same path may be posted again.
    std::lock_guard lock(mMutex);
    if (Share *share = load(*id)) {
        share->paths.erase(uploadPath);
        share->bytes -= content.size();
    }
    return {500, "cannot store the file"};
}

std::optional<fs::path> ShareStore::find(const std::string &idText, const std::string &hash,
                                         const std::string &path)
{
    const auto id = parseShareId(idText);
    if (!id || !isSafeUploadPath(QString::fromStdString(path)))
        return std::nullopt;
    std::lock_guard lock(mMutex);
    Share *share = load(*id);
    if (!share || !sameHash(share->hash, hash))
        return std::nullopt;
    const fs::path file = folder(*id) / "files" / fs::path(path);
    std::error_code error;
    // symlink_status does not follow links, so a link, a folder or a missing path under files/
    // gives no file.
    if (!fs::is_regular_file(fs::symlink_status(file, error)))
        return std::nullopt;
    // Only finding an existing file completes the share; a wrong id, hash or path leaves it open.
    if (!share->completed) {
        // Once someone looks at the map, nobody may change it any more.
        share->completed = true;
        writeMeta(*id, *share);
    }
    return file;
}

int ShareStore::cleanUp()
{
    // With 7 days the cut-off is 604800 seconds before now.
    const std::int64_t oldest = now() - std::int64_t(mLimits.days) * 86400;
    int removed = 0;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(mRoot, error)) {
        const auto id = parseShareId(entry.path().filename().string());
        // Only folders whose names parse as ids are handled; links and other entries at the root
        // stay.
        if (!id || entry.is_symlink(error) || !entry.is_directory(error))
            continue;
        std::string bytes;
        std::int64_t created = 0;
        if (readFile(entry.path() / "share.json", bytes)) {
            created = std::int64_t(QJsonDocument::fromJson(QByteArray::fromStdString(bytes))
                                       .object()
                                       .value(QStringLiteral("created"))
                                       .toDouble());
        } else {
            // A folder whose id was just taken has no meta yet: give it the upload window.
            const auto written = fs::last_write_time(entry.path(), error);
            const auto age = fs::file_time_type::clock::now() - written;
            // A folder whose time cannot be read is kept; one older than the window goes on with
            // created 0 and is removed.
            if (error || age < std::chrono::minutes(mLimits.uploadWindowMinutes))
                continue;
        }
        // created 0 means share.json held no usable time, so such a folder is removed like an
        // expired one.
        if (created >= oldest && created != 0)
            continue;
        // The cache entry is dropped first, so a later load reads the disk and, with no meta left,
        // finds no share.
        std::lock_guard lock(mMutex);
        mShares.erase(*id);
        // remove_all returns how many entries went; a positive count means the folder was removed.
        if (fs::remove_all(entry.path(), error) > 0)
            ++removed;
    }
    return removed;
}

bool ShareStore::isPartName(const std::string &fileName)
{
    const auto at = fileName.rfind(kPartMark);
    // For "map.svg.part-1a2b3c4d" the last mark starts 14 characters before the end, 6 for the
    // mark and 8 after it; the 8 are not checked to be hex.
    return at != std::string::npos && fileName.size() - at == std::strlen(kPartMark) + 8;
}

int ShareStore::removeLeftovers()
{
    // A part younger than this may belong to another server of the same root, still writing.
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int removed = 0;
    std::error_code error;
    // Walks every share's files under the root; the first iterator error ends the walk.
    for (auto it = fs::recursive_directory_iterator(mRoot, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code fileError;
        // A file whose status or time cannot be read is left alone, as is any part written within
        // the last hour.
        if (!it->is_regular_file(fileError) || it->is_symlink(fileError) ||
            !isPartName(it->path().filename().string()) ||
            it->last_write_time(fileError) > oldest || fileError)
            continue;
        if (fs::remove(it->path(), fileError))
            ++removed;
    }
    std::lock_guard lock(mMutex);
    mShares.clear(); // counted again from the folders
    // The count is of parts removed, not of shares.
    return removed;
}
