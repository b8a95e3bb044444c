// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/localization.h"
#include "settings/trans.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The TESTDATA string literal is pasted in front at compile time. The trailing slash lets file and
// folder names be appended directly, as in kLanguages + "German/Language.xml".
const QString kLanguages = QStringLiteral(TESTDATA "settings/languages/");
}

// Each private slot is one test function, and each slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestLocalization : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before every test function, so the global Trans tables start from their
    // built-in texts each time. Without this, texts applied by translateTexts in one test would
    // carry over into the next, and the built-in comparisons would fail depending on the order the
    // tests run in.
    void init() { Trans::InitTexts(); }

    void languageIndex();
    void missingLanguageIndex();
    void languageFileKeys_data();
    void languageFileKeys();
    void emptyTextRemovesAndLaterReplaces();
    void plainTextIsNoTranslation();
    void fileWithoutLocalizationChangesNothing();
    void deepFiles_data();
    void deepFiles();
    void keysForWindow();
    void startLanguage_data();
    void startLanguage();

    void builtInTexts_data();
    void builtInTexts();
    void message65AloneTranslatesOnlyIt();
    void tablesFollowTheLoadedLanguage();
    void format();
    void dataFileFormatText();

    void itemIndex_data();
    void itemIndex();
    void applicationTargets();
    void qtPropertyNames();
};

// LoadLanguages scans the folder for language entries. The checks fix the resulting list: its
// order, the display names, and the two derived paths.
void TestLocalization::languageIndex()
{
    TdsLocalization localization;
    localization.LoadLanguages(kLanguages);
    const QList<TLanguageInfo> &languages = localization.Languages();
    // No identifier and a folder outside the language folder are skipped; a repeated
    // identifier replaces the earlier entry in place.
    QCOMPARE(languages.size(), 2);
    QCOMPARE(languages[0].Id, QStringLiteral("german"));
    QCOMPARE(languages[0].Display, QStringLiteral("Deutsch (neu)"));
    // Folder ends with a slash, and FileName is that folder followed by Language.xml.
    QCOMPARE(languages[0].Folder, kLanguages + QStringLiteral("german/"));
    QCOMPARE(languages[0].FileName, kLanguages + QStringLiteral("german/Language.xml"));
    QCOMPARE(languages[1].Id, QStringLiteral("French"));
    QCOMPARE(languages[1].Display, QStringLiteral("Francais"));
}

// The second call names a folder that does not exist, yet the list from the first call is gone.
// This shows that LoadLanguages replaces the list rather than adding to it.
void TestLocalization::missingLanguageIndex()
{
    TdsLocalization localization;
    localization.LoadLanguages(kLanguages);
    localization.LoadLanguages(QStringLiteral(TESTDATA "settings/no-such-folder"));
    QVERIFY(localization.Languages().isEmpty());
}

// Each row gives a dotted key and the text the German test file should give for it.
void TestLocalization::languageFileKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("control caption")
        << QStringLiteral("Application.frmPreferences.bbOK.Caption") << QStringLiteral("OK");
    // This row expects keys to match whatever the case of each part.
    QTest::newRow("any case") << QStringLiteral("application.FRMPREFERENCES.bbok.caption")
                              << QStringLiteral("OK");
    QTest::newRow("window caption")
        << QStringLiteral("Application.frmPreferences.Caption") << QStringLiteral("Einstellungen");
    QTest::newRow("application title")
        << QStringLiteral("Application.Title") << QStringLiteral("Kartenmacher");
    QTest::newRow("list item") << QStringLiteral(
                                      "Application.frmPreferences.cboUnits.Items.String1")
                               << QStringLiteral("Zoll");
    // Items in the Messages and Filters tables are keyed by their ItemId as ItemIdN. The last
    // three rows expect an item keyed by its plain element path when it has no id, sits under a
    // non-table element, or sits under a lower-case table name.
    QTest::newRow("message item") << QStringLiteral("Messages.ItemId65")
                                  << QStringLiteral("Bitte eine Datei wählen!");
    QTest::newRow("filter item") << QStringLiteral("Filters.ItemId9")
                                 << QStringLiteral("Projekte (*.cv5)|*.cv5");
    QTest::newRow("item without id") << QStringLiteral("Messages.Item") << QStringLiteral("no id");
    QTest::newRow("item outside a table")
        << QStringLiteral("Other.Item") << QStringLiteral("not a table");
    QTest::newRow("table names are case-sensitive")
        << QStringLiteral("strings.item") << QStringLiteral("lower-case names are not tables");
}

