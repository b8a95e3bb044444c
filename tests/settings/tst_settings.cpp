// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/appsetting.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Missing parent folders are created first. The QFile closes when it leaves scope, so the bytes
// are on disk once the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each private slot is one test, and the _data slots supply rows.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void iniReadsLikeTheProfileFunctions();
    void iniReadsUtf16();
    void iniWritesInPlaceAndErases();

    void missingFileGivesReadDefaults();
    void defaultsWriteEverySection();
    void roundTrip();
    void typedValues_data();
    void typedValues();
    void emptyLanguageIsNoLanguage();
    void unknownSectionsSurviveSave();
    void ftpPasswordStaysOutOfFile();

    void recentAddMovesToFront();
    void recentAddDropsOldest();
    void recentAddIgnoresCase();
    void recentLoadDropsMissingAndCloses();
    void recentMapsAndIconsNeedTheirFolders();

    void pageIndex_data();
    void pageIndex();
    void customColorDialogStrings();
    void customColorValues();
    void settingsFileLocation();

private:
    // mDir is created with the test object and shared by every test, so tests that reuse a file
    // name overwrite each other's file. Tests that need an empty folder make their own
    // QTemporaryDir.
    QTemporaryDir mDir;
};

// The text mixes CRLF lines, a ';' comment, padded keys and values, a quoted value, a repeated
// key, a line without '=', and a second section whose name differs only in case.
void TestSettings::iniReadsLikeTheProfileFunctions()
{
    IniFile ini;
    ini.loadFromText(
        QStringLiteral("; comment\r\n[Misc]\r\n  Key = spaced value  \r\nquoted=\"a b \"\r\n"
                       "key=second copy\r\nnoequals\r\n[misc]\r\nOther=1\r\n"));
    // Section and key names match without regard to case, blanks around key and value are trimmed,
    // and the first "key" line wins over "second copy".
    QCOMPARE(ini.readString(QStringLiteral("MISC"), QStringLiteral("key")),
             QStringLiteral("spaced value"));
    // The quotes are removed, but the blank inside them is kept.
    QCOMPARE(ini.readString(QStringLiteral("Misc"), QStringLiteral("Quoted")),
             QStringLiteral("a b "));
    // The first of duplicate sections answers, as on Windows.
    QCOMPARE(
        ini.readString(QStringLiteral("Misc"), QStringLiteral("Other"), QStringLiteral("dflt")),
        QStringLiteral("dflt"));
    QCOMPARE(ini.readString(QStringLiteral("Nope"), QStringLiteral("Key"), QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    // A line with no '=' does not create a key.
    QVERIFY(!ini.hasKey(QStringLiteral("Misc"), QStringLiteral("noequals")));
}

// The file is written as UTF-16 little-endian after a two-byte mark. The non-ASCII letter in the
// path makes a wrong decoding show up in the compared value.
void TestSettings::iniReadsUtf16()
{
    const QString path = mDir.filePath(QStringLiteral("utf16.ini"));
    const QString text = QStringLiteral("[Preference]\r\nOpenPath=C:\\Karten\\Ärger\r\n");
    QByteArray bytes("\xFF\xFE");
    // Each character is written low byte first, then high byte.
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    writeFile(path, bytes);
    IniFile ini;
    QVERIFY(ini.Load(path));
    QCOMPARE(ini.readString(QStringLiteral("Preference"), QStringLiteral("OpenPath")),
             QStringLiteral("C:\\Karten\\Ärger"));
}

// writeString updates the first section matching without regard to case, so "a"/"X" changes x in
// [A], keeping the spelling x. A new key goes to the end of its section and a new section goes to
// the end of the file. An empty value still writes "k=", and toBytes writes CRLF line ends.
void TestSettings::iniWritesInPlaceAndErases()
{
    IniFile ini;
    ini.loadFromText(QStringLiteral("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n"));
    ini.writeString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    ini.writeString(QStringLiteral("B"), QStringLiteral("new"), QStringLiteral("é"));
    ini.writeString(QStringLiteral("C"), QStringLiteral("k"), QString());
    QCOMPARE(
        ini.toBytes(),
        QByteArray(
            "[A]\r\nx=10\r\ny=2\r\n[B]\r\nz=3\r\nnew=\xC3\xA9\r\n[a]\r\nw=4\r\n[C]\r\nk=\r\n"));
    // Erasing A removes both [A] and [a], leaving only B and C.
    ini.eraseSection(QStringLiteral("A"));
    QCOMPARE(ini.Sections(), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
}

// A missing file counts as a successful load and resets every field to its default. That
// overwrites the German language and theme 4 set just before.
void TestSettings::missingFileGivesReadDefaults()
{
    TcvAppSetting settings(mDir.path());
    settings.Language.Language = QStringLiteral("German");
    settings.MapColorTheme.ThemeIndex = 4;
    QVERIFY(settings.LoadFromFile(mDir.filePath(QStringLiteral("missing.ini"))));
    QCOMPARE(settings.Misc.CompressDataFile, true);
    QCOMPARE(settings.Language.Language, QString());
    QCOMPARE(settings.FtpSetting.FtpPort, QStringLiteral("21"));
    QCOMPARE(settings.FtpSetting.FtpMode, QStringLiteral("passive"));
    QCOMPARE(settings.SelectMapTemplate.ThumbView, true);
    QCOMPARE(settings.PreviewReminder.ShowReminder, true);
    QCOMPARE(settings.MapColorTheme.ThemeIndex, -1);
    QCOMPARE(settings.MarkerIcon.CategoryIndex, -1);
    QCOMPARE(settings.RecentProject.Count(), 0);
    for (int i = 0; i < TcvCustomColorSection::kCount; ++i)
        QCOMPARE(settings.CustomColor.Value(i), QStringLiteral("FFFFFFFF"));
}

// The defaults are saved into folders that do not exist yet and compared byte for byte with a
// reference file, so any change in section order, key order or default value shows up here.
void TestSettings::defaultsWriteEverySection()
{
    TcvAppSetting settings(mDir.path());
    QVERIFY(settings.LoadFromFile(mDir.filePath(QStringLiteral("missing.ini"))));
    const QString path = mDir.filePath(QStringLiteral("sub/folder/defaults.ini"));
    QVERIFY(settings.SaveToFile(path));
    QCOMPARE(readFile(path), readFile(QStringLiteral(TESTDATA "settings/defaults.ini")));
}

void TestSettings::roundTrip()
{
    // The project file must exist because loading drops recent entries whose file is missing, and
    // then the Items comparison below would fail.
    const QString project = mDir.filePath(QStringLiteral("a.cv5"));
    writeFile(project, "zip");
    TcvAppSetting settings(mDir.path());
    settings.Misc.CompressDataFile = false;
    settings.Language.Language = QStringLiteral("Español");
    settings.Preference.OpenPath = QStringLiteral("/home/ana/mapas");
    settings.FtpSetting.FtpHost = QStringLiteral("ftp.example.org");
    settings.FtpSetting.FtpMode = QStringLiteral("active");
    settings.FtpSetting.FtpSecurity = QStringLiteral("tls");
    settings.RecentProject.Add(project);
    settings.MapColorTheme.ThemeIndex = 11;
    settings.SelectMapTemplate.ThumbView = false;
    settings.GeometryAbbrStyle.CategoryIndex = 3;
    settings.PreviewReminder.ShowReminder = false;
    settings.CustomColor.SetValue(2, QStringLiteral("4080FF"));
    const QString path = mDir.filePath(QStringLiteral("roundtrip.ini"));
    QVERIFY(settings.SaveToFile(path));

    TcvAppSetting loaded(mDir.path());
    QVERIFY(loaded.LoadFromFile(path));
    QCOMPARE(loaded.Misc.CompressDataFile, false);
    QCOMPARE(loaded.Language.Language, QStringLiteral("Español"));
    QCOMPARE(loaded.Preference.OpenPath, QStringLiteral("/home/ana/mapas"));
    QCOMPARE(loaded.FtpSetting.FtpHost, QStringLiteral("ftp.example.org"));
    QCOMPARE(loaded.FtpSetting.FtpMode, QStringLiteral("active"));
    QCOMPARE(loaded.FtpSetting.FtpSecurity, QStringLiteral("tls"));
    QCOMPARE(loaded.RecentProject.Items(), QStringList{project});
    QCOMPARE(loaded.MapColorTheme.ThemeIndex, 11);
    QCOMPARE(loaded.SelectMapTemplate.ThumbView, false);
    QCOMPARE(loaded.GeometryAbbrStyle.CategoryIndex, 3);
    QCOMPARE(loaded.PreviewReminder.ShowReminder, false);
    QCOMPARE(loaded.CustomColor.Value(2), QStringLiteral("4080FF"));

    // Saving what was loaded gives the same bytes.
    const QString again = mDir.filePath(QStringLiteral("again.ini"));
    // Loading and saving again must not reorder, add or drop any line.
    QVERIFY(loaded.SaveToFile(again));
    QCOMPARE(readFile(again), readFile(path));
}

// One stored text is read both as a bool and as an int. Any non-zero number is true, blanks around
// the number are trimmed, and text that is not a number leaves the defaults of true and -1.
void TestSettings::typedValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("thumbView");
    QTest::addColumn<int>("categoryIndex");

    QTest::newRow("zero") << QStringLiteral("0") << false << 0;
    QTest::newRow("one") << QStringLiteral("1") << true << 1;
    QTest::newRow("any non-zero is true") << QStringLiteral("2") << true << 2;
    QTest::newRow("negative") << QStringLiteral("-3") << true << -3;
    QTest::newRow("not a number takes the default") << QStringLiteral("abc") << true << -1;
    QTest::newRow("empty takes the default") << QString() << true << -1;
    QTest::newRow("blanks around") << QStringLiteral(" 5 ") << true << 5;
}

void TestSettings::typedValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, thumbView);
    QFETCH(int, categoryIndex);
    const QString path = mDir.filePath(QStringLiteral("typed.ini"));
    // The two %1 markers are filled by the single arg call.
    writeFile(path, QStringLiteral("[SelectMapTemplate]\nThumbView=%1\nCategoryIndex=%1\n")
                        .arg(stored)
                        .toUtf8());
    TcvAppSetting settings(mDir.path());
    settings.LoadFromFile(path);
    QCOMPARE(settings.SelectMapTemplate.ThumbView, thumbView);
    QCOMPARE(settings.SelectMapTemplate.CategoryIndex, categoryIndex);
}

