// SPDX-License-Identifier: GPL-3.0-or-later
// The instant sharing windows on real widgets without a screen, and "Share Interactive Map
// Instantly..." from the main window against cartavo-share-server on 127.0.0.1.
#include "../project/fixtures.h"
#include "../share/sharefixtures.h"
#include "dialoghelpers.h"
#include "modal.h"

#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"
#include "settings/preferencesdialog.h"
#include "share/sharecommands.h"
#include "share/sharewindows.h"

#include "base/files.h"
#include "model/usermap.h"
#include "settings/appsetting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

template<class T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

QStringList labelTexts(QWidget *window)
{
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// A browser page that keeps the console's messages (a refused script or style shows there).
class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList messages;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        messages.append(message);
    }
};

QVariant evaluate(QWebEnginePage &page, const QString &script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QVariant();
    return result;
}

} // namespace

class TestShareWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void serverInPreferences();
    void uploadShareTexts();
    void sharingSettingImage();
    void sharingLinksAndCopy();
    void shareFromTheMainWindow();
    void shareWithoutServerOrId_data();
    void shareWithoutServerOrId();

private:
    QString codeFile() const { return QStringLiteral(PROGRAMDIR "files/system/code.txt"); }
    // The main window with a new project, its messages collected.
    std::unique_ptr<TfrmMain> openWindow(EditorContext &context, RecordingPageHost &host);

    std::unique_ptr<QTemporaryDir> mDir;
    QStringList mMessages;
};

void TestShareWindows::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mMessages.clear();
}

void TestShareWindows::serverInPreferences()
{
    TcvAppSetting settings(PROGRAMDIR);
    TfrmPreferences dialog(settings.Preference, nullptr, &settings.Sharing);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *categories = child<QListWidget>(&dialog, "listboxCategory");
    QCOMPARE(categories->count(), 2);
    categories->setCurrentRow(1);
    QVERIFY(dialog.shareServerField()->isVisible());
    dialog.shareServerField()->setText("  https://share.example.org  ");
    keepPicture(&dialog, "share-frmPreferences-sharing");
    dialog.accept();
    QCOMPARE(settings.Sharing.ShareServer, "https://share.example.org");

    // The address is kept in its own section of the settings file.
    const QString file = mDir->filePath("CartavoHTML5.ini");
    QVERIFY(settings.SaveToFile(file));
    QVERIFY(ProjectFixtures::readAll(file).contains("[Sharing]"));
    TcvAppSetting read(PROGRAMDIR);
    QVERIFY(read.LoadFromFile(file));
    QCOMPARE(read.Sharing.ShareServer, "https://share.example.org");
}

void TestShareWindows::uploadShareTexts()
{
    TfrmUploadShare dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), "Share Interactive Map Instantly");
    const QStringList texts = labelTexts(&dialog);
    for (const char *text :
         {"Upload Map To Cartavo Cloud Server",
          "Your map will be uploaded to Cartavo cloud server without the need of a hosting "
          "account.",
          "Share Interactive Map Instantly",
          "You can share your map instantly by generating a share link, or embed the map on your "
          "web pages using our embed code."})
        QVERIFY2(texts.contains(text), text);
    QCOMPARE(child<QPushButton>(&dialog, "btnNext")->text(), "Next");
    QCOMPARE(child<QPushButton>(&dialog, "btnCancel")->text(), "Cancel");
    keepPicture(&dialog, "share-frmUploadShare");
    child<QPushButton>(&dialog, "btnNext")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The picture files are written first, before the dialog exists, because each capture answer below
