// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-share-server: the sharing service the editor's "Share Interactive Map Instantly..."
// uploads to. It hands out upload ids, takes the map's files one multipart post at a time and
// serves them back under an address that holds an unguessable hash.
#include "boundedserver.h"
#include "sharestore.h"

#include "share/sharefolder.h"

#include <httplib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <thread>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

struct Options
{
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8080;
    // parseOptions adds the trailing "/" when it is missing; main builds a default only after the
    // port is bound.
    std::string publicUrl; // with a trailing "/"
    StoreLimits limits;
    int requestsPerMinute = 1200; // per client address
    int sharesPerHour = 60;       // upload ids per client address
    int cleanupSeconds = 3600;
    int headSeconds = 10;     // for the request line and headers
    int requestSeconds = 300; // for a whole request, its body included
    int workers = 64;
    std::string templates; // the page templates whose inline scripts pages may run
    bool trustProxy = false;
    bool help = false;
};

// Goes to stderr with exit code 64 on bad options, and to stdout with code 0 for --help.
const char *const kUsage =
    "Usage: cartavo-share-server --root DIR [--listen HOST:PORT] [--public-url URL] [--days N]\n"
    "  [--max-file-mb N] [--max-share-mb N] [--max-files N] [--upload-minutes N]\n"
    "  [--requests-per-minute N] [--shares-per-hour N] [--cleanup-seconds N] [--trust-proxy]\n"
    "  [--head-seconds N] [--request-seconds N] [--workers N] [--templates DIR]\n"
    "--listen defaults to 127.0.0.1:8080 (port 0 takes a free port); --public-url is the address\n"
    "users reach the server at, by default http://HOST:PORT/. Shares are removed after --days\n"
    "(default 7). --trust-proxy takes the client address from X-Forwarded-For (behind a proxy).\n"
    "A request's head must arrive within --head-seconds (default 10) and the whole request\n"
    "within --request-seconds (default 300); --workers (default 64) requests are served at\n"
    "once. Shared pages may run only the inline scripts of the page templates in --templates\n"
    "(default: files/system beside the program).\n";

bool parseNumber(const std::string &text, long long low, long long high, long long &value)
{
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size() && value >= low && value <= high;
    } catch (...) {
        return false;
    }
}

bool parseOptions(int argc, char **argv, Options &options)
{
    // Every option except --trust-proxy and --help takes the next argument as its value. A numeric
    // value outside its range falls through to the last else and fails. When an option is
    // repeated, the last one wins. --help returns at once.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--trust-proxy") {
            options.trustProxy = true;
            continue;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        long long n = 0;
        if (name == "--root") {
            options.root = value;
        } else if (name == "--listen") {
            // Splits at the last colon, so "::1:8080" gives host "::1" and port 8080. ":8080"
            // gives an empty host.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || !parseNumber(value.substr(colon + 1), 0, 65535, n))
                return false;
            options.host = value.substr(0, colon);
            options.port = int(n);
        } else if (name == "--public-url") {
            options.publicUrl = value.ends_with('/') ? value : value + "/";
        } else if (name == "--days" && parseNumber(value, 0, 3650, n)) {
            options.limits.days = int(n);
        } else if (name == "--max-file-mb" && parseNumber(value, 1, 4096, n)) {
            // Megabytes are turned into bytes by a shift of 20: 5 gives 5242880.
            options.limits.maxFileBytes = std::uint64_t(n) << 20;
        } else if (name == "--max-share-mb" && parseNumber(value, 1, 65536, n)) {
            options.limits.maxShareBytes = std::uint64_t(n) << 20;
        } else if (name == "--max-files" && parseNumber(value, 1, 1000000, n)) {
            options.limits.maxShareFiles = int(n);
        } else if (name == "--upload-minutes" && parseNumber(value, 1, 1440, n)) {
            options.limits.uploadWindowMinutes = int(n);
        } else if (name == "--requests-per-minute" && parseNumber(value, 1, 1000000, n)) {
            options.requestsPerMinute = int(n);
        } else if (name == "--shares-per-hour" && parseNumber(value, 1, 1000000, n)) {
            options.sharesPerHour = int(n);
        } else if (name == "--cleanup-seconds" && parseNumber(value, 1, 86400 * 7, n)) {
            options.cleanupSeconds = int(n);
        } else if (name == "--head-seconds" && parseNumber(value, 1, 3600, n)) {
            options.headSeconds = int(n);
        } else if (name == "--request-seconds" && parseNumber(value, 1, 86400, n)) {
            options.requestSeconds = int(n);
        } else if (name == "--workers" && parseNumber(value, 1, 4096, n)) {
            options.workers = int(n);
        } else if (name == "--templates") {
            options.templates = value;
        } else {
            return false;
        }
    }
    // --root is the only required option.
    return !options.root.empty();
}

