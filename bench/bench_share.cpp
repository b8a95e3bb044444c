// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing a folder of 300 files through cartavo-share-server on 127.0.0.1: the editor's
// sharing client against curl posting the same files in one process over one connection.
#include "share/shareclient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kFiles = 300;

struct Setup
{
    QTemporaryDir dir;
    QProcess server;
    QString base;
    QString folder;
    QStringList files;

    Setup()
    {
        // A published map's shape: pages, scripts, many small icons, some media.
        folder = dir.filePath(QStringLiteral("share/"));
        // The loop makes 250 icons of 2 KiB (i 0 to 249), 40 photos of 60 KiB (250 to 289) and 10
        // scripts of 120 KiB (290 to 299), so each upload moves 500 + 2400 + 1200 = 4100 KiB.
        for (int i = 0; i < kFiles; ++i) {
            QString name;
            qsizetype size = 2 * 1024;
            if (i < 250) {
                // The field width 3 and fill '0' pad the number, so i = 7 gives
                // mapicons/icon007.svg.
                name = QStringLiteral("mapicons/icon%1.svg").arg(i, 3, 10, QLatin1Char('0'));
            } else if (i < 290) {
                name = QStringLiteral("mapmedia/photo%1.jpg").arg(i);
                size = 60 * 1024;
            } else {
                name = QStringLiteral("page%1.js").arg(i);
                size = 120 * 1024;
            }
            // QFile does not create folders, so mapicons/ and mapmedia/ are made before the file
            // is opened.
            QDir().mkpath(QFileInfo(folder + name).absolutePath());
            QFile file(folder + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(size, 'x'));
            files.append(name);
        }
        // Port 0 lets the system pick a free port. The two limits are set to a million so that
        // five iterations of 300 requests each stay under them.
        server.start(QStringLiteral(SHARE_SERVER_PATH),
                     {QStringLiteral("--root"), dir.filePath(QStringLiteral("root")),
                      QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                      QStringLiteral("--requests-per-minute"), QStringLiteral("1000000"),
                      QStringLiteral("--shares-per-hour"), QStringLiteral("1000000")});
        // The loop collects output until the first newline arrives or 5 seconds pass with nothing
        // to read; the address is parsed from that text.
        QByteArray first;
        while (!first.contains('\n') && server.waitForReadyRead(5000))
            first += server.readLine();
        const auto match = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)/"))
                               .match(QString::fromUtf8(first));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(match.captured(1));
        // The log is not read: let it go nowhere so the pipe never fills.
        server.setStandardOutputFile(QProcess::nullDevice());
        server.closeReadChannel(QProcess::StandardOutput);
    }
    ~Setup()
    {
        // The server is killed and reaped in the destructor body, which runs before the temporary
        // folder member, holding the server's root, is removed.
        server.kill();
        server.waitForFinished();
    }

    // A new share's id, as curl would get it.
    qint64 newId()
    {
        // A separate client asks for the ticket, so the curl run uploads under an id it got for
        // itself.
        ShareClient client(base);
        return client.requestTicket().id;
    }
};

Setup &setup()
{
    // The function-local static is built on the first call. Both benchmarks make that call before
    // their timed loops, so the file writing and server start are never timed.
    static Setup instance;
    return instance;
}

void BM_ShareClientUpload(benchmark::State &state)
{
    ShareClient client(setup().base);
    for (auto _ : state) {
        // Here the ticket request is inside the timed loop. In BM_CurlUpload it is made while
        // timing is paused.
        const UploadTicket ticket = client.requestTicket();
        const UploadResult result = client.uploadFolder(ticket, setup().folder);
        // Every iteration must report 300 files and no failures, or the run is marked as an error.
        if (result.failed != 0 || result.total != kFiles)
            state.SkipWithError("not every file was stored");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
// Real time is measured because most of the work happens in the server process and in network
// waits, which the benchmark thread's CPU time would miss.
BENCHMARK(BM_ShareClientUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// curl with one request per file in a config file, joined by "next" so that one process and
// one connection carry them all.
void BM_CurlUpload(benchmark::State &state)
{
    const QString config = setup().dir.filePath(QStringLiteral("curl.cfg"));
    for (auto _ : state) {
        // Getting the id and writing the config are left out of the timing, so only the curl
        // process is measured.
        state.PauseTiming();
        const qint64 id = setup().newId();
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write the curl config");
        for (int i = 0; i < setup().files.size(); ++i) {
            const QString &name = setup().files[i];
            // "next" goes between requests, not before the first one. This gives 300 requests in
            // one config.
            if (i > 0)
                file.write("next\n");
            // Only .svg files get an explicit type; other files get no type suffix.
            const QByteArray type =
                name.endsWith(QLatin1String(".svg")) ? ";type=image/svg+xml" : "";
            file.write("url = \"" + setup().base.toUtf8() + "_api/upload/\"\n");
            file.write("silent\noutput = \"/dev/null\"\n");
            file.write("form = \"UploadId=" + QByteArray::number(id) + "\"\n");
            file.write("form = \"UploadPath=" + name.toUtf8() + "\"\n");
            // The "@" makes curl send the file's contents rather than its path as text.
            file.write("form = \"UploadFile=@" + (setup().folder + name).toUtf8() + type + "\"\n");
        }
        file.close();
        state.ResumeTiming();
        // QProcess::execute blocks until curl exits. It returns -2 if curl cannot start and -1 if
        // it crashes, so any nonzero value is treated as a failure.
        const int code = QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-K"), config});
        if (code != 0)
            state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CurlUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
