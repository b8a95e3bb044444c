// SPDX-License-Identifier: GPL-3.0-or-later
// The sharing client and `cartavo-cli share` against cartavo-share-server on 127.0.0.1: what
// reaches the server, the share pages, the progress bar, and servers that give no id.
#include "../cli/clirun.h"
#include "../project/fixtures.h"
#include "sharefixtures.h"

#include "base/files.h"
#include "project/lifecycle.h"
#include "publish/publish.h"
#include "share/sharefolder.h"
#include "share/shareproject.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using ProjectFixtures::FileSizeLimit;
using ProjectFixtures::largestFile;
using ProjectFixtures::tree;
using ProjectFixtures::writeFile;

// Every test shares the project built once in initTestCase. init gives each test function its own
// server root under mDir.
class TestShareClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void progress_data();
    void progress();
    void uploadIdReply_data();
    void uploadIdReply();
    void uploadUrlReply_data();
    void uploadUrlReply();

    void shareProject();
    void serverGivesNoId_data();
    void serverGivesNoId();
    void failedPostsAreCounted();
    void commandLine();
    void hostileImagePath();
    void addressesWithoutPassword();
    void longRepliesAreCut_data();
    void longRepliesAreCut();
    void failedPublishStopsTheShare();

private:
    // The files the server stored for the one share under root.
    QStringList storedFiles(const QString &root) const
    {
        const QStringList shares = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return shares.size() == 1 ? tree(root + "/" + shares.first() + "/files")
                                  : QStringList{"shares: " + shares.join(',')};
    }

    QTemporaryDir mDir;
    std::unique_ptr<ProjectFolders> mFolders;
    std::unique_ptr<TcvProject> mProject;
    QString mProjectFile;
    // Server root for the current test function, set by init.
    QString mRoot;
};

void TestShareClient::initTestCase()
{
    QVERIFY(mDir.isValid());
    mFolders = std::make_unique<ProjectFolders>(PROGRAMDIR, mDir.filePath("work"));
    QVERIFY(mFolders->createWorkingFolders());
    // The 201 reappears in the published names ctv5map_201.js and ctv5mapdata_201.js.
    ProjectOutcome made = NewProjectFromTemplate(*mFolders, 201, 0, true);
    QVERIFY(made);
    mProject = std::move(made.project);
    // A map without markers, with a captured share picture and a media file nobody uses.
    TcvShareSetting &share = mProject->UserMap->sharesetting;
    // Title and description hold markup characters so the page checks further down can see how
    // they are escaped.
    share.title = "Tom & Jerry <2>";
    share.desc = "Say \"cheese\"";
    share.imagepath = "mapmedia/cartavohtml5-social.png";
    share.width = 602;
    share.height = 502;
    // Gives the saved map an editing view. shareProject later checks that this is dropped from the
    // shared user map but kept in the page folder.
    mProject->UserMap->map.zoom_setting.editing.captured = true;
    writeFile(mFolders->pageFolder() + share.imagepath, "png");
    // A media file no map item uses; the stored list in shareProject must not contain it.
    writeFile(mFolders->pageFolder() + "mapmedia/unused.png", "x");
    const ProjectOutcome saved = SaveProject(*mProject, *mFolders, mDir.filePath("map.cv5"));
    QVERIFY(saved);
    // The CLI tests share the saved project file by this name.
    mProjectFile = saved.fileName;
    // The user map file also goes into the page folder; shareProject reads it back there to check
    // the editor's view.
    QVERIFY(
        mProject->SaveUserMap(UserMapFileName(mFolders->pageFolder(), mProject->UserMapId, false)));
}

void TestShareClient::init()
{
    // A root named after the test function, emptied first, keeps a rerun from seeing files from an
    // earlier run.
    mRoot = mDir.filePath("root-%1").arg(QTest::currentTestFunction());
    QDir(mRoot).removeRecursively();
}

// From these rows: each file adds 10 up to five files (50), then 5 per file (6 gives 55, 12 gives
// 85), capped at 95 from fourteen files on.
void TestShareClient::progress_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("position");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 10;
    QTest::newRow("three") << 3 << 30;
    QTest::newRow("five, past 49") << 5 << 50;
    QTest::newRow("six, by five") << 6 << 55;
    QTest::newRow("twelve") << 12 << 85;
    QTest::newRow("fourteen reaches 95") << 14 << 95;
    QTest::newRow("twenty stays") << 20 << 95;
    QTest::newRow("many") << 300 << 95;
}