// points at one of them by path.
void TestShareWindows::sharingSettingImage()
{
    const QString page = mDir->filePath("page/");
    // The picture is 602 by 502, not the 600 by 500 passed to the dialog, so the stored width and
    // height can be seen to come from the picture file.
    QImage picture(602, 502, QImage::Format_RGB32);
    picture.fill(QColor(40, 110, 170));
    QDir().mkpath(page + "mapmedia");
    QVERIFY(picture.save(page + "mapmedia/cartavohtml5-social.png"));
    // A second picture of 300 by 200 with the 001 suffix is used later to show that the size
    // follows each new capture.
    QVERIFY(picture.scaled(300, 200).save(page + "mapmedia/cartavohtml5-social001.png"));

    TcvShareSetting share;
    // The angle brackets check that the title reaches the line edit as plain text.
    share.title = "World <map>";
    share.desc = "Population";
    TfrmSharingSetting dialog(share, page, 600, 500, 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), "Sharing Setting");
    QVERIFY(labelTexts(&dialog).contains(
        "We provide one click social network sharing button ( e.g. facebook, twitter, google "
        "plus ) in shared map, you can customize the title, description, image below:"));
    for (const char *text : {"Title:", "Description:", "Image:"})
        QVERIFY2(labelTexts(&dialog).contains(text), text);
    QCOMPARE(child<QLineEdit>(&dialog, "edTitle")->text(), "World <map>");
    auto *deleteImage = child<QPushButton>(&dialog, "btnDeleteImage");
    // With no picture stored yet, Delete starts disabled.
    QVERIFY(!deleteImage->isEnabled());

    // A capture: the picture, its size and a path relative to the page folder.
    std::optional<QString> answer = page + "mapmedia/cartavohtml5-social.png";
    // The capture wizard is replaced by a lambda that returns whatever answer holds at click time.
    // It captures by reference, so each later assignment to answer changes what the next click
    // gets.
    dialog.setCaptureProvider([&answer] { return answer; });
    child<QPushButton>(&dialog, "btnCapture")->click();
    QVERIFY(deleteImage->isEnabled());
    QVERIFY(!child<QLabel>(&dialog, "imgPreview")->pixmap().isNull());
    child<QLineEdit>(&dialog, "edTitle")->setText("Tom & Jerry");
    TcvShareSetting stored;
    // applyTo copies the title and description edits and the current picture into stored. The path
    // comes out relative to the page folder, and the size comes from the picture file (602 by 502
    // here).
    dialog.applyTo(stored);
    QCOMPARE(stored.title, "Tom & Jerry");
    QCOMPARE(stored.desc, "Population");
    QCOMPARE(stored.imagepath, "mapmedia/cartavohtml5-social.png");
    QCOMPARE(stored.width, 602);
    QCOMPARE(stored.height, 502);
    keepPicture(&dialog, "share-frmSharingSetting");

    // Escape in the wizard changes nothing; "Close" empties the path and keeps the size.
    answer = std::nullopt;
    // A nullopt answer keeps the previous picture, so the path is still the first capture.
    child<QPushButton>(&dialog, "btnCapture")->click();
    dialog.applyTo(stored);
    QCOMPARE(stored.imagepath, "mapmedia/cartavohtml5-social.png");
    // An empty string clears the path, but the width stays 602 and Delete turns off.
    answer = QString();
    child<QPushButton>(&dialog, "btnCapture")->click();
    dialog.applyTo(stored);
    QCOMPARE(stored.imagepath, QString());
    QCOMPARE(stored.width, 602);
    QVERIFY(!deleteImage->isEnabled());

    answer = page + "mapmedia/cartavohtml5-social001.png";
    child<QPushButton>(&dialog, "btnCapture")->click();
    dialog.applyTo(stored);
    QCOMPARE(stored.imagepath, "mapmedia/cartavohtml5-social001.png");
    QCOMPARE(stored.width, 300);
    // Delete, unlike an empty capture, also zeroes the width and height.
    deleteImage->click();
    dialog.applyTo(stored);
    QCOMPARE(stored.imagepath, QString());
    QCOMPARE(stored.width, 0);
    QCOMPARE(stored.height, 0);
    QVERIFY(!deleteImage->isEnabled());

    // A stored path that leaves the page folder shows no picture and is not kept.
    share.imagepath = "../../etc/passwd.png";
    // The escaping path is given through share to the constructor. applyTo then yields an empty
    // path rather than one outside the page folder.
    TfrmSharingSetting escaping(share, page, 600, 500, 1);
    escaping.applyTo(stored);
    QCOMPARE(stored.imagepath, QString());
}

