// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-share-server as the internet meets it: hostile paths, ids and sizes, floods, and the
// clean-up of old shares. Every case runs the real server on 127.0.0.1.
#include "sharefixtures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

class TestShareServer : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void idsAndUploadAddress();
    void uploadAndView();
    void refusedPosts_data();
    void refusedPosts();
    void viewEscapes_data();
    void viewEscapes();
    void sharesCloseForUploads();
    void sizeLimits();
    void tooManyRequests();
    void cleanUp();
    void uploadsNeedTheHash_data();
    void uploadsNeedTheHash();
    void failedRenameIsAnError();
    void leftoverPartsAreRemoved();
    void onlyTemplateScriptsRun();
    void largePagesServedAtOnce();
    void slowClientsAreCutOff();
    void helpAndUsage();

private:
    struct Ticket
    {
        QByteArray id;
        QByteArray hash;
    };
    Ticket newShare(ShareServer &server);
    // A post with the hash of the share the id names (as newShare gave it).
    HttpAnswer post(ShareServer &server, const QByteArray &id, const QByteArray &path,
                    const QByteArray &content)
    {
        return postWithHash(server, id, mHashes.value(id, QByteArray(32, '0')), path, content);
    }
    HttpAnswer postWithHash(ShareServer &server, const QByteArray &id, const QByteArray &hash,
                            const QByteArray &path, const QByteArray &content)
    {
        return httpPost(
            mNetwork, server.base() + "_api/upload/",
            {{"UploadId", id}, {"UrlHash", hash}, {"UploadPath", path}, {"UploadFile", content}});
    }
    // Every file under the test's folder, relative to it.
    QStringList filesInTestFolder() const
    {
        QStringList files;
        QDirIterator it(mDir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(mDir->path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    QString root() const { return mDir->filePath("root"); }

    std::unique_ptr<QTemporaryDir> mDir;
    QNetworkAccessManager mNetwork;
    QMap<QByteArray, QByteArray> mHashes; // id to hash of the shares made
};

void TestShareServer::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mNetwork.clearConnectionCache();
}

TestShareServer::Ticket TestShareServer::newShare(ShareServer &server)
{
    const HttpAnswer answer = httpGet(mNetwork, server.base() + "_api/getUploadId/");
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
    const Ticket ticket{QByteArray::number(qint64(reply.value("UploadId").toDouble())),
                        reply.value("UrlHash").toString().toLatin1()};
    mHashes.insert(ticket.id, ticket.hash);
    return ticket;
}

void TestShareServer::idsAndUploadAddress()
{
    ShareServer server(root(), {"--public-url", "https://share.example.org/maps"});
    QVERIFY(server.isRunning());
    const Ticket first = newShare(server);
    const Ticket second = newShare(server);
    QVERIFY(first.id.toLongLong() > 0);
    QVERIFY(first.id != second.id);
    // 128 random bits as hexadecimal, different for every share.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(first.hash)).hasMatch());
    QVERIFY(first.hash != second.hash);
    const HttpAnswer address = httpGet(mNetwork, server.base() + "_api/getUploadUrl/");
    QCOMPARE(address.status, 200);
    QCOMPARE(QJsonDocument::fromJson(address.body).object().value("UploadUrl").toString(),
             "https://share.example.org/maps/_api/upload/");
    QCOMPARE(httpGet(mNetwork, server.base() + "_api/nothing").status, 404);
}

void TestShareServer::uploadAndView()
{
    ShareServer server(root());
    const Ticket share = newShare(server);
    const QByteArray script = "\nvar shared = 1;\n";
    const QByteArray page =
        "<html><script src=\"ctv5core.js\"></script><script>" + script + "</script></html>";
    QCOMPARE(post(server, share.id, "ctv5.html", page).status, 200);
    QCOMPARE(post(server, share.id, "mapicons/icon001.svg", "<svg/>").status, 200);
    // The same file twice would let someone else replace a page of the map.
    QCOMPARE(post(server, share.id, "ctv5.html", "<html>other</html>").status, 409);

    const QString view = server.base() + "view/" + share.id + "/" + share.hash + "/";
    const HttpAnswer shown = httpGet(mNetwork, view + "ctv5.html");
    QCOMPARE(shown.status, 200);
    QCOMPARE(shown.body, page);
    QCOMPARE(shown.header("Content-Type"), "text/html; charset=utf-8");
    QCOMPARE(shown.header("X-Content-Type-Options"), "nosniff");
    const QByteArray policy = shown.header("Content-Security-Policy");
    QVERIFY(policy.contains("default-src 'self'"));
    QVERIFY(policy.contains("object-src 'none'"));
    // An inline script that came with the upload does not run (onlyTemplateScriptsRun).
    QVERIFY(!policy.contains(
        "'sha256-" + QCryptographicHash::hash(script, QCryptographicHash::Sha256).toBase64() +
        "'"));
    const QByteArray scripts = policy.mid(policy.indexOf("script-src")).split(';').first();
    QVERIFY(!scripts.contains("unsafe"));
    const HttpAnswer icon = httpGet(mNetwork, view + "mapicons/icon001.svg");
    QCOMPARE(icon.header("Content-Type"), "image/svg+xml");
    QCOMPARE(icon.header("X-Content-Type-Options"), "nosniff");

    // A wrong hash or id shows nothing.
    QByteArray wrong = share.hash;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    QCOMPARE(
        httpGet(mNetwork, server.base() + "view/" + share.id + "/" + wrong + "/ctv5.html").status,
        404);
    QCOMPARE(httpGet(mNetwork, server.base() + "view/1/" + share.hash + "/ctv5.html").status, 404);

    // One line per request, and never the hash that keeps a share private.
    QTRY_VERIFY2(server.log().count('\n') >= 8, server.log().constData());
    QVERIFY(!server.log().contains(share.hash));
    QVERIFY(server.log().contains("GET /view/" + share.id + "/-/ctv5.html 200"));
}

void TestShareServer::refusedPosts_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    // "" stands for the share's own id.
    QTest::newRow("absolute") << QByteArray() << QByteArray("/tmp/evil.js") << 400;
    QTest::newRow("parent") << QByteArray() << QByteArray("../evil.js") << 400;
    QTest::newRow("parent inside") << QByteArray() << QByteArray("a/../../../evil.js") << 400;
    QTest::newRow("dot") << QByteArray() << QByteArray("./ctv5.html") << 400;
    QTest::newRow("backslash") << QByteArray() << QByteArray("mapicons\\..\\..\\evil.js") << 400;
    QTest::newRow("drive") << QByteArray() << QByteArray("C:/evil.js") << 400;
    QTest::newRow("empty part") << QByteArray() << QByteArray("mapicons//evil.js") << 400;
    QTest::newRow("program") << QByteArray() << QByteArray("evil.exe") << 400;
    QTest::newRow("server config") << QByteArray() << QByteArray(".htaccess") << 400;
    QTest::newRow("meta file") << QByteArray() << QByteArray("share.json.php") << 400;
    QTest::newRow("line break") << QByteArray() << QByteArray("a\nb.js") << 400;
    QTest::newRow("not utf-8") << QByteArray() << QByteArray("\xff\xfe.js") << 400;
    QTest::newRow("empty") << QByteArray() << QByteArray() << 400;
    QTest::newRow("id text") << QByteArray("abc") << QByteArray("ctv5.html") << 400;
    QTest::newRow("id negative") << QByteArray("-5") << QByteArray("ctv5.html") << 400;
    QTest::newRow("id path") << QByteArray("../1") << QByteArray("ctv5.html") << 400;
    QTest::newRow("unknown id") << QByteArray("123456") << QByteArray("ctv5.html") << 404;
}

