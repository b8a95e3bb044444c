// SPDX-License-Identifier: GPL-3.0-or-later
// The FTP settings dialog, the upload window and the address dialog against a real local FTP
// server, and the password's way between the settings file and the keyring.
#include "child.h"
#include "dialoghelpers.h"
#include "ftpserver.h"
#include "modal.h"

#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "editor/publishftp.h"
#include "ftp/ftpcommands.h"
#include "ftp/ftpmodule.h"
#include "ftp/ftpsetting.h"
#include "ftp/publishurl.h"
#include "publish/publishing.h"

#include "settings/inifile.h"
#include "settings/trans.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

QString text(QWidget *window, const char *name)
{
    return child<QLabel>(window, name)->text();
}

QStringList remoteNames(QWidget *window)
{
    QStringList names;
    auto *list = child<QListWidget>(window, "lvRemote");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Answers the next message box and keeps its text.
void answerMessage(QString *seen, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    // onModal is armed before the click that opens the box, because a modal box would otherwise
    // block the click. The lambda writes through the pointer, so the caller's string must outlive
    // the box, and done(answer) makes that button the box's result.
    onModal<QMessageBox>([seen, answer](QMessageBox *box) {
        *seen = box->text();
        box->done(answer);
    });
}

using Stage = TfrmFtpModule::Stage;

} // namespace

// Each private slot is one Qt Test case. Qt runs init before and cleanup after every case, so each
// case gets its own temporary directory and its own EditorContext.
class TestFtpWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsRefusals_data();
    void settingsRefusals();
    void settingsWritten();
    void testConnection_data();
    void testConnection();
    void passwordLeavesOldSettingsFile();
    void keyringKeepsPassword();
    void addressFromInput_data();
    void addressFromInput();

    void emptyFolderStartsAtRoot();
    void upload_data();
    void upload();
    void navigation();
    void failures_data();
    void failures();
    void closeWhileUploading_data();
    void closeWhileUploading();
    void completePageAddresses();
    void publishingButtons();
    void optionsMenu();

    void pictures();

private:
    // Shows the window and waits until it has connected (or failed).
    static void connectWindow(TfrmFtpModule &window);
    static void uploadAndWait(TfrmFtpModule &window);

    // Holds the settings file, the work folder and every published folder of the running case.
    std::unique_ptr<QTemporaryDir> mDir;
    // Gives the dialogs the settings, the session password store and the keyring. It is built on
    // paths inside mDir.
    std::unique_ptr<EditorContext> mContext;
};

void TestFtpWindows::init()
{
    // The directory is made first because every path handed to the context points inside it.
    mDir = std::make_unique<QTemporaryDir>();
    mContext = std::make_unique<EditorContext>(QStringLiteral(PROGRAMDIR),
                                               mDir->filePath(QStringLiteral("work")));
    // The settings file sits in the temporary directory, so loads and saves in these cases only
    // touch that copy.
    mContext->setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
}

void TestFtpWindows::cleanup()
{
    // The context is dropped before the directory, since its files live inside the directory that
    // reset deletes.
    mContext.reset();
    mDir.reset();
}

void TestFtpWindows::connectWindow(TfrmFtpModule &window)
{
    window.show();
    // QTRY polls while spinning the event loop, up to 30 s. Callers then check which stage the
    // window settled in, such as Initial after a good login or Failed.
    QTRY_VERIFY_WITH_TIMEOUT(window.stage() != Stage::Connecting, 30000);
}

void TestFtpWindows::uploadAndWait(TfrmFtpModule &window)
{
    QTest::mouseClick(child<QPushButton>(&window, "btnUpload"), Qt::LeftButton);
    // The wait covers both outcomes, so a failed upload returns here too, and the caller tells
    // them apart by stage.
    QTRY_VERIFY_WITH_TIMEOUT(window.stage() == Stage::Complete || window.stage() == Stage::Failed,
                             60000);
}

void TestFtpWindows::settingsRefusals_data()
{
    // The host and port typed into the dialog, whether Test Connection is clicked instead of OK,
    // and the message number handed to Trans::Message.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("test"); // "Test Connection" instead of OK
    QTest::addColumn<int>("message");
    // Rows that share a message: both scheme prefixes, in any letter case, give 60. A non-numeric
    // port and an empty port give 62, and 0 and 65536 give 61. The Test button with a scheme in
    // the host gives 63.
    QTest::newRow("http address") << "http://example.com"
                                  << "21" << false << 60;
    QTest::newRow("ftp address, any case") << "FTP://example.com"
                                           << "21" << false << 60;
    QTest::newRow("port not a number") << "example.com"
                                       << "2x1" << false << 62;
    QTest::newRow("port empty") << "example.com"
                                << "" << false << 62;
    QTest::newRow("port zero") << "example.com"
                               << "0" << false << 61;
    QTest::newRow("port too high") << "example.com"
                                   << "65536" << false << 61;
    QTest::newRow("test with an address") << "Http://example.com"
                                          << "21" << true << 63;
}