// Text returns std::optional, so a missing key compares as std::nullopt rather than as an empty
// string. LanguageFolder is the folder of the loaded file with a trailing slash.
void TestLocalization::languageFileKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    TdsLocalization localization;
    QVERIFY(localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml")));
    QCOMPARE(localization.Text(key), std::optional<QString>(text));
    QCOMPARE(localization.LanguageName(), QStringLiteral("Deutsch"));
    QCOMPARE(localization.LanguageFolder(), kLanguages + QStringLiteral("German/"));
}

// An empty text in the file is expected to drop that key, here message 66. GetMessage then falls
// back to the default it is passed, while message 3 still comes from the file.
void TestLocalization::emptyTextRemovesAndLaterReplaces()
{
    TdsLocalization localization;
    QVERIFY(localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml")));
    QCOMPARE(localization.Text(QStringLiteral("Messages.ItemId66")), std::nullopt);
    QCOMPARE(localization.GetMessage(66, QStringLiteral("built in")), QStringLiteral("built in"));
    QCOMPARE(localization.GetMessage(3, QString()), QStringLiteral("Projekt fehlt!"));
    // The replaced text keeps the place of the first one.
    const auto &texts = localization.Translation();
    // The lambda gives the position of the first pair whose key matches exactly, or -1 when no
    // pair matches.
    const auto at = [&](const QString &key) {
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].first == key)
                return i;
        }
        return -1;
    };
    // Translation() keeps file order, so these two comparisons fix the relative places of three
    // keys.
    QVERIFY(at(QStringLiteral("Messages.ItemId65")) < at(QStringLiteral("Messages.ItemId3")));
    QVERIFY(at(QStringLiteral("Messages.ItemId3")) < at(QStringLiteral("Messages.Item")));
}

