// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli killed while it saves over a project: whenever the process dies, the project's
// name holds the old project or the new one, whole, and the working folders that killed runs
// leave behind are removed by the next run.
#include "../project/fixtures.h"
#include "clirun.h"

#include "base/files.h"
#include "project/lifecycle.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestCliKilledSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedImportsKeepTheProject();

private:
    // Starts cartavo-cli with its own temporary folder.
    void start(QProcess &process, const QStringList &args);
    // The project at path opens and still carries the large share picture, whole.
    void verifyWhole(const QString &path, int round);

    QTemporaryDir mDir;
    QString mTemp;
    QByteArray mPicture;
};

void TestCliKilledSave::initTestCase()
{
    QVERIFY(mDir.isValid());
    mTemp = mDir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(mTemp));
    // Pictures do not pack: the project file is large and its copy takes a while.
    mPicture.resize(12 << 20);
    QRandomGenerator random(22);
    random.fillRange(reinterpret_cast<quint32 *>(mPicture.data()), mPicture.size() / 4);
}

void TestCliKilledSave::start(QProcess &process, const QStringList &args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), mTemp);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CLI_PATH), args);
    QVERIFY(process.waitForStarted());
}

void TestCliKilledSave::verifyWhole(const QString &path, int round)
{
    const QString working = mDir.filePath(QStringLiteral("check"));
    const ProjectFolders folders(QStringLiteral(PROGRAMDIR), working);
    QVERIFY(folders.createWorkingFolders());
    const ProjectOutcome opened = OpenProject(folders, path, true);
    QVERIFY2(opened, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(opened.message)));
    QCOMPARE(GetFileSize64(folders.pageFolder() + QStringLiteral("mapmedia/big.png")),
             qint64(mPicture.size()));
}

void TestCliKilledSave::killedImportsKeepTheProject()
{
    const QString project = mDir.filePath(QStringLiteral("world.cv5"));
    {
        QProcess made;
        start(made, {"project", "new", "101", "1", project});
        QVERIFY(made.waitForFinished(120000));
        QCOMPARE(made.exitCode(), 0);
    }
    {
        // The share picture is saved with the project whatever the infoboxes show.
        const ProjectFolders folders(QStringLiteral(PROGRAMDIR), mDir.filePath("setup"));
        QVERIFY(folders.createWorkingFolders());
        ProjectOutcome opened = OpenProject(folders, project, true);
        QVERIFY(opened);
        ProjectFixtures::writeFile(folders.pageFolder() + QStringLiteral("mapmedia/big.png"),
                                   mPicture);
        opened.project->UserMap->sharesetting.imagepath = QStringLiteral("mapmedia/big.png");
        QVERIFY(SaveProject(*opened.project, folders, project));
    }
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("iso3\tlink\r\nFRA\thttps://example.org/fr\r\n"))
        utf16 += QByteArray(1, char(c.unicode())) + '\0';
    const QString data = mDir.filePath(QStringLiteral("codes.txt"));
    ProjectFixtures::writeFile(data, utf16);
    const QStringList import = {"import", "regions",    project, data,    "--key",
                                "iso3",   "--key-type", "iso3",  "--set", "link=link"};

    // One whole run tells how long a run takes on this machine.
    QElapsedTimer timer;
    timer.start();
    {
        QProcess whole;
        start(whole, import);
        QVERIFY(whole.waitForFinished(120000));
        QCOMPARE(whole.exitCode(), 0);
    }
    const qint64 duration = qMax<qint64>(timer.elapsed(), 50);
    verifyWhole(project, 0);

    QRandomGenerator random(QRandomGenerator::global()->generate());
    QList<qint64> killed;
    for (int round = 1; round <= 20; ++round) {
        QProcess run;
        start(run, import);
        QThread::msleep(random.bounded(duration + duration / 5));
        killed.append(run.processId());
        run.kill();
        QVERIFY(run.waitForFinished(60000));
        QVERIFY(QFileInfo(project).isFile());
        verifyWhole(project, round);
    }

    // The next run removes the working folders of the killed ones, and its own at the end.
    QProcess last;
    start(last, import);
    QVERIFY(last.waitForFinished(120000));
    QCOMPARE(last.exitCode(), 0);
    QCOMPARE(QDir(mTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestCliKilledSave)
#include "tst_cli_killedsave.moc"
