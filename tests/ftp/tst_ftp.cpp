// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP client, the tree upload and `cartavo-cli ftp upload` against a real local server.
#include "ftp/ftpupload.h"
#include "ftpserver.h"
#include "settings/appsetting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records what upload() saw: every fileStarted payload in order, whether completed fired and with
// which cancel flag, and the failure text from the client or the worker.
struct UploadOutcome
{
    QList<FtpFileProgress> progress;
    bool completed = false;
    bool cancelled = false;
    QString error;
};

// Connects, moves to the folder and runs the worker until it reports.
UploadOutcome upload(const FtpJob &job, const QString &remote = QStringLiteral("/"),
                     int cancelAt = 0)
{
    UploadOutcome outcome;
    auto client = std::make_unique<FtpClient>();
    // A failed connect or cwd returns at once with the client's error and completed false; no
    // worker is built.
    if (!client->connectToHost(job) || !client->cwd(remote)) {
        outcome.error = client->error();
        return outcome;
    }
    FtpUploadWorker worker(std::move(client), job.localRoot);
    // The worker's signals are queued to this loop, so progress is appended on the test's thread
    // while the loop runs.
    QEventLoop loop;
    QObject::connect(&worker, &FtpUploadWorker::fileStarted, &loop,
                     [&](const FtpFileProgress &p) { outcome.progress.append(p); });
    // cancelAt 0 means never cancel; file numbers start at 1.
    if (cancelAt) {
        // Straight from the worker's thread, as a window's close would between two files.
        QObject::connect(
            &worker, &FtpUploadWorker::fileStarted, &worker,
            [&](const FtpFileProgress &p) {
                if (p.number == cancelAt)
                    worker.requestCancel();
            },
            Qt::DirectConnection);
    }
    QObject::connect(&worker, &FtpUploadWorker::completed, &loop,
                     [&](const QList<FtpRemoteEntry> &, bool cancelled) {
                         outcome.completed = true;
                         outcome.cancelled = cancelled;
                         loop.quit();
                     });
    QObject::connect(&worker, &FtpUploadWorker::failed, &loop, [&](const QString &error) {
        outcome.error = error;
        loop.quit();
    });
    worker.start();
    // Caps the wait at 60 s; on timeout the outcome has completed false and, unless failed fired,
    // an empty error.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

} // namespace

class TestFtp : public QObject
{
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void jobFromSettings_data();
    void jobFromSettings();
    void suggestedAddress_data();
    void suggestedAddress();
    void navigation();
    void uploadTree_data();
    void uploadTree();
    void cancelBetweenFiles();
    void failures_data();
    void failures();
    void droppedMidUpload();
    void tlsCertificateChecked();
    void cli();
};

void TestFtp::listing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names"); // in shown order
    QTest::addColumn<QList<bool>>("folders");

    // Unix format: "." and ".." are dropped, folders come before files, and runs of blanks inside
    // a name collapse to one, so "my   old  map.html" becomes "my old map.html".
    QTest::newRow("unix")
        << QStringLiteral("-rw-r--r--   1 web  web   1200 Jan 01 10:00 ctv5.html\r\n"
                          "drwxr-xr-x   2 web  web   4096 Jan 01 10:00 .\r\n"
                          "drwxr-xr-x   2 web  web   4096 Jan 01 10:00 ..\r\n"
                          "drwxr-xr-x   2 web  web   4096 Jan 01 10:00 mapmedia\r\n"
                          "-rw-r--r--   1 web  web     12 Jan 01 10:00 my   old  map.html\r\n")
        << QStringList{"mapmedia", "ctv5.html", "my old map.html"}
        << QList<bool>{true, false, false};
    // DOS format: <DIR> marks a folder, a trailing blank is trimmed ("maps and more "), and both
    // folders come ahead of default.htm.
    QTest::newRow("dos") << QStringLiteral(
                                "01-16-19  03:26PM       <DIR>          aspnet_client\r\n"
                                "01-16-19  03:27PM                 1234 default.htm\r\n"
                                "01-16-19  03:28PM       <DIR>          maps and more \r\n")
                         << QStringList{"aspnet_client", "maps and more", "default.htm"}
                         << QList<bool>{true, true, false};
    QTest::newRow("empty") << QString() << QStringList{} << QList<bool>{};
}

void TestFtp::listing()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, folders);
    const QList<FtpRemoteEntry> entries = parseFtpListing(text);
    QStringList gotNames;
    QList<bool> gotFolders;
    for (const FtpRemoteEntry &entry : entries) {
        gotNames << entry.name;
        gotFolders << entry.isFolder;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotFolders, folders);
}