// The French file loads and sets a language name but yields no key/text pairs. GetMessage
// therefore returns the built-in message 65 it is given.
void TestLocalization::plainTextIsNoTranslation()
{
    TdsLocalization localization;
    QVERIFY(localization.LoadLanguageFile(kLanguages + QStringLiteral("French/Language.xml")));
    QVERIFY(localization.Translation().isEmpty());
    QCOMPARE(localization.LanguageName(), QStringLiteral("Francais"));
    QCOMPARE(localization.GetMessage(65, Trans::builtInMessage(65)), Trans::builtInMessage(65));
    localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml"));
    // Loading a file that does not exist returns false. The language name from the German load
    // stays in place.
    QVERIFY(
        !localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml.gone")));
    QCOMPARE(localization.LanguageName(), QStringLiteral("Deutsch"));
}

// Two kinds of file must be refused without touching the current state: one with no Localization
// root and one with broken XML.
void TestLocalization::fileWithoutLocalizationChangesNothing()
{
    TdsLocalization localization;
    QVERIFY(localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml")));
    // auto drops the reference, so before is a copy taken ahead of the failed loads. Comparing
    // against a reference would compare the list with itself.
    const auto before = localization.Translation();
    QVERIFY(!localization.LoadLanguageFile(QStringLiteral(TESTDATA "settings/noroot.xml")));
    QVERIFY(!localization.LoadLanguageFile(QStringLiteral(TESTDATA "settings/broken.xml")));
    QCOMPARE(localization.Translation(), before);
    QCOMPARE(localization.LanguageName(), QStringLiteral("Deutsch"));
}

void TestLocalization::deepFiles_data()
{
    // Depth 100 is the deepest nesting expected to load. Both 101 and 100,000 must be refused.
    QTest::addColumn<int>("depth"); // elements below the root
    QTest::addColumn<bool>("loads");
    QTest::newRow("deep but a language file") << 100 << true;
    QTest::newRow("one level too deep") << 101 << false;
    QTest::newRow("100,000 levels") << 100000 << false;
}

void TestLocalization::deepFiles()
{
    QFETCH(int, depth);
    QFETCH(bool, loads);
    // The document is the root, then depth nested <a> elements around a CDATA text, then a sibling
    // <b>. The <b> checks that reading goes on correctly after the deep branch closes.
    QByteArray xml = "<Localization Language=\"Deep\">";
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    xml += "<![CDATA[bottom]]>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    xml += "<b><![CDATA[after]]></b></Localization>";
    // The file is closed before loading so its bytes are on disk. QTemporaryDir deletes the folder
    // when the test returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Language.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    TdsLocalization localization;
    QCOMPARE(localization.LoadLanguageFile(path), loads);
    // A refused file must leave no keys, not even those read before the depth limit was reached.
    if (!loads) {
        QVERIFY(localization.Translation().isEmpty());
        return;
    }
    // The key is the element names below the root joined by dots. Depth 100 gives "a.a.….a" with
    // 100 parts, and the root name is not part of the key.
    QStringList key(depth, QStringLiteral("a"));
    QCOMPARE(localization.Text(key.join(QLatin1Char('.'))),
             std::optional<QString>(QStringLiteral("bottom")));
    QCOMPARE(localization.Text(QStringLiteral("b")),
             std::optional<QString>(QStringLiteral("after")));
}

// KeysForWindow returns the rest of each key after the window part, paired with its text, in file
// order. The window name is matched without regard to case, as "FrmPreferences" finds
// frmPreferences.
void TestLocalization::keysForWindow()
{
    TdsLocalization localization;
    localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml"));
    using Pair = std::pair<QString, QString>;
    const QList<Pair> expected = {
        {QStringLiteral("Caption"), QStringLiteral("Einstellungen")},
        {QStringLiteral("bbOK.Caption"), QStringLiteral("OK")},
        {QStringLiteral("cboUnits.Items.String1"), QStringLiteral("Zoll")},
        {QStringLiteral("bbCancel.Caption"), QStringLiteral("Abbrechen")},
    };
    // frmPreferencesX is another window, not a longer path of this one.
    QCOMPARE(localization.KeysForWindow(QStringLiteral("FrmPreferences")), expected);
    // Asking for the application part itself yields no pairs.
    QCOMPARE(localization.KeysForWindow(QStringLiteral("Application")), QList<Pair>());
}

// Each row lists the language ids, the stored language setting, and the index startLanguageIndex
// should pick, with -1 meaning none.
void TestLocalization::startLanguage_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("index");
    QTest::newRow("setting matches")
        << QStringList{"English", "German"} << QStringLiteral("German") << 1;
    QTest::newRow("exact comparison")
        << QStringList{"English", "German"} << QStringLiteral("german") << -1;
    QTest::newRow("no setting, two languages")
        << QStringList{"English", "German"} << QString() << -1;
    QTest::newRow("no setting, one language") << QStringList{"German"} << QString() << 0;
    QTest::newRow("other setting, one language")
        << QStringList{"German"} << QStringLiteral("French") << 0;
    QTest::newRow("no languages") << QStringList() << QStringLiteral("English") << -1;
}

// The expected rule is as follows. An exact, case-sensitive id match wins. With no match, a single
// language is chosen at index 0, while two or more, or none, give -1.
void TestLocalization::startLanguage()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, setting);
    QFETCH(int, index);
    QList<TLanguageInfo> languages;
    for (const QString &id : ids)
        languages.append(TLanguageInfo{id, id, QString(), QString()});
    QCOMPARE(startLanguageIndex(languages, setting), index);
}