// Counts per client address in fixed windows; old windows are forgotten as they pass.
class RateLimiter
{
public:
    RateLimiter(int limit, std::chrono::seconds window) : mLimit(limit), mWindow(window) {}

    // A client's window starts with its first request after the previous window ran out. Refused
    // requests still count. With limit 1200 and 60 s, the 1201st request inside the window is
    // refused.
    bool allow(const std::string &client)
    {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mMutex);
        // At most once per window, entries whose window has passed are dropped, so addresses that
        // stop calling do not keep growing the map.
        if (now - mSwept > mWindow) {
            std::erase_if(mCounts,
                          [&](const auto &entry) { return now - entry.second.start > mWindow; });
            mSwept = now;
        }
        Count &count = mCounts[client];
        if (now - count.start > mWindow)
            count = {now, 0};
        // The count includes this request, so exactly mLimit requests pass per window.
        return ++count.requests <= mLimit;
    }

private:
    struct Count
    {
        std::chrono::steady_clock::time_point start;
        int requests = 0;
    };
    int mLimit;
    std::chrono::seconds mWindow;
    // Guards both mCounts and mSwept, because worker threads call allow() concurrently.
    std::mutex mMutex;
    std::chrono::steady_clock::time_point mSwept = std::chrono::steady_clock::now();
    std::unordered_map<std::string, Count> mCounts;
};