void TestFtp::jobFromSettings_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<int>("portValue");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<QString>("security");
    QTest::addColumn<bool>("tls");

    // An empty folder becomes "/", and mode "passive" gives passive true with security "none"
    // giving tls false.
    QTest::newRow("empty folder") << ""
                                  << "21"
                                  << "passive"
                                  << "/" << 21 << true << "none" << false;
    // "web\\maps" becomes "/web/maps/" with slashes on both ends; "active" clears passive and
    // "tls" sets tls.
    QTest::newRow("backslashes") << "web\\maps"
                                 << "2121"
                                 << "active"
                                 << "/web/maps/" << 2121 << false << "tls" << true;
    // The port text is trimmed, " 990 " giving 990, while "Passive" and an empty security both
    // give false, so the match is case-sensitive.
    QTest::newRow("already whole") << "/www/"
                                   << " 990 "
                                   << "Passive"
                                   << "/www/" << 990 << false << "" << false;
    // A port that isn't a number falls back to 21, and "TLS" in capitals leaves tls off.
    QTest::newRow("bad port") << "www"
                              << "ftp"
                              << ""
                              << "/www/" << 21 << false << "TLS" << false;
}

void TestFtp::jobFromSettings()
{
    QFETCH(QString, dir);
    QFETCH(QString, port);
    QFETCH(QString, mode);
    TcvFtpSection settings;
    settings.FtpHost = QStringLiteral("example.org");
    settings.FtpDir = dir;
    settings.FtpPort = port;
    settings.FtpMode = mode;
    QFETCH(QString, security);
    settings.FtpSecurity = security;
    const FtpJob job = FtpJob::fromSettings(settings, QStringLiteral("/tmp/published"));
    QTEST(job.remoteFolder, "remote");
    QTEST(job.port, "portValue");
    QTEST(job.passive, "passive");
    QTEST(job.tls, "tls");
    // The local root always gains a trailing slash.
    QCOMPARE(job.localRoot, QStringLiteral("/tmp/published/"));
    QCOMPARE(ftpPageAddress(job), "http://example.org" + job.remoteFolder + "ctv5.html");
}

void TestFtp::suggestedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("suggested");
    // The start folder is cut from the front of the path: "/home/ann/www/ctv5.html" with
    // "/home/ann" gives "/www/ctv5.html"; a start of "/" or empty leaves the address as it is.
    QTest::newRow("home folder") << "http://h/home/ann/www/ctv5.html"
                                 << "/home/ann"
                                 << "http://h/www/ctv5.html";
    QTest::newRow("root start keeps the address") << "http://h/www/ctv5.html"
                                                  << "/"
                                                  << "http://h/www/ctv5.html";
    QTest::newRow("no start folder") << "http://h/ctv5.html"
                                     << ""
                                     << "http://h/ctv5.html";
}

void TestFtp::suggestedAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, start);
    QTEST(ftpSuggestedAddress(address, start), "suggested");
}

void TestFtp::navigation()
{
    FtpServer server;
    QVERIFY(server.port());
    QDir(server.root()).mkpath(QStringLiteral("www/old"));
    writeFile(server.root() + QStringLiteral("/www/index.html"), "x");

    FtpClient client;
    QVERIFY2(client.connectToHost(server.job()), qPrintable(client.error()));
    QString folder;
    QVERIFY(client.pwd(&folder));
    // A fresh login starts at the served root, reported as "/".
    QCOMPARE(folder, QStringLiteral("/"));
    QVERIFY(client.cwd(QStringLiteral("www")));
    QCOMPARE(client.currentFolder(), QStringLiteral("/www"));

    QVERIFY(client.mkd(QStringLiteral("new map")));
    // A second mkd of the same name fails, and the error holds the server's reply, starting with
    // its 5xx code.
    QVERIFY(!client.mkd(QStringLiteral("new map"))); // exists: the server says why
    QVERIFY(client.error().startsWith(QStringLiteral("5")));
    QVERIFY(client.cwd(QStringLiteral("new map")));
    QCOMPARE(client.currentFolder(), QStringLiteral("/www/new map"));
    QVERIFY(client.cdup());
    QCOMPARE(client.currentFolder(), QStringLiteral("/www"));

    QString listing;
    QVERIFY(client.list(&listing));
    const QList<FtpRemoteEntry> entries = parseFtpListing(listing);
    // Three entries (the new folder, "old" and index.html) with the file last, because folders are
    // listed first.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.last(), (FtpRemoteEntry{QStringLiteral("index.html"), false}));
    QVERIFY(entries.contains(FtpRemoteEntry{QStringLiteral("new map"), true}));
    QStringList names;
    // No order is assumed for the bare name list, hence the sort before comparing.
    QVERIFY(client.nameList(&names));
    names.sort();
    QCOMPARE(names, (QStringList{"index.html", "new map", "old"}));

    // A failed cwd leaves currentFolder as it was, and the same connection still answers LIST.
    QVERIFY(!client.cwd(QStringLiteral("missing")));
    QVERIFY2(client.error().startsWith(QStringLiteral("550")), qPrintable(client.error()));
    QCOMPARE(client.currentFolder(), QStringLiteral("/www")); // still usable
    QVERIFY(client.list(&listing));
    // A name that would end the command and start another is refused before sending.
    QVERIFY(!client.mkd(QStringLiteral("x\r\nDELE index.html")));
    // The file still being on disk shows that no DELE reached the server.
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/www/index.html")));
}

