// SPDX-License-Identifier: GPL-3.0-or-later
// The publishing dialog, the package installer and Publish from the main window, on real
// widgets without a screen; packages download from a local HTTP server.
#include "../project/fixtures.h"
#include "../publish/packagefixtures.h"

#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "publish/publishing.h"
#include "templates/installtemplate.h"

#include "base/files.h"
#include "templates/catalogue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace PackageFixtures;

namespace {

// Saves a picture of the widget under artefacts/publish below PROGRAMDIR, making the folder first
// because QPixmap::save does not create folders.
void saveShot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/publish"));
    widget->grab().save(QStringLiteral(PROGRAMDIR "artefacts/publish/") + name);
}

// Finds a child widget by object name; a missing name is logged before null is returned, so a
// renamed widget shows up in the log.
template<class T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

} // namespace

class TestPublishWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void embedCodeAndOptions();
    void ftpButtonsWaitForAReceiver();
    void installerTexts();
    void installerOptions();
    void installerRefusals_data();
    void installerRefusals();
    void installerAsksBeforeReplacing();
    void installerInstallsFromFileAndServer();
    void publishFromTheMainWindow();

private:
    // The code.txt under PROGRAMDIR that each publishing dialog is given.
    QString codeFile() const { return QStringLiteral(PROGRAMDIR "files/system/code.txt"); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ProjectFolders> mFolders;
    // Texts passed to the windows' message sinks and question providers, cleared by init for each
    // test.
    QStringList mMessages;
};

void TestPublishWindows::init()
{
    // Each test gets its own temporary tree with program and work folders below it.
    mDir = std::make_unique<QTemporaryDir>();
    mFolders = std::make_unique<ProjectFolders>(mDir->filePath(QStringLiteral("program")),
                                                mDir->filePath(QStringLiteral("work")));
    QVERIFY(mFolders->createWorkingFolders());
    // Installs template 101's user map, so installer tests start with 101 present and can check
    // that the template folder holds only it afterwards.
    ProjectFixtures::writeFile(
        mFolders->templateFolder() + QStringLiteral("101/ctv5usermap_101.js"), userMap(101));
    mMessages.clear();
}

void TestPublishWindows::cleanup()
{
    mDir.reset();
}