// An empty Language value must read back as no language, as if the key were absent.
void TestSettings::emptyLanguageIsNoLanguage()
{
    const QString path = mDir.filePath(QStringLiteral("language.ini"));
    writeFile(path, "[Language]\nLanguage=\n");
    TcvAppSetting settings(mDir.path());
    settings.LoadFromFile(path);
    QCOMPARE(settings.Language.Language, QString());
}

// The Future section is kept through the save. In Misc, the Old key is not kept and only
// CompressDataFile remains, with its loaded value.
void TestSettings::unknownSectionsSurviveSave()
{
    const QString path = mDir.filePath(QStringLiteral("unknown.ini"));
    writeFile(path, "[Future]\nFeature=on\n[Misc]\nCompressDataFile=0\nOld=1\n");
    TcvAppSetting settings(mDir.path());
    settings.LoadFromFile(path);
    QVERIFY(settings.SaveToFile(path));
    IniFile ini;
    QVERIFY(ini.Load(path));
    QCOMPARE(ini.readString(QStringLiteral("Future"), QStringLiteral("Feature")),
             QStringLiteral("on"));
    // Our own sections are rewritten whole.
    QCOMPARE(ini.Keys(QStringLiteral("Misc")), QStringList{QStringLiteral("CompressDataFile")});
    QCOMPARE(ini.readString(QStringLiteral("Misc"), QStringLiteral("CompressDataFile")),
             QStringLiteral("0"));
}