void TestFtpWindows::settingsRefusals()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(bool, test);
    QFETCH(int, message);
    // A fresh section rather than the context's, so the final check can show that a refusal writes
    // nothing into it.
    TcvFtpSection settings;
    TfrmFtpSetting dialog(settings, mContext->ftpPasswords);
    child<QLineEdit>(&dialog, "edtFtpHost")->setText(host);
    child<QLineEdit>(&dialog, "edtPort")->setText(port);
    dialog.show();
    QString seen;
    // The box is answered with Ok, and its text is kept for comparison with the expected message.
    answerMessage(&seen);
    QTest::mouseClick(child<QPushButton>(&dialog, test ? "btnTestConnection" : "btnOK"),
                      Qt::LeftButton);
    QCOMPARE(seen, Trans::Message(message));
    // A refusal leaves the dialog open so the entry can be corrected.
    QVERIFY(dialog.isVisible());
    QCOMPARE(settings.FtpHost, QString()); // nothing written
}

void TestFtpWindows::settingsWritten()
{
    // The context's own section is used so that saveSettings below writes what the dialog stored.
    TcvFtpSection &settings = mContext->settings.FtpSetting;
    settings.FtpHost = QStringLiteral("ftp.example.com");
    // The section is set before the dialog is built, so the rbActive check shows the dialog loads
    // its widgets from the section.
    settings.FtpMode = QStringLiteral("active");
    TfrmFtpSetting dialog(settings, mContext->ftpPasswords);
    QVERIFY(child<QRadioButton>(&dialog, "rbActive")->isChecked());
    QCOMPARE(child<QLineEdit>(&dialog, "edtPassword")->echoMode(), QLineEdit::Password);
    child<QLineEdit>(&dialog, "edtLogin")->setText(QStringLiteral("mapper"));
    child<QLineEdit>(&dialog, "edtPassword")->setText(QStringLiteral("s3cret"));
    child<QLineEdit>(&dialog, "edtHostDir")->setText(QStringLiteral("\\www\\maps"));
    // The leading blank is deliberate: the check after OK shows the port is stored exactly as
    // typed, not trimmed.
    child<QLineEdit>(&dialog, "edtPort")->setText(QStringLiteral(" 2121"));
    child<QRadioButton>(&dialog, "rbPassive")->setChecked(true);
    // The second security entry is stored as "tls".
    child<QComboBox>(&dialog, "cbFtpSecurity")->setCurrentIndex(1);
    dialog.show();
    QTest::mouseClick(child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
    // Accepted only if every check on OK passed.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(settings.FtpUser, QStringLiteral("mapper"));
    QCOMPARE(settings.FtpDir, QStringLiteral("\\www\\maps"));
    QCOMPARE(settings.FtpPort, QStringLiteral(" 2121")); // as typed
    QCOMPARE(settings.FtpMode, QStringLiteral("passive"));
    QCOMPARE(settings.FtpSecurity, QStringLiteral("tls"));
    // Kept for the session (no keyring runs here), never in the file.
    QCOMPARE(mContext->ftpPasswords.password(settings), QStringLiteral("s3cret"));
    mContext->saveSettings();
    // The raw file is read back, so a password written under any key would be caught by the byte
    // search.
    QFile file(mContext->settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY(saved.contains("FtpSecurity=tls"));
    QVERIFY(!saved.contains("s3cret"));
    QVERIFY(!saved.contains("FtpPass"));
}

void TestFtpWindows::testConnection_data()
{
    QTest::addColumn<QString>("hostDir");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shownDir");
    QTest::addColumn<bool>("autoDetected");
    QTest::addColumn<QString>("status");
    // With an empty folder the dialog fills in the folder the server reports, "/", and shows the
    // note. A typed folder is left alone. With a wrong password the status carries the FTP reply
    // code 530 and the folder stays empty.
    QTest::newRow("empty folder filled") << ""
                                         << "secret"
                                         << "/" << true << "Connected to your server successfully!";
    QTest::newRow("typed folder kept")
        << "www"
        << "secret"
        << "www" << false << "Connected to your server successfully!";
    QTest::newRow("wrong password") << ""
                                    << "wrong"
                                    << "" << false << "530";
}

void TestFtpWindows::testConnection()
{
    QFETCH(QString, hostDir);
    QFETCH(QString, password);
    QFETCH(QString, shownDir);
    QFETCH(bool, autoDetected);
    QFETCH(QString, status);
    // The local server runs for this case only. A zero port fails the case before any dialog is
    // built.
    FtpServer server;
    QVERIFY(server.port());
    TcvFtpSection settings;
    TfrmFtpSetting dialog(settings, mContext->ftpPasswords);
    // Login "mapper" with "secret" succeeds against this server, as the rows show, while "wrong"
    // is refused.
    child<QLineEdit>(&dialog, "edtFtpHost")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(&dialog, "edtLogin")->setText(QStringLiteral("mapper"));
    child<QLineEdit>(&dialog, "edtPassword")->setText(password);
    child<QLineEdit>(&dialog, "edtHostDir")->setText(hostDir);
    child<QLineEdit>(&dialog, "edtPort")->setText(QString::number(server.port()));
    dialog.show();
    QTest::mouseClick(child<QPushButton>(&dialog, "btnTestConnection"), Qt::LeftButton);
    // The label is read straight after the click with no wait, so the case relies on the
    // connection test finishing inside the click. The label text is printed if the check fails.
    QVERIFY2(text(&dialog, "lblStatus").contains(status), qPrintable(text(&dialog, "lblStatus")));
    QCOMPARE(child<QLineEdit>(&dialog, "edtHostDir")->text(), shownDir);
    QCOMPARE(child<QLabel>(&dialog, "lblAutoDetected")->isVisible(), autoDetected);
    // Test Connection may change the folder field but never the section; only OK copies the
    // widgets into it.
    QCOMPARE(settings.FtpDir, QString()); // only OK writes
}

// The tests run without a keyring service: the old file's password stays for the session,
// the file loses it at the next save, and the user is told once.
void TestFtpWindows::passwordLeavesOldSettingsFile()
{
    // The old file layout keeps the password in plain text under FtpPass, next to the host.
    IniFile old;
    old.writeString(QStringLiteral("FtpSetting"), QStringLiteral("FtpHost"),
                    QStringLiteral("ftp.example.com"));
    old.writeString(QStringLiteral("FtpSetting"), QStringLiteral("FtpPass"),
                    QStringLiteral("from-old-file"));
    QVERIFY(old.Save(mContext->settingsFile()));
    mContext->loadSettings();
    TcvFtpSection &settings = mContext->settings.FtpSetting;
    // After loading, the store offers the file's password for the session.
    QCOMPARE(mContext->ftpPasswords.password(settings), QStringLiteral("from-old-file"));

    // The save rewrites the file: the host stays and FtpPass is gone.
    mContext->saveSettings();
    IniFile saved;
    QVERIFY(saved.Load(mContext->settingsFile()));
    QCOMPARE(saved.readString(QStringLiteral("FtpSetting"), QStringLiteral("FtpHost")),
             QStringLiteral("ftp.example.com"));
    QVERIFY(!saved.readString(QStringLiteral("FtpSetting"), QStringLiteral("FtpPass")).size());
    // Confirms no keyring is reachable here, which the warning checks below depend on.
    QVERIFY(!mContext->ftpPasswords.keyringAvailable());

    {
        // Built in its own scope so this dialog is gone before the second one is made. It shows
        // the kept password and starts its status with the keyring warning.
        TfrmFtpSetting first(settings, mContext->ftpPasswords);
        QCOMPARE(child<QLineEdit>(&first, "edtPassword")->text(), QStringLiteral("from-old-file"));
        QVERIFY2(text(&first, "lblStatus")
                     .startsWith(QStringLiteral("The system keyring is not "
                                                "available")),
                 qPrintable(text(&first, "lblStatus")));
    }
    TfrmFtpSetting second(settings, mContext->ftpPasswords);
    // A second dialog on the same store has an empty status, so the warning is given only once.
    QCOMPARE(text(&second, "lblStatus"), QString()); // said once

    // A new run that reads the saved file has no password to offer.
    EditorContext next(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    next.setSettingsFile(mContext->settingsFile());
    next.loadSettings();
    QCOMPARE(next.ftpPasswords.password(next.settings.FtpSetting), QString());
}

// With a keyring service (a private gnome-keyring, see withkeyring.sh): the old file's
// password moves into it at the save, and the next run finds it there.
void TestFtpWindows::keyringKeepsPassword()
{
    // Runs only when the variable marks that a keyring service was started for the run.
    if (!qEnvironmentVariableIsSet("CARTAVO_TEST_KEYRING"))
        QSKIP("needs a keyring service (run as tst_ftpwindows_keyring)");
    IniFile old;
    old.writeString(QStringLiteral("FtpSetting"), QStringLiteral("FtpPass"),
                    QStringLiteral("from-old-file"));
    QVERIFY(old.Save(mContext->settingsFile()));
    mContext->loadSettings();
    mContext->saveSettings();
    // Availability is checked after the save, and the keyring's last error is printed if it fails.
    QVERIFY2(mContext->ftpPasswords.keyringAvailable(), qPrintable(mContext->keyring.lastError()));
    // The plain-text password must be gone from the file once it has moved.
    QVERIFY(!readFile(mContext->settingsFile()).contains("from-old-file"));
    QString stored;
    // The keyring entry is named by section and key, "FtpSetting/FtpPass".
    QCOMPARE(mContext->keyring.read(QStringLiteral("FtpSetting/FtpPass"), &stored),
             PasswordStore::Outcome::Ok);
    QCOMPARE(stored, QStringLiteral("from-old-file"));

    EditorContext next(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    next.setSettingsFile(mContext->settingsFile());
    next.loadSettings();
    TcvFtpSection &settings = next.settings.FtpSetting;
    {
        // A fresh context finds the password in the keyring, so the dialog shows it with no
        // warning. accept() stores the edited password back into the keyring.
        TfrmFtpSetting dialog(settings, next.ftpPasswords);
        QCOMPARE(child<QLineEdit>(&dialog, "edtPassword")->text(), QStringLiteral("from-old-file"));
        QCOMPARE(text(&dialog, "lblStatus"), QString()); // nothing to warn about
        child<QLineEdit>(&dialog, "edtPassword")->setText(QStringLiteral("changed"));
        dialog.accept();
    }
    QCOMPARE(next.keyring.read(QStringLiteral("FtpSetting/FtpPass"), &stored),
             PasswordStore::Outcome::Ok);
    QCOMPARE(stored, QStringLiteral("changed"));
    // Setting an empty password removes the entry: a read then gives NotFound rather than an empty
    // value.
    next.ftpPasswords.setPassword(settings, QString());
    QCOMPARE(next.keyring.read(QStringLiteral("FtpSetting/FtpPass"), &stored),
             PasswordStore::Outcome::NotFound);
}

void TestFtpWindows::addressFromInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    // The address used whenever the typed text carries no host.
    const QString computed = QStringLiteral("http://ftp.example.com/www/ctv5.html");
    QTest::newRow("empty") << "" << computed;
    QTest::newRow("scheme only") << "http://" << computed;
    QTest::newRow("blanks") << "  " << computed;
    QTest::newRow("folder") << "http://example.com/maps"
                            << "http://example.com/maps/";
    QTest::newRow("host only") << "http://example.com"
                               << "http://example.com/";
    QTest::newRow("folder with slash") << "http://example.com/maps/"
                                       << "http://example.com/maps/";
    QTest::newRow("page") << "https://example.com/maps/index.html"
                          << "https://example.com/maps/index.html";
}

void TestFtpWindows::addressFromInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(publishAddressFromInput(typed, QStringLiteral("http://ftp.example.com/www/ctv5.html")),
             address);
}

void TestFtpWindows::emptyFolderStartsAtRoot()
{
    // The listing of "/" below shows what was made under home, so the login lands in the server's
    // home folder.
    FtpServer server({QStringLiteral("--home"), QStringLiteral("home")});
    QVERIFY(server.port());
    QDir(server.root()).mkpath(QStringLiteral("home/www"));
    TcvFtpSection settings;
    settings.FtpHost = QStringLiteral("127.0.0.1");
    settings.FtpPort = QString::number(server.port());
    settings.FtpUser = QStringLiteral("mapper");
    // With no folder in the settings, the window starts at "/", as the folder label shows.
    settings.FtpDir = QString();
    FtpJob job = FtpJob::fromSettings(settings, mDir->path());
    // The password is put on the job directly; the section carries none.
    job.password = QStringLiteral("secret");
    TfrmFtpModule window(job);
    connectWindow(window);
    QCOMPARE(window.stage(), Stage::Initial);
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/"));
    QCOMPARE(remoteNames(&window), QStringList{QStringLiteral("www")});
    QCOMPARE(window.address(), QStringLiteral("http://127.0.0.1/ctv5.html"));
}

void TestFtpWindows::upload_data()
{
    QTest::addColumn<bool>("mediaPresent");
    QTest::addColumn<bool>("tls");
    // Remote media folders missing or present, over plain FTP, plus one FTPS row with the folders
    // missing.
    QTest::newRow("media folders missing") << false << false;
    QTest::newRow("media folders present") << true << false;
    QTest::newRow("FTPS") << false << true;
}

// The published folder goes to the chosen folder: both media folders are made when missing
// and kept (with what they hold) when present; the gauge counts 1 to 7 of 7.
void TestFtpWindows::upload()
{
    QFETCH(bool, mediaPresent);
    QFETCH(bool, tls);
    // --tls makes the server speak FTPS. The job then gets the server's CA file, unlike the
    // untrusted-certificate row in failures.
    FtpServer server(tls ? QStringList{QStringLiteral("--tls")} : QStringList{});
    QVERIFY(server.port());
    // When present, mapmedia already holds keep.png and mapicons is empty; otherwise only the
    // target folder exists.
    if (mediaPresent) {
        writeFile(server.root() + QStringLiteral("/site/mapmedia/keep.png"), "kept");
        QDir(server.root()).mkpath(QStringLiteral("site/mapicons"));
    } else {
        QDir(server.root()).mkpath(QStringLiteral("site"));
    }
    makePublished(mDir->filePath(QStringLiteral("published")));
    // The local folder is given with a trailing slash, and the local list shows paths below it
    // with a leading slash, as in "/ctv5.html".
    FtpJob job = server.job(mDir->filePath(QStringLiteral("published/")));
    job.remoteFolder = QStringLiteral("/site/");
    job.tls = tls;
    if (tls)
        job.caFile = server.caFile();

    TfrmFtpModule window(job);
    connectWindow(window);
    QCOMPARE(window.stage(), Stage::Initial);
    QCOMPARE(child<QListWidget>(&window, "lvLocal")->count(), 7);
    QCOMPARE(child<QListWidget>(&window, "lvLocal")->item(0)->text(), QStringLiteral("/ctv5.html"));
    // The password is never shown, only as six asterisks.
    QCOMPARE(text(&window, "lblPassword"), QStringLiteral("******"));
    // An empty remote folder shows one placeholder row instead of no rows.
    QCOMPARE(remoteNames(&window), mediaPresent ? (QStringList{"mapicons", "mapmedia"})
                                                : QStringList{"This is a empty directory"});
    // Records every gauge value, and notes whether Refresh was ever enabled while files were being
    // sent.
    QList<int> gauge;
    bool browsable = false; // the worker owns the connection while it uploads
    connect(child<QProgressBar>(&window, "gauge"), &QProgressBar::valueChanged, this,
            [&](int value) {
                gauge << value;
                browsable |= child<QPushButton>(&window, "btnRefresh")->isEnabled();
            });
    uploadAndWait(window);
    QVERIFY2(window.stage() == Stage::Complete, qPrintable(text(&window, "lblReason")));
    // One step per file: the 7 files give 1 to 7 with no skips or repeats.
    QCOMPARE(gauge, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(!browsable);
    QCOMPARE(text(&window, "lblCount"), QStringLiteral("(7 of 7)"));
    QCOMPARE(child<QProgressBar>(&window, "gauge")->maximum(), 7);
    // When the upload ends, the destination label shows /site/usermap.js.
    QCOMPARE(text(&window, "lblToLocation"), QStringLiteral("/site/usermap.js"));
    // makePublished wrote each file as its name followed by " content", so this checks every byte
    // arrived.
    for (const QString &file : kPublished)
        QCOMPARE(readFile(server.root() + QStringLiteral("/site/") + file),
                 file.toUtf8() + " content");
    if (mediaPresent)
        QCOMPARE(readFile(server.root() + QStringLiteral("/site/mapmedia/keep.png")), "kept");
    QCOMPARE(window.address(), QStringLiteral("http://127.0.0.1/site/ctv5.html"));
    QCOMPARE(child<QPushButton>(&window, "btnCancel")->text(), QStringLiteral("Close"));
    // After completion these controls stay disabled and Cancel reads Close.
    for (const char *name : {"btnUpload", "btnUpOneLevel", "btnRefresh", "btnCreateDirectory"})
        QVERIFY2(!child<QPushButton>(&window, name)->isEnabled(), name);
    QVERIFY(remoteNames(&window).contains(QStringLiteral("ctv5.html")));
    // Once complete, reject closes the window without asking.
    window.reject(); // closable at once
    QVERIFY(!window.isVisible());
}

void TestFtpWindows::navigation()
{
    FtpServer server;
    QVERIFY(server.port());
    // The server holds the folder www/old and the file www/index.html.
    QDir(server.root()).mkpath(QStringLiteral("www/old"));
    writeFile(server.root() + QStringLiteral("/www/index.html"), "x");
    FtpJob job = server.job(mDir->path());
    job.remoteFolder = QStringLiteral("/www/");
    TfrmFtpModule window(job);
    connectWindow(window);
    // The folder is listed before the file.
    QCOMPARE(remoteNames(&window), (QStringList{"old", "index.html"}));
    auto *remote = child<QListWidget>(&window, "lvRemote");

    // A double click on a file does nothing, on a folder enters it.
    const auto doubleClick = [remote](int row) {
        // A single click selects the row first, then the double click lands on the row's centre.
        const QPoint at = remote->visualItemRect(remote->item(row)).center();
        QTest::mouseClick(remote->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(remote->viewport(), Qt::LeftButton, {}, at);
    };
    // Row 1 is index.html, a file, so the folder is unchanged.
    doubleClick(1);
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/www/"));
    doubleClick(0);
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/www/old/"));
    QCOMPARE(remoteNames(&window), QStringList{"This is a empty directory"});
    QTest::mouseClick(child<QPushButton>(&window, "btnUpOneLevel"), Qt::LeftButton);
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/www/"));
    // A file added on the server shows only after Refresh, and is listed after the existing file.
    writeFile(server.root() + QStringLiteral("/www/later.html"), "y");
    QTest::mouseClick(child<QPushButton>(&window, "btnRefresh"), Qt::LeftButton);
    QCOMPARE(remoteNames(&window), (QStringList{"old", "index.html", "later.html"}));

    // Answers the name prompt with the given text and, when a pointer is given, also answers the
    // message box that follows. Both are armed before the click, in the order they appear.
    const auto create = [&](const QString &name, QString *message) {
        onModal<QInputDialog>([name](QInputDialog *ask) {
            ask->setTextValue(name);
            ask->accept();
        });
        if (message)
            answerMessage(message);
        QTest::mouseClick(child<QPushButton>(&window, "btnCreateDirectory"), Qt::LeftButton);
    };
    QString message;
    // A blank name makes no folder and raises no box.
    create(QStringLiteral("  "), nullptr); // nothing happens
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/www/"));
    // The name of an existing folder is refused with message 58.
    create(QStringLiteral("old"), &message);
    QCOMPARE(message, Trans::Message(58));
    // A file of that name is no folder: the server refuses to make one.
    create(QStringLiteral("index.html"), &message);
    QCOMPARE(message, Trans::Message(59));
    // The name is trimmed to "new map", the folder is made on the server and the window enters it.
    create(QStringLiteral(" new map "), nullptr);
    QCOMPARE(text(&window, "lblRemoteFolder"), QStringLiteral("/www/new map/"));
    QVERIFY(QFileInfo(server.root() + QStringLiteral("/www/new map")).isDir());
    // The address stays on the folder the window opened in, while lblPossibleUrl shows the address
    // for the current folder.
    QCOMPARE(window.address(), QStringLiteral("http://127.0.0.1/www/ctv5.html"));
    QCOMPARE(text(&window, "lblPossibleUrl"),
             QStringLiteral("http://127.0.0.1/www/new map/ctv5.html"));
}

void TestFtpWindows::failures_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<int>("dropAfter");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("reason");
    // A reason of "onnect" matches both "Connect" and "connect". An empty reason only requires
    // that some reason is shown.
    QTest::newRow("wrong password") << "wrong" << true << 0 << false << "530";
    QTest::newRow("refused connection") << "secret" << false << 0 << false << "onnect";
    QTest::newRow("dropped mid-upload") << "secret" << true << 3 << false << "";
    // A server certificate nobody vouches for is shown as the reason, never accepted.
    QTest::newRow("untrusted certificate") << "secret" << true << 0 << true << "certificate";
}

void TestFtpWindows::failures()
{
    QFETCH(QString, password);
    QFETCH(bool, serverUp);
    QFETCH(int, dropAfter);
    QFETCH(bool, tls);
    QFETCH(QString, reason);
    QStringList options;
    // With --drop-after 3 the server cuts the upload, so the count stops at 3 of 7.
    if (dropAfter)
        options << QStringLiteral("--drop-after") << QString::number(dropAfter);
    if (tls)
        options << QStringLiteral("--tls");
    FtpServer server(options);
    QVERIFY(server.port());
    // The job below is built from the stopped server, so it points at a port where nothing
    // answers.
    if (!serverUp)
        server.stop();
    makePublished(mDir->filePath(QStringLiteral("published")));
    FtpJob job = server.job(mDir->filePath(QStringLiteral("published/")));
    job.password = password;
    job.tls = tls;
    TfrmFtpModule window(job);
    connectWindow(window);
    // Only the dropping server lets the login succeed; the failure then comes from the upload.
    if (dropAfter) {
        QCOMPARE(window.stage(), Stage::Initial);
        uploadAndWait(window);
        QCOMPARE(text(&window, "lblCount"), QStringLiteral("(3 of 7)"));
    }
    // Every row ends Failed, with a reason, the upload and remote list disabled, and Cancel
    // reading Close.
    QCOMPARE(window.stage(), Stage::Failed);
    const QString shown = text(&window, "lblReason");
    QVERIFY2(!shown.isEmpty() && shown.contains(reason), qPrintable(shown));
    QVERIFY(!child<QPushButton>(&window, "btnUpload")->isEnabled());
    QVERIFY(!child<QListWidget>(&window, "lvRemote")->isEnabled());
    QCOMPARE(child<QPushButton>(&window, "btnCancel")->text(), QStringLiteral("Close"));
}

void TestFtpWindows::closeWhileUploading_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("keep uploading") << false;
    QTest::newRow("leave") << true;
}

void TestFtpWindows::closeWhileUploading()
{
    QFETCH(bool, leave);
    FtpServer server;
    QVERIFY(server.port());
    makePublished(mDir->filePath(QStringLiteral("published")));
    // Default server, so files go to the root of the server, where usermap.js is checked below.
    TfrmFtpModule window(server.job(mDir->filePath(QStringLiteral("published/"))));
    connectWindow(window);
    QString question;
    bool asked = false;
    // Connected with the window as context, so the handler goes away with the window.
    connect(child<QProgressBar>(&window, "gauge"), &QProgressBar::valueChanged, &window,
            [&](int value) {
                // Acts only the first time the gauge reaches 2, mid-upload. asked also keeps later
                // values from asking again.
                if (value != 2 || asked)
                    return;
                asked = true;
                // Armed before reject, because reject during an upload raises a modal question.
                answerMessage(&question, leave ? QMessageBox::Ok : QMessageBox::Cancel);
                window.reject();
            });
    QTest::mouseClick(child<QPushButton>(&window, "btnUpload"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(asked, 30000);
    QCOMPARE(question,
             QStringLiteral("Upload is still in progress.\nAre you sure you want to exit?"));
    if (leave) {
        // Closes once the file in transfer is done.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 30000);
        QCOMPARE(window.result(), int(QDialog::Rejected));
    } else {
        // Cancel keeps the upload running to the end, and the last file still arrives.
        QTRY_COMPARE_WITH_TIMEOUT(window.stage(), Stage::Complete, 30000);
        QVERIFY(window.isVisible());
        QCOMPARE(readFile(server.root() + QStringLiteral("/usermap.js")), "usermap.js content");
    }
}

void TestFtpWindows::completePageAddresses()
{
    // The home folder is home/web, so the remote "/maps" is home/web/maps on disk.
    FtpServer server({QStringLiteral("--home"), QStringLiteral("home/web")});
    QVERIFY(server.port());
    QDir(server.root()).mkpath(QStringLiteral("home/web/maps"));
    makePublished(mDir->filePath(QStringLiteral("published")));
    FtpJob job = server.job(mDir->filePath(QStringLiteral("published/")));
    // Given without a trailing slash, yet the address still reads /maps/ctv5.html.
    job.remoteFolder = QStringLiteral("/maps");
    TfrmFtpModule window(job);
    QList<QUrl> opened;
    // Links are handed to this recorder instead of a browser, so the opened addresses can be
    // checked.
    window.setOpener([&opened](const QUrl &url) { opened << url; });
    connectWindow(window);
    uploadAndWait(window);
    QCOMPARE(window.stage(), Stage::Complete);
    QCOMPARE(window.address(), QStringLiteral("http://127.0.0.1/maps/ctv5.html"));
    // Emitting the label's signal takes the same path as clicking the link.
    emit child<QLabel>(&window, "lblUrl")->linkActivated(window.address());
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1/maps/ctv5.html"))});

    // The address dialog opens on the current address. The folder typed without a slash comes back
    // with one, as in addressFromInput.
    onModal<TfrmPublishUrl>([](TfrmPublishUrl *dialog) {
        QCOMPARE(dialog->address(), QStringLiteral("http://127.0.0.1/maps/ctv5.html"));
        child<QLineEdit>(dialog, "edtUrl")->setText(QStringLiteral("http://example.com/maps"));
        dialog->accept();
    });
    emit child<QLabel>(&window, "lblClickHere")->linkActivated(QStringLiteral("#"));
    QCOMPARE(window.address(), QStringLiteral("http://example.com/maps/"));
    QVERIFY(text(&window, "lblUrl").contains(QStringLiteral("http://example.com/maps/")));
}

// Upload in the publishing dialog opens the settings while host or login is blank, else the
// upload window; "Ftp Setting" opens the settings.
void TestFtpWindows::publishingButtons()
{
    FtpServer server;
    QVERIFY(server.port());
    makePublished(mDir->filePath(QStringLiteral("site")));
    // The published folder, code file and numeric arguments only set up the dialog;
    // connectFtpButtons ties its FTP buttons to the context.
    TfrmPublishing dialog(mDir->filePath(QStringLiteral("site")), 1, 101,
                          QStringLiteral(PROGRAMDIR "files/system/code.txt"));
    connectFtpButtons(&dialog, *mContext);
    dialog.show();
    auto *upload = child<QPushButton>(&dialog, "btnUpload");
    auto *settingsButton = child<QPushButton>(&dialog, "btnFtpSetting");
    QVERIFY(upload->isEnabled() && settingsButton->isEnabled());

    bool settingsOpened = false;
    // The fresh context has a blank host and login, so Upload must open the settings first. The
    // handler fills them and accepts.
    whenOpen<TfrmFtpSetting>([&](TfrmFtpSetting *settings) {
        settingsOpened = true;
        child<QLineEdit>(settings, "edtFtpHost")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(settings, "edtLogin")->setText(QStringLiteral("mapper"));
        child<QLineEdit>(settings, "edtPassword")->setText(QStringLiteral("secret"));
        child<QLineEdit>(settings, "edtPort")->setText(QString::number(server.port()));
        settings->accept();
    });
    QTest::mouseClick(upload, Qt::LeftButton);
    QVERIFY(settingsOpened);
    QCOMPARE(mContext->settings.FtpSetting.FtpHost, QStringLiteral("127.0.0.1"));

    // Starts at Connecting, so an upload window that never opens leaves it there and fails the
    // check.
    Stage reached = Stage::Connecting;
    whenOpen<TfrmFtpModule>([&](TfrmFtpModule *window) {
        QTRY_VERIFY_WITH_TIMEOUT(window->stage() != Stage::Connecting, 30000);
        reached = window->stage();
    });
    // With host and login now set, the same button opens the upload window, which must log in.
    QTest::mouseClick(upload, Qt::LeftButton);
    QCOMPARE(reached, Stage::Initial);

    settingsOpened = false;
    whenOpen<TfrmFtpSetting>([&](TfrmFtpSetting *settings) {
        settingsOpened = true;
        // The password accepted earlier in the session is offered again.
        QCOMPARE(child<QLineEdit>(settings, "edtPassword")->text(), QStringLiteral("secret"));
    });
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    QVERIFY(settingsOpened);
}

void TestFtpWindows::optionsMenu()
{
    // The catalogue is loaded before the main window is built.
    mContext->loadCatalogue();
    RecordingPageHost host;
    TfrmMain window(*mContext, &host);
    window.setStartWizardShown(true);
    bool opened = false;
    whenOpen<TfrmFtpSetting>([&](TfrmFtpSetting *settings) {
        opened = true;
        child<QLineEdit>(settings, "edtFtpHost")->setText(QStringLiteral("ftp.example.com"));
        settings->accept();
    });
    // The menu action is found by its name. Triggering it opens the settings dialog, and the
    // accepted host lands in the context.
    window.action(QStringLiteral("acOptionsFtpSettings"))->trigger();
    QVERIFY(opened);
    QCOMPARE(mContext->settings.FtpSetting.FtpHost, QStringLiteral("ftp.example.com"));
}

// Pictures of every window and page for a look by eye; run once more with QT_SCALE_FACTOR=2.
void TestFtpWindows::pictures()
{
    TcvFtpSection settings;
    settings.FtpHost = QStringLiteral("ftp.example.com");
    settings.FtpUser = QStringLiteral("mapper");
    settings.FtpDir = QStringLiteral("/public_html/maps");
    // The dialog is staged by hand: the auto-detected note is shown and a status text is set
    // without a connection.
    TfrmFtpSetting setting(settings, mContext->ftpPasswords);
    child<QLabel>(&setting, "lblAutoDetected")->show();
    child<QLineEdit>(&setting, "edtPassword")->setText(QStringLiteral("secret"));
    child<QLabel>(&setting, "lblStatus")
        ->setText(QStringLiteral("Connected to your server successfully!"));
    keepPicture(&setting, QStringLiteral("ftpsetting"));
    TfrmPublishUrl url(QStringLiteral("http://example.com/maps/ctv5.html"));
    keepPicture(&url, QStringLiteral("publishurl"));

    FtpServer server({QStringLiteral("--home"), QStringLiteral("home")});
    QVERIFY(server.port());
    QDir(server.root()).mkpath(QStringLiteral("home/public_html/maps"));
    makePublished(mDir->filePath(QStringLiteral("published")));
    FtpJob job = server.job(mDir->filePath(QStringLiteral("published/")));
    TfrmFtpModule window(job);
    window.show();
    // Taken right after show, while the window is still connecting.
    keepPicture(&window, QStringLiteral("ftpmodule-connecting"));
    connectWindow(window);
    keepPicture(&window, QStringLiteral("ftpmodule-initial"));
    bool kept = false;
    // Takes one picture the first time the gauge reaches 4; kept stops later repeats.
    connect(child<QProgressBar>(&window, "gauge"), &QProgressBar::valueChanged, &window,
            [&](int value) {
                if (value == 4 && !kept) {
                    kept = true;
                    keepPicture(&window, QStringLiteral("ftpmodule-uploading"));
                }
            });
    uploadAndWait(window);
    keepPicture(&window, QStringLiteral("ftpmodule-complete"));

    // With the server stopped, a new window on the same job fails to connect, giving the failed
    // picture.
    server.stop();
    TfrmFtpModule failed(job);
    connectWindow(failed);
    keepPicture(&failed, QStringLiteral("ftpmodule-failed"));
}

QTEST_MAIN(TestFtpWindows)
#include "tst_ftpwindows.moc"
