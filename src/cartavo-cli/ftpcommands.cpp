// SPDX-License-Identifier: GPL-3.0-or-later
// Uploading a published folder to an FTP server, as the editor's upload window does.
#include "commands.h"

#include "ftp/ftpupload.h"
#include "settings/appsetting.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

// Prints both error lines and returns the FTP exit code, so a failed connect step and the worker's
// failed signal are reported the same way.
int connectionFailed(const QString &reason)
{
    err(QStringLiteral("Connection Failed"));
    err(QStringLiteral("Reason : ") + reason);
    return FtpFailure;
}

} // namespace

// Parses the options and checks the port and the local folder. It then connects and moves into the
// remote folder, and runs the upload worker inside the application's event loop until the worker
// signals completion or failure. The exit code returned is whatever those signal handlers leave in
// code.
int ftpUpload(const QStringList &args)
{
    static const QString usage =
        QStringLiteral("Usage: cartavo-cli ftp upload FOLDER --host HOST [--port N] [--user NAME] "
                       "[--dir REMOTE] [--active] [--tls] [--ca-file PEM]\n"
                       "The password comes from the environment variable CARTAVO_FTP_PASSWORD.");
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("host"), QString(), QStringLiteral("host")},
        {QStringLiteral("port"), QString(), QStringLiteral("port"), QStringLiteral("21")},
        {QStringLiteral("user"), QString(), QStringLiteral("name")},
        {QStringLiteral("dir"), QString(), QStringLiteral("remote")},
        {QStringLiteral("active"), QString()},
        {QStringLiteral("tls"), QString()},
        {QStringLiteral("ca-file"), QString(), QStringLiteral("pem")},
    });
    // The parser treats its first entry as the program name, hence the "ftp" put in front. Exactly
    // one folder and a non-empty host are required; anything else gives Usage.
    if (!parser.parse(QStringList{QStringLiteral("ftp")} + args) ||
        parser.positionalArguments().size() != 1 ||
        parser.value(QStringLiteral("host")).isEmpty()) {
        err(usage);
        return Usage;
    }
    // A port that is not one is refused, not quietly taken for 21.
    bool portOk = false;
    // --port defaults to "21", so leaving it out passes this check. "0", "70000" and "2x" are all
    // refused with Usage.
    const int port = parser.value(QStringLiteral("port")).toInt(&portOk, 10);
    if (!portOk || port < 1 || port > 65535) {
        err(QStringLiteral("Not a port (1 to 65535): ") + parser.value(QStringLiteral("port")));
        return Usage;
    }
    const QString folder = parser.positionalArguments().first();
    if (!QFileInfo(folder).isDir()) {
        err(QStringLiteral("Not a folder: ") + folder);
        return Failure;
    }

    TcvFtpSection settings;
    settings.FtpHost = parser.value(QStringLiteral("host"));
    settings.FtpPort = parser.value(QStringLiteral("port"));
    settings.FtpUser = parser.value(QStringLiteral("user"));
    // The password is never taken from the arguments. An unset variable leaves it empty.
    settings.FtpPass = qEnvironmentVariable("CARTAVO_FTP_PASSWORD");
    settings.FtpDir = parser.value(QStringLiteral("dir"));
    settings.FtpMode = parser.isSet(QStringLiteral("active")) ? QStringLiteral("active")
                                                              : QStringLiteral("passive");
    FtpJob job = FtpJob::fromSettings(settings, QDir(folder).absolutePath());
    job.tls = parser.isSet(QStringLiteral("tls"));
    job.caFile = parser.value(QStringLiteral("ca-file"));

    auto client = std::make_unique<FtpClient>();
    // Connect, read the server's start folder into job.startFolder, then change to the remote
    // folder, in that order. The first step that fails stops the chain, and the client's error
    // text becomes the reason.
    if (!client->connectToHost(job) || !client->pwd(&job.startFolder) ||
        !client->cwd(job.remoteFolder))
        return connectionFailed(client->error());
    // The page lives where the server put us, which may differ from the text typed.
    job.remoteFolder = normaliseRemoteFolder(client->currentFolder());

    FtpUploadWorker worker(std::move(client), job.localRoot);
    // Stays Ok unless the failed handler sets it. The handlers capture code and job by reference,
    // which holds because exec returns before this function does.
    int code = Ok;
    QObject::connect(&worker, &FtpUploadWorker::fileStarted, &worker, [](const FtpFileProgress &p) {
        err(QStringLiteral("Uploading File %1 To Location %2 (%3 of %4)")
                .arg(QDir::toNativeSeparators(p.localPath), p.remotePath)
                .arg(p.number)
                .arg(p.total));
    });
    QObject::connect(&worker, &FtpUploadWorker::completed, &worker, [&] {
        outLine(ftpPageAddress(job));
        QCoreApplication::quit();
    });
    QObject::connect(&worker, &FtpUploadWorker::failed, &worker, [&](const QString &reason) {
        code = connectionFailed(reason);
        QCoreApplication::quit();
    });
    worker.start();
    // Blocks until one of the two handlers calls quit. Which handler ran decides the exit code.
    QCoreApplication::exec();
    return code;
}

} // namespace Cli