void TestShareServer::refusedPosts()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    ShareServer server(root());
    const Ticket share = newShare(server);
    const QStringList before = filesInTestFolder();
    QCOMPARE(post(server, id.isEmpty() ? share.id : id, path, "alert(1)").status, status);
    QCOMPARE(filesInTestFolder(), before);
    // A post without its fields stores nothing either.
    QCOMPARE(httpPost(mNetwork, server.base() + "_api/upload/", {{"UploadId", share.id}}).status,
             400);
    QCOMPARE(filesInTestFolder(), before);
}

void TestShareServer::viewEscapes_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("parent") << QByteArray("../share.json");
    QTest::newRow("encoded parent") << QByteArray("%2e%2e/share.json");
    QTest::newRow("two up") << QByteArray("../../../etc/passwd");
    QTest::newRow("encoded slash") << QByteArray("..%2fshare.json");
    QTest::newRow("backslash") << QByteArray("..%5cshare.json");
    QTest::newRow("folder") << QByteArray("mapicons");
}

// Raw requests: a client library would tidy these paths before sending them.
void TestShareServer::viewEscapes()
{
    QFETCH(QByteArray, path);
    ShareServer server(root());
    const Ticket share = newShare(server);
    QCOMPARE(post(server, share.id, "mapicons/a.png", "png").status, 200);
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", QUrl(server.base()).port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /view/" + share.id + "/" + share.hash + "/" + path +
                 " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 404") || answer.startsWith("HTTP/1.1 400"),
             answer.left(40).constData());
    QVERIFY(!answer.contains(share.hash));
    QVERIFY(!answer.contains("root:"));
}