void TestShareWindows::sharingLinksAndCopy()
{
    const QString view = "http://127.0.0.1:8080/view/42/0123abcd/";
    // 4711 appears in the embed code's script name, ctv5usermap_4711.js. The last argument becomes
    // a label of its own.
    TfrmSharing dialog(view, 4711, codeFile(), "3 of 57 files could not be uploaded");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), "Sharing Interactive Map Instantly");
    const QStringList texts = labelTexts(&dialog);
    for (const char *text :
         {"The link and embed code below are valid for 7 days.",
          "Fixed Size Map Link:", "Responsive Map Link: ", "Embed Code:",
          "Resize map responsively to fit the outer container in responsive website layout",
          "3 of 57 files could not be uploaded"})
        QVERIFY2(texts.contains(text), text);
    // Each link is the view address with a file name appended; the view address keeps its trailing
    // slash, so the join is a plain concatenation.
    QCOMPARE(child<QLineEdit>(&dialog, "edFixedLink")->text(), view + "ctv5.html");
    QCOMPARE(child<QLineEdit>(&dialog, "edResponsiveLink")->text(), view + "ctv5_responsive.html");
    QVERIFY(dialog.embedCode().contains("<script src=\"" + view + "ctv5core.js\"></script>"));
    QVERIFY(dialog.embedCode().contains("ctv5usermap_4711.js"));
    QVERIFY(dialog.embedCode().contains("data-ctv5-responsive=\"false\""));
    // Ticking Responsive rewrites the embed code at once, turning data-ctv5-responsive from false
    // to true.
    child<QCheckBox>(&dialog, "cbResponsive")->click();
    QVERIFY(dialog.embedCode().contains("data-ctv5-responsive=\"true\""));
    keepPicture(&dialog, "share-frmSharing");

    // The embed code is read after the tick, so its copy button is expected to give the responsive
    // variant.
    const std::pair<const char *, QString> copies[] = {
        {"btnCopyFixedLink", view + "ctv5.html"},
        {"btnCopyResponsiveLink", view + "ctv5_responsive.html"},
        {"btnCopyEmbedCode", dialog.embedCode()}};
    for (const auto &[name, text] : copies) {
        // Clearing first means that matching clipboard text can only have come from this button's
        // click.
        QApplication::clipboard()->clear();
        child<QPushButton>(&dialog, name)->click();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }
    // Copying also leaves text selected in the fixed link edit or in the embed code, and either
    // one satisfies the check.
    QVERIFY(child<QLineEdit>(&dialog, "edFixedLink")->hasSelectedText() ||
            child<QPlainTextEdit>(&dialog, "memEmbedCode")->textCursor().hasSelection());
    // Without failures there is no failure line.
    TfrmSharing clean(view, 4711, codeFile());
    // Without the fourth constructor argument no lbFailed label is created at all, not merely an
    // empty one.
    QVERIFY(!clean.findChild<QLabel *>("lbFailed"));
}

std::unique_ptr<TfrmMain> TestShareWindows::openWindow(EditorContext &context,
                                                       RecordingPageHost &host)
{
    // The settings file is set before the catalogue loads and before the window is built, so both
    // use the test's own folder.
    context.setSettingsFile(mDir->filePath("CartavoHTML5.ini"));
    context.loadCatalogue();
    auto window = std::make_unique<TfrmMain>(context, &host);
    // The start wizard is marked as already shown so that no modal wizard blocks the test.
    window->setStartWizardShown(true);
    // Every question is recorded and answered No, so a test can fail on an unexpected question
    // instead of waiting on a box.
    window->setQuestionAnswerProvider([this](const QString &text) {
        mMessages.append(text);
        return int(QMessageBox::No);
    });
    // Null is returned when the project cannot be made, and callers QVERIFY the pointer.
    if (!window->NewProjectFromTemplate(201, 0))
        return nullptr;
    return window;
}