void TestFtp::uploadTree_data()
{
    QTest::addColumn<bool>("mediaPresent");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<bool>("tls");
    // Rows vary whether the remote media folders exist beforehand, passive versus active data
    // connections, and explicit TLS checked against the script's CA file.
    QTest::newRow("media folders missing") << false << true << false;
    QTest::newRow("media folders present") << true << true << false;
    QTest::newRow("active mode") << false << false << false;
    QTest::newRow("explicit TLS") << true << true << true;
}

void TestFtp::uploadTree()
{
    QFETCH(bool, mediaPresent);
    QFETCH(bool, passive);
    QFETCH(bool, tls);
    FtpServer server(tls ? QStringList{QStringLiteral("--tls")} : QStringList{});
    QVERIFY(server.port());
    QTemporaryDir local;
    makePublished(local.path());
    // The remote folder is read straight from the server's disk, so every uploaded file can be
    // checked without a second FTP session.
    const QString remote = server.root() + QStringLiteral("/site/");
    QDir().mkpath(remote);
    // The extra kept.png shows that uploading into an existing mapicons folder leaves its other
    // files in place.
    if (mediaPresent) {
        writeFile(remote + QStringLiteral("mapicons/kept.png"), "kept");
        QDir().mkpath(remote + QStringLiteral("mapmedia"));
    }

    FtpJob job = server.job(local.path() + QLatin1Char('/'));
    job.passive = passive;
    job.tls = tls;
    job.caFile = tls ? server.caFile() : QString();
    const UploadOutcome outcome = upload(job, QStringLiteral("/site"));
    QVERIFY2(outcome.completed, qPrintable(outcome.error));
    QVERIFY(!outcome.cancelled);

    for (const QString &file : kPublished)
        QCOMPARE(readFile(remote + file), file.toUtf8() + " content");
    QCOMPARE(readFile(remote + QStringLiteral("mapicons/kept.png")),
             mediaPresent ? QByteArray("kept") : QByteArray("<missing>"));

    // Seven fileStarted signals, numbered 1 to 7, each with total 7.
    QCOMPARE(outcome.progress.size(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(outcome.progress[i].number, i + 1);
        QCOMPARE(outcome.progress[i].total, 7);
    }
    // Sorted by path, the order is ctv5.html, ctv5.js, mapicons/pin.png, mapicons/star.png,
    // mapmedia/logo.gif, mapmedia/photo 1.jpg, usermap.js, so index 5 is the photo; its blank
    // survives in both paths.
    const FtpFileProgress &photo = outcome.progress[5]; // folders and files by name
    QCOMPARE(photo.remotePath, QStringLiteral("/site/mapmedia/photo 1.jpg"));
    QCOMPARE(photo.localPath, local.path() + QStringLiteral("/mapmedia/photo 1.jpg"));
}

void TestFtp::cancelBetweenFiles()
{
    FtpServer server;
    QVERIFY(server.port());
    QTemporaryDir local;
    makePublished(local.path());
    // Cancels when file 2 (ctv5.js) starts: completed still fires, with cancelled true, ctv5.js is
    // written in full, and the mapicons folder is never created.
    const UploadOutcome outcome = upload(server.job(local.path()), QStringLiteral("/"), 2);
    QVERIFY2(outcome.completed, qPrintable(outcome.error));
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.progress.size(), 2); // the file in transfer is finished
    QCOMPARE(readFile(server.root() + QStringLiteral("/ctv5.js")), "ctv5.js content");
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/mapicons")));
}