std::string contentType(const std::string &path)
{
    static const std::unordered_map<std::string, std::string> types = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"svg", "image/svg+xml"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"mp3", "audio/mpeg"},
        {"mp4", "video/mp4"},
        {"webm", "video/webm"},
        {"ogg", "audio/ogg"},
        {"wav", "audio/wav"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"}};
    // The extension is taken without its dot and lower-cased, so "MAP.PNG" gives "png". A name
    // with no extension, such as ".htaccess", gives an empty suffix and falls back to
    // application/octet-stream.
    std::string suffix = fs::path(path).extension().string();
    if (!suffix.empty())
        suffix.erase(0, 1);
    for (char &c : suffix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto found = types.find(suffix);
    return found == types.end() ? "application/octet-stream" : found->second;
}

// The hashes of the inline scripts of the page templates in folder ("'sha256-...'" each).
// Computed once at start: a page may run the scripts of the program's own templates and
// nothing that came with an upload.
std::string templateScriptHashes(const fs::path &folder)
{
    // Matches a script tag with no src attribute and captures its body up to the first closing
    // tag, ignoring case and across lines. The hash covers exactly those bytes, as UTF-8.
    static const QRegularExpression inlineScript(
        QStringLiteral("<script(?![^>]*\\bsrc\\s*=)[^>]*>(.*?)</script>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::set<std::string> hashes;
    std::error_code error;
    // The error_code overload means a missing or unreadable folder yields no entries and an empty
    // result. Only regular files ending in ".html" (case-sensitive) in the folder itself are read.
    for (const auto &entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".html" || !entry.is_regular_file(error))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string page((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        auto matches =
            inlineScript.globalMatch(QString::fromUtf8(page.data(), qsizetype(page.size())));
        while (matches.hasNext()) {
            const QByteArray code = matches.next().captured(1).toUtf8();
            // The set drops a script that appears in several templates and keeps the output order
            // stable.
            hashes.insert("'sha256-" +
                          QCryptographicHash::hash(code, QCryptographicHash::Sha256)
                              .toBase64()
                              .toStdString() +
                          "'");
        }
    }
    std::string text;
    // Each hash is preceded by a space, so the text can follow "'self'" directly; it is empty when
    // there are no hashes.
    for (const std::string &hash : hashes)
        text += " " + hash;
    return text;
}

// The map's own files only: scripts from the share (and the inline scripts of the program's
// page templates, named by their hashes), no requests to other sites, no plugins, no forms.
std::string contentSecurityPolicy(const std::string &templateHashes, bool html)
{
    // Only HTML pages get the template hashes. An HTML page with one hash gets "script-src 'self'
    // 'sha256-…'", and any other file gets "script-src 'self'".
    const std::string scripts = html ? "'self'" + templateHashes : "'self'";
    return "default-src 'self'; script-src " + scripts +
           "; style-src 'self' 'unsafe-inline'; img-src 'self' data:; media-src 'self'; "
           "font-src 'self' data:; connect-src 'self'; object-src 'none'; base-uri 'none'; "
           "form-action 'none'";
}

void jsonReply(httplib::Response &res, const QJsonObject &object)
{
    // no-store keeps upload ids and hashes out of caches.
    res.set_header("Cache-Control", "no-store");
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(),
                    "application/json");
}

void refuse(httplib::Response &res, int status, const std::string &reason)
{
    // Callers in void handlers write "return refuse(...)" to answer and leave in one step.
    res.status = status;
    res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

std::string clientAddress(const httplib::Request &req, bool trustProxy)
{
    if (trustProxy && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw last; earlier entries are the client's to make up.
        const std::string chain = req.get_header_value("X-Forwarded-For");
        const auto comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        if (!last.empty())
            return last;
    }
    return req.remote_addr;
}

// The log never holds a share's hash: it is what keeps a share private.
std::string loggedPath(const std::string &path)
{
    // "/view/12/abcd/index.html" is logged as "/view/12/-/index.html". A path whose id is not all
    // digits is logged unchanged.
    static const std::regex view(R"(^(/view/[0-9]+/)[^/]*)");
    return std::regex_replace(path, view, "$1-");
}

// Atomic so the signal handler can read it; null before the server is ready and after listen
// returns.
std::atomic<httplib::Server *> gServer = nullptr;

void stop(int)
{
    // Makes listen_after_bind() return in main.
    if (httplib::Server *server = gServer.load())
        server->stop();
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 64;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    std::error_code error;
    fs::create_directories(options.root, error);
    // A failure in create_directories shows up here, because canonical fails for a folder that
    // does not exist. root is then absolute, with links resolved.
    const fs::path root = fs::canonical(options.root, error);
    if (error) {
        std::cerr << "Cannot use the storage folder " << options.root << ": " << error.message()
                  << "\n";
        return 1;
    }
    ShareStore store(root, options.limits);
    // Parts of files that a stopped server was writing hold no file and count for nothing.
    store.removeLeftovers();
    fs::path templates = options.templates;
    // /proc/self/exe is the running program on Linux; by default the templates are files/system
    // beside it.
    if (templates.empty())
        templates = fs::canonical("/proc/self/exe", error).parent_path() / "files" / "system";
    const std::string templateHashes = templateScriptHashes(templates);
    // Missing hashes only produce a warning: HTML pages then run no inline scripts.
    if (templateHashes.empty())
        std::cerr << "No inline scripts in the page templates of " << templates
                  << ": shared pages run only their script files\n";
    // The first limiter counts every request; the second counts only upload id requests.
    RateLimiter requests(options.requestsPerMinute, std::chrono::seconds(60));
    RateLimiter shares(options.sharesPerHour, std::chrono::seconds(3600));

    BoundedServer server(options.headSeconds, options.requestSeconds);
    // Enough workers that a few slow clients leave the others served; more wait in the queue.
    server.new_task_queue = [&] {
        // The library calls this to build its pool, so options.workers bounds how many requests
        // run at once.
        return new httplib::ThreadPool(size_t(options.workers));
    };
    // The largest post is one file and its form fields.
    server.set_payload_max_length(options.limits.maxFileBytes + 64 * 1024);
    // Headers and body go out in separate writes: without this each answer waits for the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // These bound each single wait; DeadlineStream further caps each wait by the request's
    // deadlines.
    server.set_read_timeout(30);
    server.set_write_timeout(30);
    // Keeps lines written from different worker threads from mixing.
    std::mutex logMutex;
    server.set_logger([&](const httplib::Request &req, const httplib::Response &res) {
        char stamp[32];
        const std::time_t t = std::time(nullptr);
        // A UTC timestamp in ISO 8601 form.
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
        std::lock_guard lock(logMutex);
        std::cout << stamp << ' ' << clientAddress(req, options.trustProxy) << ' ' << req.method
                  << ' ' << loggedPath(req.path) << ' ' << res.status << ' ' << res.body.size()
                  << std::endl;
    });
    server.set_pre_routing_handler([&](const httplib::Request &req, httplib::Response &res) {
        // Runs once the head has been parsed, and before the rate check, so even a refused
        // request's body is bounded by the request deadline rather than the head deadline.
        BoundedServer::headRead();
        if (requests.allow(clientAddress(req, options.trustProxy)))
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Retry-After", "60");
        refuse(res, 429, "too many requests");
        return httplib::Server::HandlerResponse::Handled;
    });

    server.Get("/_api/getUploadId/?", [&](const httplib::Request &req, httplib::Response &res) {
        // This request was already counted by the per-minute limiter; here it is also counted
        // against the per-hour share limit.
        if (!shares.allow(clientAddress(req, options.trustProxy))) {
            res.set_header("Retry-After", "3600");
            return refuse(res, 429, "too many shares");
        }
        const auto made = store.create();
        if (!made)
            return refuse(res, 500, "cannot make a share");
        // The id is sent as a JSON number, which is why it is converted to double.
        jsonReply(res, {{QStringLiteral("UploadId"), double(made->id)},
                        {QStringLiteral("UrlHash"), QString::fromStdString(made->hash)}});
    });
    server.Get("/_api/getUploadUrl/?", [&](const httplib::Request &, httplib::Response &res) {
        // options.publicUrl is complete by the time requests arrive, because main fills it in
        // before listening.
        jsonReply(res, {{QStringLiteral("UploadUrl"),
                         QString::fromStdString(options.publicUrl + "_api/upload/")}});
    });
    server.Post("/_api/upload/?", [&](const httplib::Request &req, httplib::Response &res) {
        // All four fields must be parts of a multipart body; each part's content goes to the store
        // as a string.
        if (!req.has_file("UploadId") || !req.has_file("UrlHash") || !req.has_file("UploadPath") ||
            !req.has_file("UploadFile"))
            return refuse(res, 400, "UploadId, UrlHash, UploadPath and UploadFile are needed");
        // The id is in every link and in the log; the hash proves the upload is the sharer's.
        const StoreAnswer answer = store.store(
            req.get_file_value("UploadId").content, req.get_file_value("UrlHash").content,
            req.get_file_value("UploadPath").content, req.get_file_value("UploadFile").content);
        if (answer.status != 200)
            return refuse(res, answer.status, answer.reason);
        jsonReply(res, {{QStringLiteral("ok"), true}});
    });
    server.Get(
        R"(/view/([^/]+)/([^/]+)/(.+))", [&](const httplib::Request &req, httplib::Response &res) {
            // Captures the id, the hash and the rest of the path, which may contain slashes. A
            // file the store does not find and one that cannot be opened both give the same 404.
            const auto file = store.find(req.matches[1], req.matches[2], req.matches[3]);
            std::string body;
            std::ifstream in;
            if (file)
                in.open(*file, std::ios::binary);
            if (!in.is_open())
                return refuse(res, 404, "not found");
            // The whole file is read into memory before the response is sent.
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            const std::string type = contentType(*file);
            // nosniff makes browsers keep to the content type derived from the extension.
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("Content-Security-Policy",
                           contentSecurityPolicy(templateHashes, type.starts_with("text/html")));
            res.set_header("Cache-Control", "public, max-age=300");
            res.set_content(std::move(body), type.c_str());
        });

    int port = options.port;
    // Port 0 lets the system choose; bind_to_any_port returns the chosen port, or -1 on failure.
    if (port == 0)
        port = server.bind_to_any_port(options.host);
    else if (!server.bind_to_port(options.host, port))
        port = -1;
    if (port < 0) {
        std::cerr << "Cannot listen on " << options.host << ':' << options.port << "\n";
        return 1;
    }
    // The default public URL uses the port that was actually bound, which matters when port 0 was
    // given.
    if (options.publicUrl.empty())
        options.publicUrl = "http://" + options.host + ":" + std::to_string(port) + "/";

    // Cleans once before serving, then every cleanupSeconds until stopping.
    store.cleanUp();
    std::atomic<bool> running = true;
    std::mutex sleepMutex;
    std::condition_variable wake;
    std::thread cleaner([&] {
        std::unique_lock lock(sleepMutex);
        // wait_for returns true only when running is false, which ends the loop; a timeout returns
        // false and runs the next clean-up.
        while (!wake.wait_for(lock, std::chrono::seconds(options.cleanupSeconds),
                              [&] { return !running.load(); }))
            store.cleanUp();
    });

    // Set before the handlers are installed, so a signal always finds the server.
    gServer = &server;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::cout << "Listening on http://" << options.host << ':' << port << "/ as "
              << options.publicUrl << std::endl;
    // Blocks until stop() is called or listening fails.
    const bool listened = server.listen_after_bind();
    gServer = nullptr;
    {
        // running is changed under sleepMutex, so the cleaner cannot miss the wake between
        // checking the predicate and starting to wait.
        std::lock_guard lock(sleepMutex);
        running = false;
    }
    wake.notify_all();
    cleaner.join();
    // Exits with 0 only when listening ended normally.
    return listened ? 0 : 1;
}
