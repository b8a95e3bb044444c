// SPDX-License-Identifier: GPL-3.0-or-later
// FTP upload of a published folder of 300 files (pages, 200 icons, 90 media files in two
// folders) to a local pyftpdlib server, against `curl -T` of the same files to the same
// server in the same run (one curl process, one connection, folders made as needed).
#include "ftp/ftpupload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

constexpr int kIcons = 200;
constexpr int kMedia = 90;
const char *const kPages[] = {
    "ctv5.html", "ctv5_responsive.html", "ctv5.js",  "usermap.js", "map.js", "ctv5.css",
    "city.js",   "country.js",           "code.txt", "readme.txt"};

// Builds the local tree and starts the server once; both benchmarks share it through fixture(). A
// port of 0 means the server never reported one, and both benchmarks then skip.
struct Fixture
{
    Fixture()
    {
        const QString local = dir.filePath(QStringLiteral("published/"));
        // The parent folder is made first because QFile does not create folders. Each relative
        // name is recorded in files, which is the list curlUpload turns into its config.
        const auto write = [&](const QString &name, qsizetype size, char fill) {
            QDir().mkpath(QFileInfo(local + name).path());
            QFile file(local + name);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(size, fill));
            files << name;
        };
        for (const char *page : kPages)
            write(QLatin1String(page), 40 * 1024, 'p');
        for (int i = 1; i <= kIcons; ++i)
            write(QStringLiteral("mapicons/icon%1.svg").arg(i), 2 * 1024, 'i');
        for (int i = 1; i <= kMedia; ++i)
            write(QStringLiteral("mapmedia/photo%1.jpg").arg(i), 60 * 1024, 'm');
        // localRoot ends with a slash, so relative names append straight onto it, both here and in
        // curlUpload.
        localRoot = local;

        QDir().mkpath(dir.filePath(QStringLiteral("root")));
        // Only stderr is forwarded, so stdout stays readable for the PORT line below.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(SOURCEDIR "tests/ftp/ftpserver.py"),
                      dir.filePath(QStringLiteral("root"))});
        // Reads one line per wait until a line starts with "PORT ". If 30 s pass without output,
        // or the process ends, port stays 0.
        while (server.waitForReadyRead(30000)) {
            const QByteArray line = server.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                // For example, "PORT 2121" becomes 2121 once the five-character prefix is dropped.
                port = line.mid(5).toInt();
                break;
            }
        }
    }
    ~Fixture()
    {
        // The destructor body runs before the members are destroyed, so the server is killed and
        // reaped before dir deletes the folder it serves.
        server.kill();
        server.waitForFinished();
    }

    FtpJob job() const
    {
        FtpJob job;
        job.host = QStringLiteral("127.0.0.1");
        job.port = port;
        job.login = QStringLiteral("mapper");
        job.password = QStringLiteral("secret");
        job.localRoot = localRoot;
        return job;
    }
    // A fresh remote folder per run, so that every run makes the media folders.
    QString freshFolder(const QString &stem)
    {
        // The counter is shared by both benchmarks, so names run ours1, ours2, … and then curl3,
        // and never repeat. The folder is made directly in the server's root on disk, and the
        // returned path starts with a slash.
        const QString name = stem + QString::number(++runs);
        QDir().mkpath(dir.filePath(QStringLiteral("root/") + name));
        return QLatin1Char('/') + name;
    }

    QTemporaryDir dir;
    QString localRoot;
    QStringList files;
    QProcess server;
    int port = 0;
    int runs = 0;
};

Fixture &fixture()
{
    // Built on the first benchmark call rather than at registration, and destroyed at program
    // exit.
    static Fixture f;
    return f;
}

void ftpUpload(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.port) {
        state.SkipWithError("the FTP server did not start");
        return;
    }
    // Nothing sets this flag, so every upload runs to the end.
    const std::atomic_bool cancel = false;
    for (auto _ : state) {
        // Making the remote folder is kept out of the measured time.
        state.PauseTiming();
        const QString folder = f.freshFolder(QStringLiteral("ours"));
        state.ResumeTiming();
        // The connection and login fall inside the timed region, as they do for the curl process.
        FtpClient client;
        QString error;
        // The checks short-circuit, so a failed connection skips cwd and upload. The skip message
        // comes from client.error().
        if (!client.connectToHost(f.job()) || !client.cwd(folder) ||
            !ftpUploadTree(
                client, f.localRoot, [](const FtpFileProgress &) {}, cancel, &error)) {
            state.SkipWithError(qPrintable(client.error()));
            return;
        }
        client.disconnect();
    }
    state.counters["files"] = f.files.size();
}

// Every file named in one curl config (the password stays off the command line).
void curlUpload(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.port) {
        state.SkipWithError("the FTP server did not start");
        return;
    }
    // One config path is reused; each iteration truncates and rewrites it.
    const QString config = f.dir.filePath(QStringLiteral("curl.conf"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = f.freshFolder(QStringLiteral("curl"));
        QFile file(config);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream out(&file);
        out << "user = \"mapper:secret\"\nftp-create-dirs\nsilent\nshow-error\n";
        for (const QString &name : f.files) {
            const QString sub = QFileInfo(name).path();
            const QString remote =
                sub == QStringLiteral(".") ? folder : folder + QLatin1Char('/') + sub;
            out << "upload-file = \"" << f.localRoot + name << "\"\n"
                << "url = \"ftp://127.0.0.1:" << f.port << remote << "/\"\n";
        }
        out.flush();
        file.close();
        // Writing the config is excluded; starting curl and its whole run are timed.
        state.ResumeTiming();
        QProcess curl;
        curl.setProcessChannelMode(QProcess::ForwardedChannels);
        curl.start(QStringLiteral("curl"), {QStringLiteral("-K"), config});
        curl.waitForFinished(-1);
        if (curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.counters["files"] = f.files.size();
}

} // namespace

// Real time is used because most of the work happens in the server and in child processes, not on
// this process's CPU.
BENCHMARK(ftpUpload)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(curlUpload)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK_MAIN();