void TestFtp::failures_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("reason");
    // A wrong password yields the server's 530 reply; a stopped server yields a connect failure,
    // and in both cases the client ends disconnected.
    QTest::newRow("wrong password") << "wrong" << true << "530 Authentication failed.";
    QTest::newRow("refused connection") << "secret" << false << "Failed to connect";
}

void TestFtp::failures()
{
    QFETCH(QString, password);
    QFETCH(bool, serverUp);
    QFETCH(QString, reason);
    FtpServer server;
    QVERIFY(server.port());
    // Starting and then stopping the server leaves a known port with nothing listening on it.
    if (!serverUp)
        server.stop();
    FtpJob job = server.job();
    job.password = password;
    FtpClient client;
    QVERIFY(!client.connectToHost(job));
    QVERIFY2(client.error().contains(reason), qPrintable(client.error()));
    QVERIFY(!client.isConnected());
}

void TestFtp::droppedMidUpload()
{
    // With --drop-after 3 the test expects three files to be started, then failed with a message,
    // and completed never to fire.
    FtpServer server({QStringLiteral("--drop-after"), QStringLiteral("3")});
    QVERIFY(server.port());
    QTemporaryDir local;
    makePublished(local.path());
    const UploadOutcome outcome = upload(server.job(local.path()));
    QVERIFY(!outcome.completed);
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(outcome.progress.size(), 3);
}

void TestFtp::tlsCertificateChecked()
{
    FtpServer server({QStringLiteral("--tls")});
    QVERIFY(server.port());
    FtpJob job = server.job();
    // No caFile is set, so verifying the server's certificate must fail, and the error says so.
    job.tls = true; // the test authority is not trusted
    FtpClient client;
    QVERIFY(!client.connectToHost(job));
    QVERIFY2(client.error().contains(QStringLiteral("certificate")), qPrintable(client.error()));
}

// Runs the command line tool as a separate process, passing the password through
// CARTAVO_FTP_PASSWORD rather than an argument.
void TestFtp::cli()
{
    FtpServer server;
    QVERIFY(server.port());
    QDir(server.root()).mkpath(QStringLiteral("maps/site"));
    QTemporaryDir local;
    makePublished(local.path());

    const auto run = [&](const QString &password, const QStringList &extra) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CARTAVO_FTP_PASSWORD"), password);
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(CLI_PATH),
                  QStringList{"ftp", "upload", local.path(), "--host", "127.0.0.1", "--port",
                              QString::number(server.port()), "--user", "mapper"} +
                      extra);
        // Waits up to 120 s, then returns the exit code, stdout and stderr as a tuple.
        cli.waitForFinished(120000);
        return std::make_tuple(cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                               QString::fromUtf8(cli.readAllStandardError()));
    };

    // "maps\\site" becomes "/maps/site/"; stdout carries only the page address, and stderr ends
    // with the last progress line "(7 of 7)".
    auto [code, out, err] = run(QStringLiteral("secret"), {"--dir", "maps\\site"});
    QCOMPARE(code, 0);
    QCOMPARE(out, QStringLiteral("http://127.0.0.1/maps/site/ctv5.html\n"));
    QVERIFY2(err.trimmed().endsWith(QStringLiteral("(7 of 7)")), qPrintable(err));
    QCOMPARE(readFile(server.root() + QStringLiteral("/maps/site/usermap.js")),
             "usermap.js content");

    // Without --dir the upload goes to the root, so the address has no folder part.
    std::tie(code, out, err) = run(QStringLiteral("secret"), {"--active"});
    QCOMPARE(code, 0);
    QCOMPARE(out, QStringLiteral("http://127.0.0.1/ctv5.html\n"));

    // A login failure exits with code 7, prints nothing on stdout, and starts stderr with
    // "Connection Failed" and the server's 530 reply.
    std::tie(code, out, err) = run(QStringLiteral("wrong"), {});
    QCOMPARE(code, 7);
    QVERIFY(out.isEmpty());
    QVERIFY2(err.startsWith(QStringLiteral("Connection Failed\nReason : 530")), qPrintable(err));
}

// Uses a QCoreApplication, which is enough for the event loops, signals and QProcess used here.
QTEST_GUILESS_MAIN(TestFtp)
#include "tst_ftp.moc"