void TestPublishWindows::embedCodeAndOptions()
{
    // Dialog for user map 4711 from template 101; the default upload list names files built from
    // both ids.
    TfrmPublishing dialog(mDir->filePath(QStringLiteral("site")), 4711, 101, codeFile());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Publishing"));
    QCOMPARE(child<QLabel>(&dialog, "lbHeader")->text(),
             QStringLiteral("Interactive map has been published"));
    const QString files = child<QLabel>(&dialog, "lbUploadFiles")->text();
    for (const char *line :
         {"- ctv5usermap_4711.js", "- ctv5map_101.js", "- ctv5mapdata_101.js",
          "- ctv5_responsive.html (For Responsive Map)", "- other resource files (e.g. image)"})
        QVERIFY2(files.contains(QLatin1String(line)), line);
    // Given what a publish wrote, the list names only that.
    TfrmPublishing written(mDir->filePath(QStringLiteral("site")), 4711, 101, codeFile(), nullptr,
                           {"- ctv5.html", "- mapicons (folder)"});
    QCOMPARE(child<QLabel>(&written, "lbUploadFiles")->text(),
             QStringLiteral("- ctv5.html\n- mapicons (folder)"));
    // The folder label shows the site folder with native separators and a trailing separator.
    QVERIFY(child<QLabel>(&dialog, "lbPublishedFolder")
                ->text()
                .contains(QDir::toNativeSeparators(mDir->filePath(QStringLiteral("site/")))));

    auto *fullPath = child<QCheckBox>(&dialog, "cbFullPath");
    auto *address = child<QLineEdit>(&dialog, "edFullPath");
    auto *responsive = child<QCheckBox>(&dialog, "cbResponsive");
    auto *memo = child<QPlainTextEdit>(&dialog, "mmEmbedCode");
    // At the start the code box is read-only, the address field is disabled, the script source is
    // relative, responsive is "false" and the cursor sits at the start.
    QVERIFY(memo->isReadOnly());
    QVERIFY(!address->isEnabled());
    QVERIFY(dialog.embedCode().contains(QStringLiteral("<script src=\"ctv5usermap_4711.js\">")));
    QVERIFY(dialog.embedCode().contains(QStringLiteral("\"false\"")));
    QCOMPARE(memo->textCursor().position(), 0);

    // Typing while the box is clear changes nothing; ticked, the address ends with "/".
    address->setText(QStringLiteral("http://maps.example.org/world"));
    QVERIFY(!dialog.embedCode().contains(QStringLiteral("example.org")));
    // Clicks 8 pixels in, halfway down, where the check indicator is, because a check box ignores
    // clicks outside its indicator and text.
    QTest::mouseClick(fullPath, Qt::LeftButton, {}, QPoint(8, fullPath->height() / 2));
    QVERIFY(address->isEnabled());
    QVERIFY(dialog.embedCode().contains(
        QStringLiteral("src=\"http://maps.example.org/world/ctv5usermap_4711.js\"")));
    // Blanks around the address are trimmed and a trailing "/" is not doubled before the script
    // names.
    address->setText(QStringLiteral(" https://x.org/m/ "));
    QVERIFY(dialog.embedCode().contains(QStringLiteral("src=\"https://x.org/m/ctv5core.js\"")));
    // Ticking responsive turns the quoted flag in the embed code to "true".
    QTest::mouseClick(responsive, Qt::LeftButton, {}, QPoint(8, responsive->height() / 2));
    QVERIFY(dialog.embedCode().contains(QStringLiteral("\"true\"")));
    saveShot(&dialog, QStringLiteral("publishing.png"));

    // Clearing the clipboard first shows that the copy button put the embed code there.
    QApplication::clipboard()->clear();
    QTest::mouseClick(child<QPushButton>(&dialog, "btnCopyToClipboard"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), dialog.embedCode());

    // Unticking disables the address again and the script sources go back to relative names.
    QTest::mouseClick(fullPath, Qt::LeftButton, {}, QPoint(8, fullPath->height() / 2));
    QVERIFY(!address->isEnabled());
    QVERIFY(dialog.embedCode().contains(QStringLiteral("src=\"ctv5core.js\"")));

    QList<QUrl> opened;
    // The opener records the address instead of opening it; the responsive button asks for the
    // local ctv5_responsive.html in the site folder.
    dialog.setOpener([&opened](const QUrl &url) { opened.append(url); });
    QTest::mouseClick(child<QPushButton>(&dialog, "btnResponsive"), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(
                         mDir->filePath(QStringLiteral("site/ctv5_responsive.html")))});
}

void TestPublishWindows::ftpButtonsWaitForAReceiver()
{
    TfrmPublishing dialog(mDir->filePath(QStringLiteral("site")), 1, 101, codeFile());
    auto *upload = child<QPushButton>(&dialog, "btnUpload");
    auto *settings = child<QPushButton>(&dialog, "btnFtpSetting");
    // With nothing connected to uploadRequested both buttons are disabled; connecting a receiver
    // enables upload, while the settings button stays disabled.
    QVERIFY(!upload->isEnabled() && !settings->isEnabled());
    QString uploaded;
    connect(&dialog, &TfrmPublishing::uploadRequested, this,
            [&uploaded](const QString &folder) { uploaded = folder; });
    QVERIFY(upload->isEnabled() && !settings->isEnabled());
    dialog.show();
    QTest::mouseClick(upload, Qt::LeftButton);
    // The upload signal carries the site folder with a trailing "/".
    QCOMPARE(uploaded, mDir->filePath(QStringLiteral("site/")));
}