void TestShareWindows::shareFromTheMainWindow()
{
    ShareServer server(mDir->filePath("root"));
    EditorContext context(PROGRAMDIR, mDir->filePath("editor"));
    RecordingPageHost host;
    std::unique_ptr<TfrmMain> window = openWindow(context, host);
    QVERIFY(window);
    // The server address is written into the settings only after the window exists; the share
    // command reads it when triggered.
    context.settings.Sharing.ShareServer = server.base();
    MapDocument *document = window->document();
    // An editing view is set so the test can show that it stays in the page folder's user map but
    // is not part of the shared copy.
    document->setEditingView(2, 10, 20);
    auto *command = window->findChild<ShareCommands *>();
    QVERIFY(command);
    command->setMessageSink([this](const QString &text) { mMessages.append(text); });
    // The hook gets the settings dialog and types a title with angle brackets. That title must
    // come back escaped in the served page and unescaped in document.title.
    command->setSettingsHook([](TfrmSharingSetting *settings) {
        settings->findChild<QLineEdit *>("edTitle")->setText("Shared <map>");
    });

    bool sawSettings = false;
    QString fixedLink;
    // The handlers are nested so that each is armed before the click that opens the next modal
    // window: first the intro, then the settings, then the result. Arming after the click would
    // miss the window, because the click blocks until it closes.
    whenOpen<TfrmUploadShare>([&](TfrmUploadShare *intro) {
        whenOpen<TfrmSharingSetting>([&](TfrmSharingSetting *settings) {
            sawSettings = true;
            whenOpen<TfrmSharing>([&](TfrmSharing *result) {
                fixedLink = result->findChild<QLineEdit *>("edFixedLink")->text();
                keepPicture(result, "share-frmSharing-shared");
                result->findChild<QPushButton *>("btnClose")->click();
            });
            settings->findChild<QPushButton *>("btnUpload")->click();
        });
        intro->findChild<QPushButton *>("btnNext")->click();
    });
    // The whole chain of modal windows runs inside trigger, and the checks below run after it
    // returns.
    window->action("acFileSharing")->trigger();
    QVERIFY(sawSettings);
    // Any recorded message means a step reported a failure, and the messages are printed as the
    // reason.
    QVERIFY2(mMessages.isEmpty(), qPrintable(mMessages.join('\n')));
    QVERIFY(fixedLink.startsWith(server.base() + "view/"));
    // The title typed through the hook is written back into the project, so the document counts as
    // modified.
    QCOMPARE(document->project().UserMap->sharesetting.title, "Shared <map>");
    QVERIFY(document->isModified());
    // The editing view is back in the page folder; the shared copy has none.
    QVERIFY(ProjectFixtures::readAll(document->userMapFilePath()).contains("\"editing\""));
    QVERIFY(IsFolderEmpty(context.folders.sharingFolder()));
    QNetworkAccessManager network;
    // The fixed link is fetched over plain HTTP from the local server.
    const HttpAnswer page = httpGet(network, fixedLink);
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("<title>Shared &lt;map&gt;</title>"));

    // The shared map opens from the server in a browser, under the server's content security
    // policy, and draws its regions.
    ConsolePage browser;
    browser.load(QUrl(fixedLink));
    // The poll waits up to sixty seconds until the page has loaded and at least one region element
    // is drawn inside the map's SVG. Each probe is itself limited to ten seconds by evaluate.
    const bool drawn = QTest::qWaitFor(
        [&] {
            return evaluate(browser,
                            "document.readyState === 'complete' && "
                            "!!document.querySelector('.ctv5-root .ctv5-svg .ctv5-region')")
                .toBool();
        },
        60000);
    // When nothing is drawn, the browser console is printed as the reason.
    QVERIFY2(drawn, qPrintable(browser.messages.join('\n')));
    QCOMPARE(evaluate(browser, "document.title").toString(), "Shared <map>");
    // Any console line that mentions the Content Security Policy fails the test.
    for (const QString &message : std::as_const(browser.messages))
        QVERIFY2(!message.contains("Content Security Policy"), qPrintable(message));
    // The document is marked saved before the window is destroyed at the end of the test, since
    // sharing left it modified.
    document->markSaved();
}

void TestShareWindows::shareWithoutServerOrId_data()
{
    // The two rows cover a missing server address and a server whose only share for the hour has
    // already been used.
    QTest::addColumn<bool>("serverSet");
    QTest::newRow("no server set") << false;
    QTest::newRow("no id") << true;
}

void TestShareWindows::shareWithoutServerOrId()
{
    QFETCH(bool, serverSet);
    // With one share per hour, the getUploadId request below uses up the allowance, so the
    // window's own attempt is refused.
    ShareServer server(mDir->filePath("root"), {"--shares-per-hour", "1"});
    QNetworkAccessManager network;
    QCOMPARE(httpGet(network, server.base() + "_api/getUploadId/").status, 200);
    EditorContext context(PROGRAMDIR, mDir->filePath("editor"));
    RecordingPageHost host;
    std::unique_ptr<TfrmMain> window = openWindow(context, host);
    QVERIFY(window);
    context.settings.Sharing.ShareServer = serverSet ? server.base() : QString();
    MapDocument *document = window->document();
    document->setEditingView(2, 10, 20);
    auto *command = window->findChild<ShareCommands *>();
    command->setMessageSink([this](const QString &text) { mMessages.append(text); });
    // Only with a server set does the wizard open; without one the command reports at once, so no
    // handlers are armed.
    if (serverSet) {
        whenOpen<TfrmUploadShare>([](TfrmUploadShare *intro) {
            whenOpen<TfrmSharingSetting>([](TfrmSharingSetting *settings) {
                settings->findChild<QPushButton *>("btnUpload")->click();
            });
            intro->findChild<QPushButton *>("btnNext")->click();
        });
    }
    window->action("acFileSharing")->trigger();
    // Exactly one message is expected in either case.
    QCOMPARE(mMessages.size(), 1);
    if (!serverSet) {
        QCOMPARE(mMessages.first(), ShareCommands::noServerText());
        QVERIFY(mMessages.first().contains("Preferences"));
    } else {
        // The refusal stops the share before any upload is posted, and the editing view is not
        // stripped from the page folder's user map.
        QVERIFY(mMessages.first().startsWith(
            "We encountered some issues in connecting to our server, \n"));
        // Nothing was posted, and the editing view stays in the page folder's user map.
        QVERIFY(!server.log().contains("POST"));
        QVERIFY(ProjectFixtures::readAll(document->userMapFilePath()).contains("\"editing\""));
    }
    document->markSaved();
}

QTEST_MAIN(TestShareWindows)
#include "tst_sharewindows.moc"