void TestShareServer::sharesCloseForUploads()
{
    ShareServer server(root());
    const Ticket share = newShare(server);
    QCOMPARE(post(server, share.id, "ctv5.html", "<html></html>").status, 200);
    // Once the map has been looked at it is complete: nobody may add to it or change it.
    QCOMPARE(httpGet(mNetwork, server.base() + "view/" + share.id + "/" + share.hash + "/ctv5.html")
                 .status,
             200);
    QCOMPARE(post(server, share.id, "ctv5core.js", "evil()").status, 403);
    // Still complete for a server started later on the same folder.
    server.stop();
    ShareServer again(root());
    QCOMPARE(post(again, share.id, "ctv5core.js", "evil()").status, 403);
}

void TestShareServer::sizeLimits()
{
    ShareServer server(root(), {"--max-file-mb", "1", "--max-share-mb", "2", "--max-files", "3"});
    const Ticket share = newShare(server);
    const QByteArray big(1024 * 1024 + 1, 'x');
    QCOMPARE(post(server, share.id, "big.js", big).status, 413);
    const QByteArray part(900 * 1024, 'x');
    QCOMPARE(post(server, share.id, "a.js", part).status, 200);
    QCOMPARE(post(server, share.id, "b.js", part).status, 200);
    QCOMPARE(post(server, share.id, "c.js", part).status, 413); // over 2 MB in the share
    QCOMPARE(post(server, share.id, "c.js", "small").status, 200);
    QCOMPARE(post(server, share.id, "d.js", "small").status, 413); // a fourth file
    // A body far over the limit is refused before it is read in full.
    QCOMPARE(post(server, share.id, "huge.js", QByteArray(3 * 1024 * 1024, 'x')).status, 413);
    QVERIFY(!QFile::exists(root() + "/" + share.id + "/files/big.js"));
    QVERIFY(!QFile::exists(root() + "/" + share.id + "/files/huge.js"));
}

void TestShareServer::tooManyRequests()
{
    {
        ShareServer server(root(), {"--shares-per-hour", "2"});
        QVERIFY(newShare(server).id.toLongLong() > 0);
        QVERIFY(newShare(server).id.toLongLong() > 0);
        const HttpAnswer third = httpGet(mNetwork, server.base() + "_api/getUploadId/");
        QCOMPARE(third.status, 429);
        QVERIFY(!third.header("Retry-After").isEmpty());
    }
    ShareServer server(root(), {"--requests-per-minute", "5"});
    for (int i = 0; i < 5; ++i)
        QCOMPARE(httpGet(mNetwork, server.base() + "_api/getUploadUrl/").status, 200);
    QCOMPARE(httpGet(mNetwork, server.base() + "_api/getUploadUrl/").status, 429);
    QCOMPARE(post(server, "1", "a.js", "x").status, 429);
}