void TestSettings::ftpPasswordStaysOutOfFile()
{
    const QString path = mDir.filePath(QStringLiteral("ftp.ini"));
    writeFile(path, "[FtpSetting]\nFtpHost=host\nFtpPass=secret\n");
    TcvAppSetting settings(mDir.path());
    settings.LoadFromFile(path);
    // An old file's password is still handed over, so the upload window can move it.
    QCOMPARE(settings.FtpSetting.FtpPass, QStringLiteral("secret"));
    // Saving leaves the FtpPass key out while the host key in the same section is still written.
    QVERIFY(settings.SaveToFile(path));
    QVERIFY(!readFile(path).contains("secret"));
    QVERIFY(readFile(path).contains("FtpHost=host"));
}

// Add puts a path first. Re-adding b moves it to the front instead of listing it twice. The /p/
// paths do not exist, so Add does not check for files.
void TestSettings::recentAddMovesToFront()
{
    TcvAppSetting settings(mDir.path());
    auto &recent = settings.RecentProject;
    recent.Add(QStringLiteral("/p/c.cv5"));
    recent.Add(QStringLiteral("/p/b.cv5"));
    recent.Add(QStringLiteral("/p/a.cv5"));
    recent.Add(QStringLiteral("/p/b.cv5"));
    QCOMPARE(recent.Items(), QStringList({QStringLiteral("/p/b.cv5"), QStringLiteral("/p/a.cv5"),
                                          QStringLiteral("/p/c.cv5")}));
    QCOMPARE(recent.Count(), 3);
    recent.Clear();
    QCOMPARE(recent.Count(), 0);
}