void TestShareClient::progress()
{
    QFETCH(int, files);
    QFETCH(int, position);
    QCOMPARE(shareProgressAfter(files), position);
}

// In every rejected row both fields are cleared together. In "no hash" the valid id 42 still comes
// back as 0, so a ticket is either whole or empty.
void TestShareClient::uploadIdReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("hash");
    QTest::newRow("good") << QByteArray(R"({"UploadId":42,"UrlHash":"a1B2-_"})") << qint64(42)
                          << "a1B2-_";
    QTest::newRow("id 0") << QByteArray(R"({"UploadId":0,"UrlHash":"abc"})") << qint64(0) << "";
    QTest::newRow("negative") << QByteArray(R"({"UploadId":-3,"UrlHash":"abc"})") << qint64(0)
                              << "";
    QTest::newRow("fraction") << QByteArray(R"({"UploadId":1.5,"UrlHash":"abc"})") << qint64(0)
                              << "";
    QTest::newRow("text id") << QByteArray(R"({"UploadId":"42","UrlHash":"abc"})") << qint64(0)
                             << "";
    QTest::newRow("no hash") << QByteArray(R"({"UploadId":42})") << qint64(0) << "";
    // The hash becomes part of addresses written into pages and embed code.
    QTest::newRow("hash with markup")
        << QByteArray(R"({"UploadId":42,"UrlHash":"a\"><script>"})") << qint64(0) << "";
    QTest::newRow("hash with path")
        << QByteArray(R"({"UploadId":42,"UrlHash":"../x"})") << qint64(0) << "";
    QTest::newRow("not json") << QByteArray("<html>502 Bad Gateway</html>") << qint64(0) << "";
}

void TestShareClient::uploadIdReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, id);
    QFETCH(QString, hash);
    UploadTicket ticket;
    readUploadIdReply(reply, ticket);
    QCOMPARE(ticket.id, id);
    QCOMPARE(ticket.hash, hash);
}

