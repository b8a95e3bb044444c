// SPDX-License-Identifier: GPL-3.0-or-later
// The shares on disk: one folder per share under the root, named by its id, holding
// "share.json" (its secret hash, when it was made, whether uploads are over) and the uploaded
// files under "files/". Several server processes may use one root on shared storage: ids are
// random and a new share's folder is made atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

struct StoreLimits
{
    std::uint64_t maxFileBytes = 50ull << 20;
    std::uint64_t maxShareBytes = 200ull << 20;
    int maxShareFiles = 2000;
    int days = 7;                 // shares older than this are removed by the clean-up
    int uploadWindowMinutes = 60; // a share takes files this long after its id was given
};

struct NewShare
{
    std::uint64_t id = 0;
    std::string hash;
};

// The answer to a stored file: an HTTP status and, for errors, a short reason.
struct StoreAnswer
{
    int status = 200;
    std::string reason;
};

class ShareStore
{
public:
    ShareStore(std::filesystem::path root, StoreLimits limits);

    std::optional<NewShare> create();
    // A file of the share named by id, posted with the share's hash.
    StoreAnswer store(const std::string &idText, const std::string &hash,
                      const std::string &uploadPath, const std::string &content);
    // The file of a share when id, hash and path name one; the share takes no more files from
    // the moment it is first viewed.
    std::optional<std::filesystem::path> find(const std::string &idText, const std::string &hash,
                                              const std::string &path);
    // Removes the shares older than the limit's days; returns how many went.
    int cleanUp();
    // Removes the parts of files that a server stopped in the middle of a write left behind
    // (older than a day's requests could take); returns how many went.
    int removeLeftovers();

    // The name a file is written under before it is renamed to its own.
    static bool isPartName(const std::string &fileName);

    const StoreLimits &limits() const { return mLimits; }

private:
    struct Share
    {
        std::string hash;
        std::int64_t created = 0; // seconds since the epoch
        bool completed = false;
        std::uint64_t bytes = 0;
        std::set<std::string> paths;
    };
    // The share's state, read from its folder when this process has not seen it yet.
    Share *load(std::uint64_t id);
    void writeMeta(std::uint64_t id, const Share &share);
    std::filesystem::path folder(std::uint64_t id) const;
    bool isOpenForUploads(const Share &share) const;

    std::filesystem::path mRoot;
    StoreLimits mLimits;
    std::mutex mMutex;
    std::map<std::uint64_t, Share> mShares;
};

// "123" as an id: digits only, no leading zero, below 2^53.
std::optional<std::uint64_t> parseShareId(const std::string &text);