// A fresh folder keeps the existence checks on load apart from other tests' files. With the limit
// of 5, six adds keep p6 down to p2: Item(0) is files[5], Item(4) is files[1], and p1 is dropped.
void TestSettings::recentAddDropsOldest()
{
    QTemporaryDir dir;
    TcvAppSetting settings(dir.path());
    QCOMPARE(settings.RecentProject.MaxCount(), 5);
    QCOMPARE(settings.RecentlyUsedMap.MaxCount(), 8);
    QCOMPARE(settings.RecentlyUsedIcon.MaxCount(), 16);
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files.append(dir.filePath(QStringLiteral("p%1.cv5").arg(i)));
        writeFile(files.last(), "zip");
        settings.RecentProject.Add(files.last());
    }
    QCOMPARE(settings.RecentProject.Count(), 5);
    QCOMPARE(settings.RecentProject.Item(0), files[5]);
    QCOMPARE(settings.RecentProject.Item(4), files[1]);
    const QString path = dir.filePath(QStringLiteral("recent.ini"));
    QVERIFY(settings.SaveToFile(path));
    IniFile ini;
    ini.Load(path);
    // Saved entries are numbered from 0 in list order.
    QCOMPARE(ini.Keys(QStringLiteral("RecentProject")),
             QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("3"), QStringLiteral("4")}));
}

// PIN.PNG matches Pin.png without regard to case. It replaces that entry, moves it to the front,
// and keeps the newest spelling.
void TestSettings::recentAddIgnoresCase()
{
    TcvAppSetting settings(mDir.path());
    auto &icons = settings.RecentlyUsedIcon;
    icons.Add(QStringLiteral("Pin.png"));
    icons.Add(QStringLiteral("star.png"));
    icons.Add(QStringLiteral("PIN.PNG"));
    QCOMPARE(icons.Items(), QStringList({QStringLiteral("PIN.PNG"), QStringLiteral("star.png")}));
}

// Key 1 is absent, key 2 names a missing file, key 4 is blank, and key 5 repeats key 0, so only
// two entries survive, in key order.
void TestSettings::recentLoadDropsMissingAndCloses()
{
    QTemporaryDir dir;
    const QString kept0 = dir.filePath(QStringLiteral("first.cv5"));
    const QString kept3 = dir.filePath(QStringLiteral("fourth.cv5"));
    writeFile(kept0, "zip");
    writeFile(kept3, "zip");
    const QString path = dir.filePath(QStringLiteral("gaps.ini"));
    writeFile(path, QStringLiteral("[RecentProject]\n0=%1\n2=%2\n3=%3\n4=   \n5=%1\n")
                        .arg(kept0, dir.filePath(QStringLiteral("gone.cv5")), kept3)
                        .toUtf8());
    TcvAppSetting settings(dir.path());
    settings.LoadFromFile(path);
    QCOMPARE(settings.RecentProject.Items(), QStringList({kept0, kept3}));
    // A folder is not a project file.
    settings.RecentProject.Add(dir.path());
    // The folder is stored as entry 0, so it is the load that must reject it. The load also
    // replaces the list, discarding the folder added a moment ago.
    writeFile(path,
              QStringLiteral("[RecentProject]\n0=%1\n1=%2\n").arg(dir.path(), kept3).toUtf8());
    settings.LoadFromFile(path);
    QCOMPARE(settings.RecentProject.Items(), QStringList{kept3});

    // Adding kept0 puts it first, so kept3 is renumbered to key 1 on save.
    settings.RecentProject.Add(kept0);
    QVERIFY(settings.SaveToFile(path));
    IniFile ini;
    ini.Load(path);
    QCOMPARE(ini.Keys(QStringLiteral("RecentProject")),
             QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    QCOMPARE(ini.readString(QStringLiteral("RecentProject"), QStringLiteral("1")), kept3);
}

// Map entries must name a folder under maps/ in the program folder: 7 is a file and 202 is absent.
// Icon entries must name a file under mapicons/, and folder.png is a folder. The program folder
// comes from the constructor argument.
void TestSettings::recentMapsAndIconsNeedTheirFolders()
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("maps/101"));
    writeFile(program.filePath(QStringLiteral("maps/7")), "a file, not a template folder");
    writeFile(program.filePath(QStringLiteral("mapicons/pins/red.png")), "png");
    QDir(program.path()).mkpath(QStringLiteral("mapicons/folder.png"));
    const QString path = program.filePath(QStringLiteral("lists.ini"));
    writeFile(path, "[RecentlyUsedMap]\n0=7\n1=101\n2=202\n"
                    "[RecentlyUsedIcon]\n0=folder.png\n1=pins/red.png\n2=blue.png\n");
    TcvAppSetting settings(program.path());
    settings.LoadFromFile(path);
    QCOMPARE(settings.RecentlyUsedMap.Items(), QStringList{QStringLiteral("101")});
    QCOMPARE(settings.RecentlyUsedIcon.Items(), QStringList{QStringLiteral("pins/red.png")});
}