void TestPublishWindows::installerTexts()
{
    // An empty installed list, so no template counts as recorded.
    TcvInstalledList installed;
    TfrmInstallTemplate window(*mFolders, installed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Install Map Template"));
    QCOMPARE(child<QLabel>(&window, "lbHeading")->text(),
             QStringLiteral("1. Select the following method to install map template(s)"));
    QCOMPARE(child<QRadioButton>(&window, "rbFromServer")->text(),
             QStringLiteral("Install map template(s) from server"));
    QCOMPARE(child<QRadioButton>(&window, "rbFromFile")->text(),
             QStringLiteral("Install map template(s) from file"));
    QCOMPARE(child<QLabel>(&window, "lbLink")->text(),
             QStringLiteral("Paste the download link here:"));
    QCOMPARE(child<QLabel>(&window, "lbFile")->text(),
             QStringLiteral("Select the map template package file (.cvt) "));
    // The download progress bar stays hidden until a download starts.
    QVERIFY(!child<QWidget>(&window, "pbDownload")->isVisible());
    saveShot(&window, QStringLiteral("installtemplate.png"));
}

void TestPublishWindows::installerOptions()
{
    TcvInstalledList installed;
    TfrmInstallTemplate window(*mFolders, installed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *link = child<QLineEdit>(&window, "edLink");
    auto *file = child<QLineEdit>(&window, "edFile");
    auto *browse = child<QPushButton>(&window, "btnBrowse");
    // The server option is chosen at first, so only the link field is usable.
    QVERIFY(link->isEnabled() && !file->isEnabled() && !browse->isEnabled());
    // A click into the disabled field picks its option.
    QTest::mouseClick(file, Qt::LeftButton);
    QVERIFY(!link->isEnabled() && file->isEnabled() && browse->isEnabled());
    QVERIFY(child<QRadioButton>(&window, "rbFromFile")->isChecked());
    // Clicking the link field switches back the same way.
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(link->isEnabled() && !file->isEnabled());
}

void TestPublishWindows::installerRefusals_data()
{
    QTest::addColumn<bool>("fromServer");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("package"); // written to the field's file when not empty
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    // Missing input is reported in the status line, a broken package through the message sink, and
    // a server at port 9 that cannot be reached in the status line.
    QTest::newRow("no link") << true << "   " << QByteArray() << "Please enter the download link"
                             << "";
    QTest::newRow("no file") << false << "" << QByteArray()
                             << "Please select the map template package file (.cvt)"
                             << "";
    QTest::newRow("missing file") << false << "none.cvt" << QByteArray()
                                  << "Please select the map template package file (.cvt)"
                                  << "";
    QTest::newRow("not an archive") << false << "text.cvt" << QByteArray("text") << ""
                                    << "This is not a valid project file or corrupted!";
    QTest::newRow("unreachable server") << true << "http://127.0.0.1:9/maps.cvt" << QByteArray()
                                        << "The package cannot be downloaded"
                                        << "";
}

void TestPublishWindows::installerRefusals()
{
    QFETCH(bool, fromServer);
    QFETCH(QString, field);
    QFETCH(QByteArray, package);
    QFETCH(QString, status);
    QFETCH(QString, message);
    TcvInstalledList installed;
    TfrmInstallTemplate window(*mFolders, installed);
    window.setMessageSink([this](const QString &text) { mMessages.append(text); });
    window.show();
    // Blank fields and server addresses are used as given; file names are placed in the temporary
    // folder.
    const QString path = field.trimmed().isEmpty() || fromServer ? field : mDir->filePath(field);
    // Bytes are written only for non-empty packages, so "missing file" names a file that never
    // exists.
    if (!package.isEmpty())
        ProjectFixtures::writeFile(path, package);
    child<QRadioButton>(&window, fromServer ? "rbFromServer" : "rbFromFile")->setChecked(true);
    child<QLineEdit>(&window, fromServer ? "edLink" : "edFile")->setText(path);
    QTest::mouseClick(child<QPushButton>(&window, "btnInstall"), Qt::LeftButton);
    // The wait ends when the window is enabled again, up to 20 seconds, which covers the failed
    // download attempt.
    QTRY_VERIFY_WITH_TIMEOUT(window.isEnabled(), 20000);
    // An empty status column means the status line must stay empty.
    QVERIFY2(status.isEmpty() ? window.statusText().isEmpty()
                              : window.statusText().startsWith(status),
             qPrintable(window.statusText()));
    QCOMPARE(mMessages, message.isEmpty() ? QStringList() : QStringList{message});
    // Every refusal leaves the installed list empty and the template folder exactly as init wrote
    // it.
    QCOMPARE(installed.Count(), 0);
    QCOMPARE(ProjectFixtures::tree(mFolders->templateFolder()),
             QStringList({"101/", "101/ctv5usermap_101.js"}));
}

// A package holding a template that is already installed replaces it only when the user says
// so; otherwise nothing of it is installed.
void TestPublishWindows::installerAsksBeforeReplacing()
{
    // The installed 101 user map, read first so it can be compared after the refused install.
    const QString shipped = mFolders->templateFolder() + QStringLiteral("101/ctv5usermap_101.js");
    const QByteArray before = ProjectFixtures::readAll(shipped);
    QList<ProjectFixtures::ArchiveEntry> hijack = templateEntries(101) + templateEntries(301);
    // Entry 1 gets different user map text for id 101, so a replacement would show in the
    // installed file.
    hijack[1].data = "ctv5.initUserMap({\"id\":101,\"title\":\"HIJACKED\",\"map\":{\"id\":101}});";
    const QString package = mDir->filePath(QStringLiteral("hijack.cvt"));
    QVERIFY(ProjectFixtures::writeArchive(package, hijack));
    TcvInstalledList installed;
    TfrmInstallTemplate window(*mFolders, installed);
    window.setMessageSink([this](const QString &text) { mMessages.append(text); });
    QStringList questions;
    // The question is answered no; the whole package is then refused, including template 301,
    // which was not installed before.
    window.setReplaceQuestion([&questions](const QString &text) {
        questions.append(text);
        return false;
    });
    window.show();
    child<QRadioButton>(&window, "rbFromFile")->setChecked(true);
    child<QLineEdit>(&window, "edFile")->setText(package);
    QTest::mouseClick(child<QPushButton>(&window, "btnInstall"), Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.first().startsWith("The package holds map template(s) 101, which"));
    QCOMPARE(mMessages,
             QStringList{"Nothing was installed: the package would replace the installed map "
                         "template(s) 101."});
    // The installed 101 file is unchanged and no folder for 301 was made.
    QCOMPARE(ProjectFixtures::readAll(shipped), before);
    QVERIFY(!QFileInfo::exists(mFolders->templateFolder() + QStringLiteral("301")));
    QCOMPARE(installed.Count(), 0);
}

void TestPublishWindows::installerInstallsFromFileAndServer()
{
    const QString package = mDir->filePath(QStringLiteral("maps.cvt"));
    QVERIFY(ProjectFixtures::writeArchive(package, templateEntries(301) + templateEntries(302)));
    // python3 serves the package from a local port and prints the port number as its first line,
    // read below.
    QProcess server;
    server.start(QStringLiteral("python3"),
                 {QStringLiteral(SRCDIR "../publish/package_server.py"), package});
    QVERIFY(server.waitForStarted() && server.waitForReadyRead(10000));
    const int port = server.readLine().trimmed().toInt();

    TcvInstalledList installed;
    TfrmInstallTemplate window(*mFolders, installed);
    window.setMessageSink([this](const QString &text) { mMessages.append(text); });
    QStringList questions;
    // Questions are recorded and answered yes.
    window.setReplaceQuestion([&questions](const QString &text) {
        questions.append(text);
        return true;
    });
    window.show();
    child<QRadioButton>(&window, "rbFromFile")->setChecked(true);
    child<QLineEdit>(&window, "edFile")->setText(package);
    // The first install, from the file, asks nothing because neither 301 nor 302 is present, and
    // records both in the installed list.
    QTest::mouseClick(child<QPushButton>(&window, "btnInstall"), Qt::LeftButton);
    QCOMPARE(mMessages, QStringList{"Template package installed successfully"});
    QVERIFY(questions.isEmpty());
    QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"301,302\"};"));

    child<QRadioButton>(&window, "rbFromServer")->setChecked(true);
    child<QLineEdit>(&window, "edLink")
        ->setText(QStringLiteral("http://127.0.0.1:%1/moved").arg(port));
    QTest::mouseClick(child<QPushButton>(&window, "btnInstall"), Qt::LeftButton);
    // Either the progress bar shows the running download or the install already finished.
    QVERIFY(child<QWidget>(&window, "pbDownload")->isVisible() || mMessages.size() == 2);
    QTRY_COMPARE_WITH_TIMEOUT(mMessages.size(), 2, 20000);
    QCOMPARE(mMessages.last(), QStringLiteral("Template package installed successfully"));
    // The second time the same templates are there: replaced once the user said yes.
    QCOMPARE(questions, QStringList{"The package holds map template(s) 301, 302, which are "
                                    "already installed.\nDo you want to replace them?"});
    // Installing the same templates again leaves the installed list with each id once.
    QCOMPARE(installed.fileContent(), QByteArray("{\"installedmap\":\"301,302\"};"));
    QVERIFY(QFileInfo(mFolders->templateFolder() + QStringLiteral("302/thumb.jpg")).isFile());
    // Closes the server's input and waits up to 5 seconds for it to end.
    server.closeWriteChannel();
    server.waitForFinished(5000);
}