// A relative address resolves against the base. Any row that moves from https to http or leaves
// http(s) gives an empty URL, and so do empty and missing values.
void TestShareClient::uploadUrlReply_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("url");
    const QString http = "http://share.example.org/";
    const QString https = "https://share.example.org/";
    QTest::newRow("absolute") << http << QByteArray(R"({"UploadUrl":"http://up.example.org/u"})")
                              << "http://up.example.org/u";
    QTest::newRow("relative") << https << QByteArray(R"({"UploadUrl":"_api/upload/"})")
                              << "https://share.example.org/_api/upload/";
    QTest::newRow("https to http")
        << https << QByteArray(R"({"UploadUrl":"http://up.example.org/u"})") << "";
    QTest::newRow("not the web") << http << QByteArray(R"({"UploadUrl":"file:///etc/passwd"})")
                                 << "";
    QTest::newRow("empty") << http << QByteArray(R"({"UploadUrl":""})") << "";
    QTest::newRow("missing") << http << QByteArray("{}") << "";
}

void TestShareClient::uploadUrlReply()
{
    QFETCH(QString, base);
    QFETCH(QByteArray, reply);
    QFETCH(QString, url);
    UploadTicket ticket;
    readUploadUrlReply(reply, base, ticket);
    QCOMPARE(ticket.uploadUrl.toString(), url);
}

void TestShareClient::shareProject()
{
    ShareServer server(mRoot);
    QVERIFY(server.isRunning());
    // base() ends with "/". Chopping it off shows that shareBaseAddress adds it back, which the
    // next line checks.
    ShareClient client(shareBaseAddress(server.base().chopped(1))); // a "/" is added
    QCOMPARE(client.baseAddress(), server.base());
    QList<int> positions;
    const ShareOutcome shared =
        ::shareProject(*mProject, mFolders->pageFolder(), mFolders->sharingFolder(),
                       mFolders->systemFolder(), client, [&](int p) { positions.append(p); });
    QVERIFY2(shared, qPrintable(shared.message()));
    QCOMPARE(shared.upload.failed, 0);

    // A publish of the map: no preview layouts, no icons without markers, only the media in use.
    const QString id = QString::number(mProject->UserMapId);
    const QStringList expected = {"ctv5.html",          "ctv5_responsive.html",
                                  "ctv5core.js",        "ctv5map_201.js",
                                  "ctv5mapdata_201.js", "ctv5usermap_" + id + ".js",
                                  "mapmedia/",          "mapmedia/cartavohtml5-social.png"};
    QCOMPARE(storedFiles(mRoot), expected);
    // Seven files: the eight expected entries minus the "mapmedia/" folder. The seven positions
    // are one per file and match the progress table: 10 to 50, then 55 and 60.
    QCOMPARE(shared.upload.total, 7);
    QCOMPARE(positions, (QList<int>{10, 20, 30, 40, 50, 55, 60}));
    // Nothing of the share stays in the working folder.
    QVERIFY(IsFolderEmpty(mFolders->sharingFolder()));

    QNetworkAccessManager network;
    const HttpAnswer page = httpGet(network, shared.fixedSizeLink());
    QCOMPARE(page.status, 200);
    // "&" becomes "&amp;" and "<" and ">" become "&lt;" and "&gt;"; the quotes in the description
    // become "&quot;".
    QVERIFY(page.body.contains("<title>Tom &amp; Jerry &lt;2&gt;</title>"));
    QVERIFY(page.body.contains("content=\"Say &quot;cheese&quot;\""));
    QVERIFY(page.body.contains("property=\"og:url\" content=\"" + shared.fixedSizeLink().toUtf8()));
    // The picture address is absolute: the view address followed by the project's image path.
    QVERIFY(page.body.contains("property=\"og:image\" content=\"" + shared.viewAddress.toUtf8() +
                               "mapmedia/cartavohtml5-social.png\""));
    QVERIFY(page.body.contains("content=\"602\""));
    const HttpAnswer responsive = httpGet(network, shared.responsiveLink());
    QVERIFY(responsive.body.contains("og:url\" content=\"" + shared.responsiveLink().toUtf8()));
    QVERIFY(responsive.body.contains("data-ctv5-responsive=\"true\""));
    // The shared user map opens in its own start view; the page folder keeps the editor's.
    const HttpAnswer userMap = httpGet(network, shared.viewAddress + "ctv5usermap_" + id + ".js");
    QVERIFY(!userMap.body.isEmpty());
    QVERIFY(!userMap.body.contains("\"editing\""));
    QVERIFY(readAll(UserMapFileName(mFolders->pageFolder(), mProject->UserMapId, false))
                .contains("\"editing\""));
}

// Two ways to get no id, a server that answers 429 and a port where nobody listens; both must end
// at the same stage.
void TestShareClient::serverGivesNoId_data()
{
    QTest::addColumn<bool>("refusing");
    QTest::newRow("no ids left") << true;
    QTest::newRow("nobody listening") << false;
}

void TestShareClient::serverGivesNoId()
{
    QFETCH(bool, refusing);
    // The one id this address may have is taken: the next request is refused with 429.
    ShareServer server(mRoot, {"--shares-per-hour", "1"});
    QNetworkAccessManager network;
    // Uses up the single id this server allows per hour. The request also creates the one share
    // folder that storedFiles lists further down.
    QCOMPARE(httpGet(network, server.base() + "_api/getUploadId/").status, 200);
    QString base = server.base();
    if (!refusing) {
        // Listening and then closing yields a port that was just free, so the client's connection
        // is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
    }
    ShareClient client(base);
    QList<int> positions;
    const ShareOutcome outcome =
        ::shareProject(*mProject, mFolders->pageFolder(), mFolders->sharingFolder(),
                       mFolders->systemFolder(), client, [&](int p) { positions.append(p); });
    QCOMPARE(outcome.stage, ShareOutcome::ServerRefused);
    QVERIFY(outcome.message().startsWith(
        "We encountered some issues in connecting to our server, \n this may due to"));
    // No progress is reported before an id is obtained.
    QVERIFY(positions.isEmpty());
    // The empty list means the one share folder made by the earlier request got no files.
    QCOMPARE(storedFiles(mRoot), QStringList{});
    QVERIFY(IsFolderEmpty(mFolders->sharingFolder()));
}

void TestShareClient::failedPostsAreCounted()
{
    // With at most three files per share, three of the seven uploads are stored and four are
    // refused with 413. The share as a whole still succeeds.
    ShareServer server(mRoot, {"--max-files", "3"});
    ShareClient client(server.base());
    const ShareOutcome shared =
        ::shareProject(*mProject, mFolders->pageFolder(), mFolders->sharingFolder(),
                       mFolders->systemFolder(), client);
    QVERIFY(shared);
    QCOMPARE(shared.upload.total, 7);
    QCOMPARE(shared.upload.failed, 4);
    QVERIFY(shared.upload.firstError.contains("413"));
    QCOMPARE(failedUploadsText(shared.upload.failed, shared.upload.total),
             "4 of 7 files could not be uploaded");
    // No failures give an empty text, which a caller can test for.
    QCOMPARE(failedUploadsText(0, 7), QString());
}

void TestShareClient::commandLine()
{
    ShareServer server(mRoot);
    const Run run = cli({"share", mProjectFile, "--server", server.base(), "--title",
                         "Maps <&> more", "--responsive"});
    QVERIFY2(run.code == 0, run.err.constData());
    // The output lines are the fixed-size link, the responsive link, then the embed code over the
    // remaining lines.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QVERIFY(lines.size() >= 3);
    // For ".../view/<id>/<hash>/ctv5.html" this leaves ".../view/<id>/<hash>/", the base of every
    // shared file.
    const QByteArray view = lines[0].chopped(int(strlen("ctv5.html")));
    QVERIFY(view.startsWith(server.base().toUtf8() + "view/"));
    QCOMPARE(lines[0], view + "ctv5.html");
    QCOMPARE(lines[1], view + "ctv5_responsive.html");
    const QByteArray embed = lines.mid(2).join('\n');
    QVERIFY(embed.contains("<script src=\"" + view + "ctv5core.js\"></script>"));
    QVERIFY(embed.contains("data-ctv5-responsive=\"true\""));
    QNetworkAccessManager network;
    // The --title option replaces the saved title and is escaped in the page.
    QVERIFY(httpGet(network, QString::fromUtf8(lines[0])).body.contains("Maps &lt;&amp;&gt; more"));

    // A server that answers without an id: the message, exit 6, nothing on standard output.
    ShareServer refusing(mDir.filePath("refusing"), {"--shares-per-hour", "1"});
    QCOMPARE(httpGet(network, refusing.base() + "_api/getUploadId/").status, 200);
    const Run refused = cli({"share", mProjectFile, "--server", refusing.base()});
    QCOMPARE(refused.code, 6);
    QVERIFY(refused.out.isEmpty());
    QVERIFY(refused.err.contains("We encountered some issues in connecting to our server"));
    // Exit 64 for a server address that is not http(s) and for a missing --server.
    QCOMPARE(cli({"share", mProjectFile, "--server", "ftp://example.org/"}).code, 64);
    QCOMPARE(cli({"share", mProjectFile}).code, 64);
}

// A picture path that would end the attribute it stands in and add a script of its own.
void TestShareClient::hostileImagePath()
{
    ShareServer server(mRoot);
    ShareClient client(server.base());
    // A copy of the user map, so the changed image path does not reach mProject and the tests
    // after this one.
    TcvProject project;
    project.UserMapId = mProject->UserMapId;
    *project.UserMap = *mProject->UserMap;
    project.UserMap->sharesetting.imagepath =
        QStringLiteral("mapmedia/x.png\"><script>alert(document.domain)</script><meta a=\"");
    const ShareOutcome shared =
        ::shareProject(project, mFolders->pageFolder(), mFolders->sharingFolder(),
                       mFolders->systemFolder(), client);
    QVERIFY2(shared, qPrintable(shared.message()));
    QNetworkAccessManager network;
    for (const QString &link : {shared.fixedSizeLink(), shared.responsiveLink()}) {
        const HttpAnswer page = httpGet(network, link);
        QCOMPARE(page.status, 200);
        QVERIFY(!page.body.contains("<script>alert"));
        QVERIFY(!page.body.contains("<meta a="));
        // The path is kept, but only in its escaped form.
        QVERIFY(page.body.contains("x.png&quot;&gt;&lt;script&gt;alert(document.domain)"));
    }
}

// A server address with "user:password@" works, and neither shows up in any address printed
// or written: links, embed code and the shared pages.
void TestShareClient::addressesWithoutPassword()
{
    ShareServer server(mRoot);
    QUrl withLogin(server.base());
    withLogin.setUserName(QStringLiteral("sharer"));
    withLogin.setPassword(QStringLiteral("s3cret-pass"));
    const Run run = cli({"share", mProjectFile, "--server", withLogin.toString()});
    QVERIFY2(run.code == 0, run.err.constData());
    QVERIFY(!run.out.contains("s3cret-pass"));
    QVERIFY(!run.out.contains("sharer"));
    // The printed links start with the address without the user name and password.
    QVERIFY(run.out.startsWith(server.base().toUtf8() + "view/"));
    QNetworkAccessManager network;
    const QList<QByteArray> lines = run.out.split('\n');
    for (const QByteArray &link : lines.mid(0, 2)) {
        const HttpAnswer page = httpGet(network, QString::fromUtf8(link));
        QCOMPARE(page.status, 200);
        QVERIFY(!page.body.contains("s3cret-pass"));
        QVERIFY(!page.body.contains("sharer@"));
    }
    // Only the user information is removed; the port and the path stay.
    QCOMPARE(withoutUserInfo("https://a:b@example.org:8443/x/"),
             QStringLiteral("https://example.org:8443/x/"));
    QCOMPARE(withoutUserInfo("https://example.org/"), QStringLiteral("https://example.org/"));
}

void TestShareClient::longRepliesAreCut_data()
{
    QTest::addColumn<bool>("statesLength");
    QTest::newRow("length stated") << true;
    QTest::newRow("streamed without length") << false;
}

// A server whose reply never ends: the client stops reading after a few KB, instead of
// keeping gigabytes in memory.
void TestShareClient::longRepliesAreCut()
{
    QFETCH(bool, statesLength);
    // 1536 << 20 is 1,610,612,736 bytes, far more than the test ever sends.
    constexpr qint64 kReply = qint64(1536) << 20; // 1.5 GB, never all sent
    QTcpServer endless;
    QVERIFY(endless.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    connect(&endless, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = endless.nextPendingConnection();
        const QByteArray chunk(64 * 1024, ' ');
        // Writes one 64 KB chunk only while connected, under the total, and with fewer than four
        // chunks (256 KB) queued. Called on bytesWritten, it keeps sending paced by how fast the
        // client reads.
        const auto more = [socket, chunk, &sent] {
            if (socket->state() == QAbstractSocket::ConnectedState && sent < kReply &&
                socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                sent += chunk.size();
            }
        };
        // Answers the first request bytes with a head, either stating the huge length or closing
        // the connection to end the body. The body opens a JSON string "x" that never closes, so
        // the reply never parses.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, more, statesLength] {
            socket->readAll();
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            head += statesLength ? "Content-Length: " + QByteArray::number(kReply) + "\r\n"
                                 : QByteArray("Connection: close\r\n");
            socket->write(head + "\r\n{\"UploadId\":5,\"UrlHash\":\"abc\",\"x\":\"");
            more();
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        // Sockets delete themselves once the client hangs up.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    ShareClient client(QStringLiteral("http://127.0.0.1:%1/").arg(endless.serverPort()), 20000);
    const UploadTicket ticket = client.requestTicket();
    QVERIFY(!ticket.isValid());
    // 16 << 20 is 16,777,216 bytes. Because sending pauses at 256 KB queued, sent follows what the
    // client read, so this bounds the bytes it took in.
    QVERIFY2(sent < (16 << 20), qPrintable(QString::number(sent)));
}

// A publish into the sharing folder that cannot write a file whole stops the share before the
// server is asked: nothing is uploaded.
void TestShareClient::failedPublishStopsTheShare()
{
    ShareServer server(mRoot);
    ShareClient client(server.base());
    TcvProject project;
    project.UserMapId = mProject->UserMapId;
    *project.UserMap = *mProject->UserMap;
    // huge.png is 512 KB larger than the largest file in the page folder. The limit of largest
    // plus 64 KB lets every other file be written but not this one.
    const qint64 largest = largestFile(mFolders->pageFolder());
    writeFile(mFolders->pageFolder() + "mapmedia/huge.png", QByteArray(largest + (512 << 10), 'p'));
    project.UserMap->sharesetting.imagepath = QStringLiteral("mapmedia/huge.png");

    ShareOutcome shared;
    {
        // The limit is scoped to this block so it is lifted before the file is removed and before
        // the later checks.
        const FileSizeLimit limited(largest + (64 << 10));
        QVERIFY(limited.isSet());
        shared = ::shareProject(project, mFolders->pageFolder(), mFolders->sharingFolder(),
                                mFolders->systemFolder(), client);
    }
    QFile::remove(mFolders->pageFolder() + "mapmedia/huge.png");

    QCOMPARE(shared.stage, ShareOutcome::CopyFailed);
    QCOMPARE(shared.message(), QStringLiteral("Unable to publish map!"));
    // "shares: " with no names means not even a share folder was made, so no id was requested.
    QCOMPARE(storedFiles(mRoot), QStringList{"shares: "});
}

// Runs the tests without a GUI application but with an event loop, which the network waits need.
QTEST_GUILESS_MAIN(TestShareClient)
#include "tst_shareclient.moc"
