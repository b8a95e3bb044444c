// SPDX-License-Identifier: GPL-3.0-or-later
// Languages in the windows: the Language menu and box, a language file applied to the main
// window and to every window shown later, and the Preferences window.
#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "context/windowtranslator.h"
#include "editor/mainwindow.h"
#include "settings/preferencesdialog.h"
#include "settings/trans.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Each entry covers one case checked by the tests. acFileNew and miLanguage are translated.
// acFileOpen holds plain text, so it stays English. The cboLanguage item String9 names a box row
// that does not exist. Message 65 and string 133 are translated while other ids keep their English
// text. The frmPreferences entries are only seen by a window shown after the translator is
// installed.
const QByteArray kGerman = R"(<?xml version="1.0" encoding="UTF-8"?>
<Localization Language="Deutsch">
  <Application>
    <frmMain>
      <acFileNew><Caption><![CDATA[Neu...]]></Caption></acFileNew>
      <miLanguage><Caption><![CDATA[Sprache]]></Caption></miLanguage>
      <cboLanguage><Items><String9><![CDATA[out of range]]></String9></Items></cboLanguage>
      <acFileOpen><Caption>plain text is not a translation</Caption></acFileOpen>
    </frmMain>
    <frmPreferences>
      <Caption><![CDATA[Einstellungen]]></Caption>
      <lbCategory><Caption><![CDATA[Kategorie]]></Caption></lbCategory>
    </frmPreferences>
  </Application>
  <Messages><Item Id="65"><![CDATA[Bitte eine Datei wählen!]]></Item></Messages>
  <Strings><Item Id="133"><![CDATA[Bearbeiten]]></Item></Strings>
</Localization>
)";

} // namespace

// init and cleanup give every test a new temporary folder and new objects, so a language installed
// by one test is never seen by the next.
class TestLocalisation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noLanguageFolderKeepsEnglish();
    void theOnlyLanguageLoadsAtStart();
    void choosingFromTheBoxStoresTheSetting();
    void windowsShownLaterAreTranslated();
    void fileFilters_data();
    void fileFilters();
    void preferencesStoreFoldersOnOk_data();
    void preferencesStoreFoldersOnOk();
    void preferencesCancelChangesNothing();

private:
    void installLanguages(const QList<std::pair<QString, QByteArray>> &languages);
    void makeWindow();

    // Made in init. The other four pointers are made only by makeWindow, and all five are deleted
    // in cleanup.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    RecordingPageHost *mHost = nullptr;
    TfrmMain *mWindow = nullptr;
    WindowTranslator *mTranslator = nullptr;
};

// The text tables are reset here and again in cleanup, so Trans::Message starts every test with
// the English texts that the tests compare against.
void TestLocalisation::init()
{
    mDir = new QTemporaryDir;
    Trans::InitTexts();
}

// The translator is deleted first. The window goes before the host and the context, because it was
// built on both. The pointers go back to null because some tests never call makeWindow, and
// cleanup must stay harmless for them. mDir is not cleared, but init always assigns it again.
void TestLocalisation::cleanup()
{
    delete mTranslator;
    delete mWindow;
    delete mHost;
    delete mContext;
    delete mDir;
    mTranslator = nullptr;
    mWindow = nullptr;
    mHost = nullptr;
    mContext = nullptr;
    Trans::InitTexts();
}

// A program folder of its own, holding only the languages.
void TestLocalisation::installLanguages(const QList<std::pair<QString, QByteArray>> &languages)
{
    // Every id is written as both Id and Display, so the box shows the id itself ("Deutsch" in
    // theOnlyLanguageLoadsAtStart). The index is written after the loop, once it is complete.
    QByteArray index = "<?xml version=\"1.0\"?>\n<Languages>\n";
    for (const auto &[id, file] : languages) {
        index += "<Language><Id>" + id.toUtf8() + "</Id><Display>" + id.toUtf8() +
                 "</Display></Language>\n";
        // Each language file goes to program/languages/<id>/Language.xml, next to the index.
        writeFile(mDir->filePath(QStringLiteral("program/languages/%1/Language.xml").arg(id)),
                  file);
    }
    index += "</Languages>\n";
    writeFile(mDir->filePath(QStringLiteral("program/languages/Languages.xml")), index);
}