// The rows expect a stored index inside 0 to pages - 1 to be returned unchanged and anything else
// to give 0. For example, 5 of 5 pages gives 0.
void TestSettings::pageIndex_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << -1 << 5 << 0;
    QTest::newRow("in range") << 3 << 5 << 3;
    QTest::newRow("last") << 4 << 5 << 4;
    QTest::newRow("one past") << 5 << 5 << 0;
    QTest::newRow("seven of five") << 7 << 5 << 0;
    QTest::newRow("below -1") << -4 << 5 << 0;
}

void TestSettings::pageIndex()
{
    QFETCH(int, stored);
    QFETCH(int, pages);
    QFETCH(int, expected);
    TcvMapTitleStyleSection section;
    section.CategoryIndex = stored;
    QCOMPARE(section.PageIndex(pages), expected);
}

// Sixteen lines are named ColorA to ColorP, one per slot from 0 to 15, and unset slots show
// FFFFFFFF.
void TestSettings::customColorDialogStrings()
{
    TcvCustomColorSection colors;
    colors.SetValue(0, QStringLiteral("FF8040"));
    const QStringList lines = colors.ToColorDialogStrings();
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.first(), QStringLiteral("ColorA=FF8040"));
    QCOMPARE(lines.last(), QStringLiteral("ColorP=FFFFFFFF"));

    // Values come back by position, whatever the keys say; at most eight characters.
    QStringList fromDialog = lines;
    fromDialog[1] = QStringLiteral("ColorX=123456789");
    fromDialog[2] = QStringLiteral("ColorC=");
    colors.FromColorDialogStrings(fromDialog);
    QCOMPARE(colors.Value(0), QStringLiteral("FF8040"));
    QCOMPARE(colors.Value(1), QStringLiteral("12345678"));
    QCOMPARE(colors.Value(2), QString());
    QCOMPARE(colors.Value(15), QStringLiteral("FFFFFFFF"));
}

void TestSettings::customColorValues()
{
    TcvCustomColorSection colors;
    TColor color = 0;
    // Color returns false for a slot still holding its default value.
    QVERIFY(!colors.Color(0, color));
    colors.SetColor(0, rgbColor(0xFF, 0x80, 0x40));
    // Colour references read blue, green, red from the high byte down.
    QCOMPARE(colors.Value(0), QStringLiteral("4080FF"));
    QVERIFY(colors.Color(0, color));
    QCOMPARE(color, rgbColor(0xFF, 0x80, 0x40));
    // Black is written as six zeros, not as an empty value.
    colors.SetColor(1, 0);
    QCOMPARE(colors.Value(1), QStringLiteral("000000"));
}

// ProgramFolder defaults to the application folder with a trailing slash. DefaultFileName puts the
// settings file in the given program folder when that folder exists, and otherwise in a fixed
// subfolder of the generic config location.
void TestSettings::settingsFileLocation()
{
    QCOMPARE(TcvAppSetting().ProgramFolder(),
             QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QTemporaryDir program;
    QCOMPARE(TcvAppSetting::DefaultFileName(program.path()),
             program.filePath(QStringLiteral("CartavoHTML5.ini")));
    const QString missing = program.filePath(QStringLiteral("no/such/folder"));
    QCOMPARE(TcvAppSetting::DefaultFileName(missing),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Cartavo_HTML5/CartavoHTML5.ini"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