void TestShareServer::cleanUp()
{
    ShareServer server(root(), {"--days", "7"});
    const Ticket old = newShare(server);
    const Ticket fresh = newShare(server);
    QCOMPARE(post(server, old.id, "ctv5.html", "<html></html>").status, 200);
    server.stop();
    // The old share was made eight days ago.
    const QString meta = root() + "/" + old.id + "/share.json";
    QFile file(meta);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    object["created"] = object["created"].toDouble() - 8 * 86400;
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
    file.close();
    // Something that is no share stays whatever its age.
    QVERIFY(QDir(root()).mkpath("not-a-share"));

    ShareServer again(root(), {"--days", "7", "--cleanup-seconds", "1"});
    QVERIFY(again.isRunning());
    QTRY_VERIFY(!QFileInfo::exists(root() + "/" + old.id));
    QVERIFY(QFileInfo::exists(root() + "/" + fresh.id + "/share.json"));
    QVERIFY(QFileInfo::exists(root() + "/not-a-share"));
    QCOMPARE(
        httpGet(mNetwork, again.base() + "view/" + old.id + "/" + old.hash + "/ctv5.html").status,
        404);
}

void TestShareServer::uploadsNeedTheHash_data()
{
    QTest::addColumn<QByteArray>("hash");
    QTest::addColumn<int>("status");
    QTest::newRow("the share's hash") << QByteArray() << 200;
    QTest::newRow("another hash") << QByteArray(32, 'a') << 404;
    QTest::newRow("empty") << QByteArray("-") << 404;
    QTest::newRow("no hash field") << QByteArray("none") << 400;
}

// The id is in every link and in the log; only the sharer, who holds the hash, may upload.
void TestShareServer::uploadsNeedTheHash()
{
    QFETCH(QByteArray, hash);
    QFETCH(int, status);
    ShareServer server(root());
    const Ticket share = newShare(server);
    HttpAnswer answer;
    if (hash == "none")
        answer = httpPost(mNetwork, server.base() + "_api/upload/",
                          {{"UploadId", share.id}, {"UploadPath", "a.js"}, {"UploadFile", "x"}});
    else
        answer = postWithHash(server, share.id,
                              hash.isEmpty() ? share.hash
                              : hash == "-"  ? QByteArray()
                                             : hash,
                              "a.js", "x");
    QCOMPARE(answer.status, status);
    QCOMPARE(QFile::exists(root() + "/" + share.id + "/files/a.js"), status == 200);
}

// A path that stands where the share already has a folder cannot be stored: an error, never
// a success with nothing stored.
void TestShareServer::failedRenameIsAnError()
{
    ShareServer server(root());
    const Ticket share = newShare(server);
    QCOMPARE(post(server, share.id, "x.png/y.png", "png").status, 200);
    const HttpAnswer clash = post(server, share.id, "x.png", "png");
    QCOMPARE(clash.status, 500);
    QVERIFY(QFileInfo(root() + "/" + share.id + "/files/x.png").isDir());
    // The path is free again for the sharer, and the quota counts only what was stored.
    QCOMPARE(post(server, share.id, "z.png", "png").status, 200);
}

// A server killed while it wrote a file leaves its part behind; the next start removes it
// and it counts against no quota.
void TestShareServer::leftoverPartsAreRemoved()
{
    const Ticket share = [&] {
        ShareServer first(root());
        return newShare(first);
    }();
    const QString part = root() + "/" + share.id + "/files/big.js.part-0123abcd";
    {
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(900 * 1024, 'x'));
        const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
        QVERIFY(file.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    }
    ShareServer server(root(), {"--max-share-mb", "1"});
    QVERIFY(server.isRunning());
    QCOMPARE(post(server, share.id, "a.js", QByteArray(500 * 1024, 'a')).status, 200);
    QVERIFY(!QFileInfo::exists(part));
}