// The rows fix built-in texts by 1-based number, letter for letter. Several numbers hold an empty
// text, and 151 in Strings is expected to come back empty as well.
void TestLocalization::builtInTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("filter 1")
        << "Filters" << 1
        << QStringLiteral(
               "GIF Image (*.gif)|*.gif|JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png|All "
               "Support Image (*.gif, *.jpg, *.png)|*.gif;*.jpg;*.png");
    QTest::newRow("filter 7") << "Filters" << 7
                              << QStringLiteral("Unicode Text Format (*.txt)|*.txt");
    QTest::newRow("filter 12") << "Filters" << 12 << QStringLiteral("Project Files (*.cv5)|*.cv5");
    QTest::newRow("filter 13 empty") << "Filters" << 13 << QString();
    QTest::newRow("message 9") << "Messages" << 9
                               << QStringLiteral(
                                      "Are you sure to apply this map color theme?%s(Please note "
                                      "that all color setting will be resetted.)");
    QTest::newRow("message 28 unused") << "Messages" << 28 << QString();
    // The expected text copies the built-in wording exactly, spelling included, so this row fails
    // if that wording is changed.
    QTest::newRow("message 72 typo kept")
        << "Messages" << 72
        << QStringLiteral("Fail to update! The total number of colums does not match!");
    QTest::newRow("message 91") << "Messages" << 91
                                << QStringLiteral("%s icon(s) added to [%s] category!");
    QTest::newRow("message 100") << "Messages" << 100 << QString();
    QTest::newRow("string 56") << "Strings" << 56 << QStringLiteral("All Icons");
    QTest::newRow("string 90 trailing blank") << "Strings" << 90 << QStringLiteral("Map ID: ");
    QTest::newRow("string 107 quotes")
        << "Strings" << 107
        << QStringLiteral("You can add multiple range limits using comma \",\" as the separator "
                          "e.g. 0, 10, 20, 30, 40");
    QTest::newRow("string 109 unused") << "Strings" << 109 << QString();
    QTest::newRow("string 135") << "Strings" << 135 << QStringLiteral("Options");
    QTest::newRow("string 150") << "Strings" << 150 << QString();
    QTest::newRow("out of range") << "Strings" << 151 << QString();
}

// Any table name other than Filters or Messages is read through Trans::String.
void TestLocalization::builtInTexts()
{
    QFETCH(QString, table);
    QFETCH(int, number);
    QFETCH(QString, text);
    const QString current = table == QStringLiteral("Filters")    ? Trans::Filter(number)
                            : table == QStringLiteral("Messages") ? Trans::Message(number)
                                                                  : Trans::String(number);
    QCOMPARE(current, text);
}

// A file holding only message 65 must change only that entry once it is applied. The loops run
// from 1 to each count inclusive, matching the 1-based numbering.
void TestLocalization::message65AloneTranslatesOnlyIt()
{
    TdsLocalization localization;
    QVERIFY(localization.LoadLanguageFile(QStringLiteral(TESTDATA "settings/message65.xml")));
    Trans::translateTexts(localization);
    QCOMPARE(Trans::Message(65), QStringLiteral("Choose a data file, please"));
    for (int i = 1; i <= Trans::kMessageCount; ++i) {
        if (i != 65)
            QCOMPARE(Trans::Message(i), Trans::builtInMessage(i));
    }
    for (int i = 1; i <= Trans::kStringCount; ++i)
        QCOMPARE(Trans::String(i), Trans::builtInString(i));
    for (int i = 1; i <= Trans::kFilterCount; ++i)
        QCOMPARE(Trans::Filter(i), Trans::builtInFilter(i));
}

// Each translateTexts call starts again from the built-in texts. So filter 9 and message 3, which
// the second file lacks, go back to English instead of keeping the German. InitTexts then undoes
// the file's message 65.
void TestLocalization::tablesFollowTheLoadedLanguage()
{
    TdsLocalization localization;
    localization.LoadLanguageFile(kLanguages + QStringLiteral("German/Language.xml"));
    Trans::translateTexts(localization);
    QCOMPARE(Trans::Filter(9), QStringLiteral("Projekte (*.cv5)|*.cv5"));
    QCOMPARE(Trans::Message(3), QStringLiteral("Projekt fehlt!"));
    localization.LoadLanguageFile(QStringLiteral(TESTDATA "settings/message65.xml"));
    Trans::translateTexts(localization);
    QCOMPARE(Trans::Filter(9), Trans::builtInFilter(9));
    QCOMPARE(Trans::Message(3), QStringLiteral("Project does not exist!"));
    Trans::InitTexts();
    QCOMPARE(Trans::Message(65), QStringLiteral("Please select a data file to import!"));
}