void TestLocalisation::makeWindow()
{
    // The program folder is made even when no language is installed, so the context always gets a
    // folder that exists.
    QDir().mkpath(mDir->filePath(QStringLiteral("program")));
    mContext = new EditorContext(mDir->filePath(QStringLiteral("program")),
                                 mDir->filePath(QStringLiteral("work")));
    // The settings file lives in the temporary folder, so nothing outside the test is read or
    // changed.
    mContext->setSettingsFile(mDir->filePath(QStringLiteral("CartavoHTML5.ini")));
    mContext->settings.Language.Language.clear(); // a first start: no language chosen
    // The translator watches the whole application, not just the main window. This is how a window
    // shown later, such as Preferences, gets translated too. It is installed before the window is
    // built.
    mTranslator = new WindowTranslator(mContext->localization);
    qApp->installEventFilter(mTranslator);
    mHost = new RecordingPageHost;
    mWindow = new TfrmMain(*mContext, mHost);
    mWindow->setStartWizardShown(true);
    mWindow->show();
}

// With no languages folder, the Language menu and box are disabled and every text stays English.
void TestLocalisation::noLanguageFolderKeepsEnglish()
{
    makeWindow();
    QVERIFY(!mWindow->findChild<QMenu *>(QStringLiteral("miLanguage"))->isEnabled());
    QVERIFY(!mWindow->languageBox()->isEnabled());
    QCOMPARE(mWindow->action(QStringLiteral("acFileNew"))->text(), QStringLiteral("New..."));
    QCOMPARE(Trans::Message(65), QStringLiteral("Please select a data file to import!"));
}

// A single installed language with no stored setting is loaded at start and then written into the
// settings.
void TestLocalisation::theOnlyLanguageLoadsAtStart()
{
    installLanguages({{QStringLiteral("Deutsch"), kGerman}});
    makeWindow();
    QCOMPARE(mWindow->action(QStringLiteral("acFileNew"))->text(), QStringLiteral("Neu..."));
    QCOMPARE(mWindow->findChild<QMenu *>(QStringLiteral("miLanguage"))->title(),
             QStringLiteral("Sprache"));
    // Text outside CDATA is no translation; the box item 9 does not exist.
    QCOMPARE(mWindow->action(QStringLiteral("acFileOpen"))->text(), QStringLiteral("Open..."));
    // The out-of-range String9 adds no row and renames none, so the box keeps only the one
    // installed language.
    QCOMPARE(mWindow->languageBox()->count(), 1);
    QCOMPARE(mWindow->languageBox()->itemText(0), QStringLiteral("Deutsch"));
    // Only message 65 is translated.
    QCOMPARE(Trans::Message(65), QString::fromUtf8("Bitte eine Datei wählen!"));
    // Message 3 is absent from the file, so it stays English.
    QCOMPARE(Trans::Message(3), QStringLiteral("Project does not exist!"));
    QCOMPARE(mWindow->findChild<QTabBar *>(QStringLiteral("tcRHeader"))->tabText(0),
             QStringLiteral("Bearbeiten"));
    QCOMPARE(mContext->settings.Language.Language, QStringLiteral("Deutsch"));
}