void TestPublishWindows::publishFromTheMainWindow()
{
    // Settings go to an ini file inside the temporary folder, and the catalogue is loaded before
    // the window is built.
    EditorContext context(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("editor")));
    context.setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
    context.loadCatalogue();
    RecordingPageHost host;
    // The main window gets the recording host, so no browser page is loaded.
    TfrmMain window(context, &host);
    window.setStartWizardShown(true);
    // Every question is recorded and answered No, so a publish that needs consent stops.
    window.setQuestionAnswerProvider([this](const QString &text) {
        mMessages.append(text);
        return int(QMessageBox::No);
    });
    QString site = mDir->filePath(QStringLiteral("site"));
    // The provider returns the current value of site by reference, so changing site below picks
    // the next publish folder.
    window.setFolderProvider([&site] { return site; });
    QVERIFY(window.NewProjectFromTemplate(201, 0));
    MapDocument *document = window.document();
    // Setting the editing view does not mark the document modified.
    document->setEditingView(2, 10, 20);
    QVERIFY(!document->isModified());

    // Publishing to a new folder asks nothing and writes the user map without its "editing" view,
    // while the project's own user map keeps it.
    window.action(QStringLiteral("acFilePublish"))->trigger();
    QVERIFY(mMessages.isEmpty());
    const QString userMap =
        QFileInfo(UserMapFileName(site + QLatin1Char('/'), document->userMapId(), false))
            .fileName();
    QVERIFY(QFileInfo(site + QLatin1Char('/') + userMap).isFile());
    QVERIFY(!ProjectFixtures::readAll(site + QLatin1Char('/') + userMap).contains("\"editing\""));
    QVERIFY(ProjectFixtures::readAll(document->userMapFilePath()).contains("\"editing\""));
    // No ctv5_left.html is published for this project.
    QVERIFY(!QFileInfo::exists(site + QStringLiteral("/ctv5_left.html")));
    QVERIFY(document->isModified());
    QCOMPARE(context.settings.Preference.PublishPath, site);

    // A folder of other files is not written into unless the user says so; a folder this
    // map was published to before is written again without a question.
    const QString other = mDir->filePath(QStringLiteral("other"));
    ProjectFixtures::writeFile(other + QStringLiteral("/index.html"), "the site's own page");
    site = other;
    window.action(QStringLiteral("acFilePublish"))->trigger();
    // The folder holding another page raises one question; the answer No leaves it unwritten and
    // the saved publish path unchanged.
    QCOMPARE(mMessages.size(), 1);
    QVERIFY2(mMessages[0].contains(QStringLiteral("already holds other files")),
             qPrintable(mMessages[0]));
    QVERIFY(!QFileInfo::exists(other + QStringLiteral("/ctv5.html")));
    QCOMPARE(context.settings.Preference.PublishPath, mDir->filePath(QStringLiteral("site")));
    mMessages.clear();
    site = mDir->filePath(QStringLiteral("site"));
    // The folder published to before is written again without asking.
    window.action(QStringLiteral("acFilePublish"))->trigger();
    QVERIFY(mMessages.isEmpty());
    // A folder that does not exist yet, several levels deep, is created and published to without a
    // question.
    site = mDir->filePath(QStringLiteral("not/yet/there"));
    window.action(QStringLiteral("acFilePublish"))->trigger();
    QVERIFY(mMessages.isEmpty());
    QVERIFY(QFileInfo(site + QStringLiteral("/ctv5.html")).isFile());

    // A folder that cannot be made reports the failure.
    ProjectFixtures::writeFile(mDir->filePath(QStringLiteral("afile")), "x");
    // A path that is an existing file cannot become a folder, so publishing reports the failure.
    site = mDir->filePath(QStringLiteral("afile"));
    window.action(QStringLiteral("acFilePublish"))->trigger();
    QCOMPARE(mMessages, QStringList{"Unable to publish map!"});
    // Clears the modified flag left by the publishes before the window goes out of scope.
    document->markSaved();
}

QTEST_MAIN(TestPublishWindows)
#include "tst_publishwindows.moc"