// Each %s takes the next argument in order. Trans::String(58) supplies "Custom Icons" for the
// second %s of message 91. A %s with no argument left becomes empty ("a%sb%sc" with one argument
// gives "a1bc"), and a % not followed by s stays as it is.
void TestLocalization::format()
{
    QCOMPARE(Trans::Format(Trans::Message(91), {QStringLiteral("2"), Trans::String(58)}),
             QStringLiteral("2 icon(s) added to [Custom Icons] category!"));
    QCOMPARE(Trans::Format(QStringLiteral("a%sb%sc"), {QStringLiteral("1")}),
             QStringLiteral("a1bc"));
    QCOMPARE(Trans::Format(QStringLiteral("100%"), {}), QStringLiteral("100%"));
}

// The assembled help text must have every %s filled, begin and contain the given pieces, and hold
// exactly nine newlines.
void TestLocalization::dataFileFormatText()
{
    const QString text = Trans::dataFileFormatText();
    QVERIFY(text.startsWith(QStringLiteral("Unicode text format (.txt) \n - UCS-2 Little Endian")));
    QVERIFY(text.contains(QStringLiteral("separated by a TAB \n\n Data File \n - Must include")));
    QVERIFY(!text.contains(QStringLiteral("%s")));
    QCOMPARE(text.count(QLatin1Char('\n')), 9);
}

// The parts are the key after the control name. itemsIndex is expected to accept exactly two
// parts: Items, then either String<n> or a bare number, with n not negative.
void TestLocalization::itemIndex_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("expected"); // -1: not an item
    QTest::newRow("Items.String0") << QStringList{"Items", "String0"} << 0;
    QTest::newRow("Items.String9") << QStringList{"Items", "String9"} << 9;
    QTest::newRow("Items.12") << QStringList{"Items", "12"} << 12;
    QTest::newRow("negative") << QStringList{"Items", "String-1"} << -1;
    QTest::newRow("not a number") << QStringList{"Items", "StringX"} << -1;
    QTest::newRow("Items alone") << QStringList{"Items"} << -1;
    QTest::newRow("three parts") << QStringList{"Items", "String1", "Text"} << -1;
    QTest::newRow("not Items") << QStringList{"Lines", "String1"} << -1;
}

void TestLocalization::itemIndex()
{
    QFETCH(QStringList, parts);
    QFETCH(int, expected);
    // value_or(-1) turns "not an item" into the -1 used by the int column.
    const std::optional<int> index = TranslationPath::itemsIndex(parts);
    QCOMPARE(index.value_or(-1), expected);
}

// Only the single-part paths Title, Hint and HelpFile map to an application target. Other names,
// and longer paths, give None.
void TestLocalization::applicationTargets()
{
    using TranslationPath::Target;
    QCOMPARE(TranslationPath::applicationTarget({QStringLiteral("Title")}),
             Target::ApplicationTitle);
    QCOMPARE(TranslationPath::applicationTarget({QStringLiteral("Hint")}), Target::ApplicationHint);
    QCOMPARE(TranslationPath::applicationTarget({QStringLiteral("HelpFile")}),
             Target::ApplicationHelpFile);
    QCOMPARE(TranslationPath::applicationTarget({QStringLiteral("Icon")}), Target::None);
    QCOMPARE(TranslationPath::applicationTarget({QStringLiteral("Title"), QStringLiteral("X")}),
             Target::None);
}

// Caption maps to windowTitle when the second argument is true and to text otherwise. Name yields
// an empty string, and a name the table does not map passes through unchanged.
void TestLocalization::qtPropertyNames()
{
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("Caption"), true),
             QStringLiteral("windowTitle"));
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("Caption"), false),
             QStringLiteral("text"));
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("Hint"), false),
             QStringLiteral("toolTip"));
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("Text"), false),
             QStringLiteral("text"));
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("Name"), false), QString());
    QCOMPARE(TranslationPath::qtPropertyName(QStringLiteral("placeholderText"), false),
             QStringLiteral("placeholderText"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