// The inline script of a share page made from the program's template; nothing else.
void TestShareServer::onlyTemplateScriptsRun()
{
    QFile shareTemplate(PROGRAMDIR "files/system/ctv5_share.html");
    QVERIFY(shareTemplate.open(QIODevice::ReadOnly));
    const QByteArray page = shareTemplate.readAll();
    const qsizetype open = page.indexOf("<script>") + 8;
    const QByteArray templateScript = page.mid(open, page.indexOf("</script>", open) - open);
    QVERIFY(templateScript.size() > 20);
    const QByteArray hostile = "alert(document.domain)";

    ShareServer server(root());
    const Ticket share = newShare(server);
    QCOMPARE(post(server, share.id, "ctv5.html", page + "<script>" + hostile + "</script>").status,
             200);
    const HttpAnswer shown =
        httpGet(mNetwork, server.base() + "view/" + share.id + "/" + share.hash + "/ctv5.html");
    QCOMPARE(shown.status, 200);
    const QByteArray policy = shown.header("Content-Security-Policy");
    const auto hashOf = [](const QByteArray &code) {
        return "'sha256-" + QCryptographicHash::hash(code, QCryptographicHash::Sha256).toBase64() +
               "'";
    };
    QVERIFY2(policy.contains(hashOf(templateScript)), policy.constData());
    QVERIFY(!policy.contains(hashOf(hostile)));
}

// A large page costs the server no more than its size: many parallel views of a 400 KB page
// full of unclosed script tags are all answered well within the client's patience.
void TestShareServer::largePagesServedAtOnce()
{
    ShareServer server(root());
    const Ticket share = newShare(server);
    const QByteArray page = "<html>" + QByteArray("<script>x").repeated(400 * 1024 / 9);
    QCOMPARE(post(server, share.id, "ctv5.html", page).status, 200);
    const QString view = server.base() + "view/" + share.id + "/" + share.hash + "/ctv5.html";
    QList<QNetworkReply *> replies;
    for (int i = 0; i < 8; ++i) {
        QNetworkRequest request{QUrl(view)};
        request.setTransferTimeout(10000);
        replies.append(mNetwork.get(request));
    }
    for (QNetworkReply *reply : replies) {
        const HttpAnswer answer = waitForAnswer(reply);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body.size(), page.size());
    }
}

// Clients that send their request head a line at a time hold a worker only until the head's
// time is up, and never keep others from being served.
void TestShareServer::slowClientsAreCutOff()
{
    ShareServer server(root(), {"--head-seconds", "2"});
    const Ticket share = newShare(server);
    QList<QTcpSocket *> slow;
    QTimer drip;
    for (int i = 0; i < 12; ++i) {
        auto *socket = new QTcpSocket(this);
        socket->connectToHost("127.0.0.1", QUrl(server.base()).port());
        QVERIFY(socket->waitForConnected(5000));
        socket->write("GET /_api/getUploadUrl/ HTTP/1.1\r\nHost: x\r\n");
        slow.append(socket);
    }
    // One more header line a second: without a bound on the whole head, forever.
    int lines = 0;
    connect(&drip, &QTimer::timeout, this, [&] {
        ++lines;
        for (QTcpSocket *socket : slow) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("X-Slow: " + QByteArray::number(lines) + "\r\n");
        }
    });
    drip.start(1000);
    QElapsedTimer timer;
    timer.start();
    QNetworkRequest request{QUrl(server.base() + "_api/getUploadUrl/")};
    request.setTransferTimeout(5000);
    QCOMPARE(waitForAnswer(mNetwork.get(request)).status, 200);
    const auto allClosed = [&] {
        return std::all_of(slow.cbegin(), slow.cend(), [](QTcpSocket *socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 10000);
    QVERIFY2(timer.elapsed() < 10000, "the heads were not cut off at their time");
    drip.stop();
    qDeleteAll(slow);
    QCOMPARE(post(server, share.id, "a.js", "x").status, 200);
}

void TestShareServer::helpAndUsage()
{
    QProcess help;
    help.start(SHARE_SERVER_PATH, {"--help"});
    QVERIFY(help.waitForFinished(10000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--head-seconds"));
    QProcess wrong;
    wrong.start(SHARE_SERVER_PATH, {"--root"});
    QVERIFY(wrong.waitForFinished(10000));
    QCOMPARE(wrong.exitCode(), 64);
    QVERIFY(wrong.readAllStandardError().startsWith("Usage:"));
}

QTEST_GUILESS_MAIN(TestShareServer)
#include "tst_shareserver.moc"