// The index order is English, then Deutsch, so row 1 of the box and action 1 of the menu are both
// Deutsch.
void TestLocalisation::choosingFromTheBoxStoresTheSetting()
{
    installLanguages(
        {{QStringLiteral("English"), "<Localization Language=\"English\"></Localization>"},
         {QStringLiteral("Deutsch"), kGerman}});
    makeWindow();
    // Two languages and no setting: none is chosen, English stays.
    QCOMPARE(mWindow->action(QStringLiteral("acFileNew"))->text(), QStringLiteral("New..."));
    QSignalSpy changed(mWindow, &TfrmMain::languageChanged);
    // Emitting the signal directly stands in for a user's choice in the box. The setting must then
    // change, the window text must change, the menu check must follow, and languageChanged must
    // fire exactly once.
    mWindow->languageBox()->activated(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(mWindow->action(QStringLiteral("acFileNew"))->text(), QStringLiteral("Neu..."));
    QCOMPARE(mContext->settings.Language.Language, QStringLiteral("Deutsch"));
    auto *checked = mWindow->findChild<QMenu *>(QStringLiteral("miLanguage"))->actions().at(1);
    QVERIFY(checked->isChecked());
}

void TestLocalisation::windowsShownLaterAreTranslated()
{
    installLanguages({{QStringLiteral("Deutsch"), kGerman}});
    makeWindow();
    // The dialog is made on the stack with the window as parent. It is destroyed at the end of
    // this function, before cleanup deletes the window.
    TfrmPreferences preferences(mContext->settings.Preference, mWindow);
    preferences.show();
    QCOMPARE(preferences.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(preferences.findChild<QLabel *>(QStringLiteral("lbCategory"))->text(),
             QStringLiteral("Kategorie"));
}

void TestLocalisation::fileFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // qtFileFilter turns "name|pattern" pairs into Qt's ";;" form. The patterns are added in
    // brackets only when the name lacks them. "Text|*.txt" becomes "Text (*.txt)", while "JPEG
    // Image (*.jpg)|*.jpg" keeps its name unchanged.
    QTest::newRow("project") << Trans::builtInFilter(9) << "Project Files (*.cv5)";
    QTest::newRow("two types") << Trans::builtInFilter(11) << "Image Files (*.jpg *.png)";
    QTest::newRow("several") << QStringLiteral("JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png")
                             << "JPEG Image (*.jpg);;PNG Image (*.png)";
    QTest::newRow("no patterns in the name") << QStringLiteral("Text|*.txt") << "Text (*.txt)";
}

void TestLocalisation::fileFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(qtFileFilter(filter), expected);
}

void TestLocalisation::preferencesStoreFoldersOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A typed folder is stored with a trailing separator, so "/home/me/maps" becomes
    // "/home/me/maps/". An empty field becomes "/".
    QTest::newRow("without separator") << "/home/me/maps"
                                       << "/home/me/maps/";
    QTest::newRow("with separator") << "/home/me/maps/"
                                    << "/home/me/maps/";
    QTest::newRow("empty") << ""
                           << "/";
}

void TestLocalisation::preferencesStoreFoldersOnOk()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TcvPreferenceSection preferences;
    // OpenPath holds an old value, so the check shows that accept overwrites it.
    preferences.OpenPath = QStringLiteral("/old/");
    TfrmPreferences dialog(preferences);
    // Fields 0, 1 and 2 feed OpenPath, SavePath and PublishPath. Field 1 is SavePath, as
    // preferencesCancelChangesNothing shows.
    for (int row = 0; row < 3; ++row)
        dialog.pathField(row)->setText(typed);
    dialog.accept();
    QCOMPARE(preferences.OpenPath, stored);
    QCOMPARE(preferences.SavePath, stored);
    QCOMPARE(preferences.PublishPath, stored);
}

void TestLocalisation::preferencesCancelChangesNothing()
{
    TcvPreferenceSection preferences;
    preferences.SavePath = QStringLiteral("/old/");
    TfrmPreferences dialog(preferences);
    // The field opens showing the stored value. reject must not write the edited text back.
    QCOMPARE(dialog.pathField(1)->text(), QStringLiteral("/old/"));
    dialog.pathField(1)->setText(QStringLiteral("/new"));
    dialog.reject();
    QCOMPARE(preferences.SavePath, QStringLiteral("/old/"));
}

QTEST_MAIN(TestLocalisation)
#include "tst_localisation.moc"
