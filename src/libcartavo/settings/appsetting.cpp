// SPDX-License-Identifier: GPL-3.0-or-later
#include "appsetting.h"

#include "base/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace IniValues {

namespace {
// An integer as the profile functions read one: optional sign and digits; else nothing.
bool toInteger(const QString &text, int &value)
{
    bool ok = false;
    // Base 10 on the trimmed text: " 12 " gives 12, "-3" gives -3, while "1.5", "0x10" and "" fail
    // and leave value as it was.
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}
} // namespace

bool readBool(const IniFile &ini, const QString &section, const QString &key, bool defaultValue)
{
    // Any integer other than 0 reads as true, so "2" is true. Text that is not an integer gives
    // the default.
    return readInteger(ini, section, key, defaultValue ? 1 : 0) != 0;
}

int readInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue)
{
    int value = defaultValue;
    // A missing key and a value that is not an integer both give the default.
    if (!ini.hasKey(section, key) || !toInteger(ini.readString(section, key), value))
        return defaultValue;
    return value;
}

void writeBool(IniFile &ini, const QString &section, const QString &key, bool value)
{
    // Bools are stored as "1" or "0", which readBool reads back through readInteger.
    ini.writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeInteger(IniFile &ini, const QString &section, const QString &key, int value)
{
    ini.writeString(section, key, QString::number(value));
}

} // namespace IniValues

using namespace IniValues;

void TcvMiscSection::Load(const IniFile &ini, const QString &section)
{
    // Without the key, data files are compressed.
    CompressDataFile = readBool(ini, section, QStringLiteral("CompressDataFile"), true);
}

void TcvMiscSection::Save(IniFile &ini, const QString &section) const
{
    writeBool(ini, section, QStringLiteral("CompressDataFile"), CompressDataFile);
}

void TcvLanguageSection::Load(const IniFile &ini, const QString &section)
{
    Language = ini.readString(section, QStringLiteral("Language"));
}

void TcvLanguageSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("Language"), Language);
}

void TcvPreferenceSection::Load(const IniFile &ini, const QString &section)
{
    OpenPath = ini.readString(section, QStringLiteral("OpenPath"));
    SavePath = ini.readString(section, QStringLiteral("SavePath"));
    PublishPath = ini.readString(section, QStringLiteral("PublishPath"));
}

void TcvPreferenceSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("OpenPath"), OpenPath);
    ini.writeString(section, QStringLiteral("SavePath"), SavePath);
    ini.writeString(section, QStringLiteral("PublishPath"), PublishPath);
}

void TcvFtpSection::Load(const IniFile &ini, const QString &section)
{
    FtpHost = ini.readString(section, QStringLiteral("FtpHost"));
    FtpUser = ini.readString(section, QStringLiteral("FtpUser"));
    FtpPass = ini.readString(section, QStringLiteral("FtpPass"));
    FtpDir = ini.readString(section, QStringLiteral("FtpDir"));
    // Port, mode and security have defaults ("21", "passive", "none") for a file without those
    // keys; the other values default to empty.
    FtpPort = ini.readString(section, QStringLiteral("FtpPort"), QStringLiteral("21"));
    FtpMode = ini.readString(section, QStringLiteral("FtpMode"), QStringLiteral("passive"));
    FtpSecurity = ini.readString(section, QStringLiteral("FtpSecurity"), QStringLiteral("none"));
}

void TcvFtpSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("FtpHost"), FtpHost);
    ini.writeString(section, QStringLiteral("FtpUser"), FtpUser);
    ini.writeString(section, QStringLiteral("FtpDir"), FtpDir);
    ini.writeString(section, QStringLiteral("FtpPort"), FtpPort);
    ini.writeString(section, QStringLiteral("FtpMode"), FtpMode);
    ini.writeString(section, QStringLiteral("FtpSecurity"), FtpSecurity);
}

void TcvSharingSection::Load(const IniFile &ini, const QString &section)
{
    // Stray spaces around a stored server are removed on load.
    ShareServer = ini.readString(section, QStringLiteral("ShareServer")).trimmed();
}

void TcvSharingSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("ShareServer"), ShareServer);
}

void RecentListSection::Add(const QString &text)
{
    for (qsizetype i = 0; i < mItems.size(); ++i) {
        // Duplicates are found ignoring case, and the new spelling replaces the old one at the
        // front: adding "A.cvp" to ["b.cvp", "a.cvp"] gives ["A.cvp", "b.cvp"].
        if (mItems[i].compare(text, Qt::CaseInsensitive) == 0) {
            mItems.removeAt(i);
            break;
        }
    }
    mItems.prepend(text);
    // Entries past mMaxCount drop off the end, so the oldest go first.
    while (mItems.size() > mMaxCount)
        mItems.removeLast();
}

void RecentListSection::Load(const IniFile &ini, const QString &section)
{
    Clear();
    // Keys are "0" up to mMaxCount - 1. Blank values and those that Exists rejects are skipped, so
    // the list closes up and the next Save renumbers it from "0".
    for (int k = 0; k < mMaxCount; ++k) {
        const QString value = ini.readString(section, QString::number(k));
        if (!value.trimmed().isEmpty() && Exists(value))
            mItems.append(value);
    }
}

void RecentListSection::Save(IniFile &ini, const QString &section) const
{
    // The section is erased first, so keys left over from a longer earlier list do not come back
    // on the next Load.
    ini.eraseSection(section);
    ini.ensureSection(section);
    for (int i = 0; i < mItems.size(); ++i)
        ini.writeString(section, QString::number(i), mItems[i]);
}

bool TcvRecentProjectSection::Exists(const QString &value) const
{
    // Only an existing file counts as a recent project; folders and missing files are dropped.
    return QFileInfo(value).isFile();
}

bool TcvRecentlyUsedMapSection::Exists(const QString &value) const
{
    // Only a plain folder name counts, so a stored value cannot point outside maps/.
    if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) ||
        value == QStringLiteral("..") || value == QStringLiteral("."))
        return false;
    return QFileInfo(mProgramFolder + QStringLiteral("maps/") + value).isDir();
}

bool TcvRecentlyUsedIconSection::Exists(const QString &value) const
{
    // A recent icon counts only while its file is present under the program folder's "mapicons/".
    return QFileInfo(mProgramFolder + QStringLiteral("mapicons/") + value).isFile();
}

void TcvMapColorThemeSection::Load(const IniFile &ini, const QString &section)
{
    // -1 stands for no theme chosen whenever the key is missing or not an integer.
    ThemeIndex = readInteger(ini, section, QStringLiteral("ThemeIndex"), -1);
}

void TcvMapColorThemeSection::Save(IniFile &ini, const QString &section) const
{
    writeInteger(ini, section, QStringLiteral("ThemeIndex"), ThemeIndex);
}

void TcvSelectMapTemplateSection::Load(const IniFile &ini, const QString &section)
{
    CategoryIndex = readInteger(ini, section, QStringLiteral("CategoryIndex"), -1);
    ThumbView = readBool(ini, section, QStringLiteral("ThumbView"), true);
}

void TcvSelectMapTemplateSection::Save(IniFile &ini, const QString &section) const
{
    writeInteger(ini, section, QStringLiteral("CategoryIndex"), CategoryIndex);
    writeBool(ini, section, QStringLiteral("ThumbView"), ThumbView);
}

int CategoryIndexSection::PageIndex(int pageCount) const
{
    // An out-of-range stored index, including the default -1, gives page 0; for example, with
    // pageCount 3 a stored 5 gives 0.
    return CategoryIndex >= 0 && CategoryIndex < pageCount ? CategoryIndex : 0;
}

void CategoryIndexSection::Load(const IniFile &ini, const QString &section)
{
    CategoryIndex = readInteger(ini, section, QStringLiteral("CategoryIndex"), -1);
}

void CategoryIndexSection::Save(IniFile &ini, const QString &section) const
{
    writeInteger(ini, section, QStringLiteral("CategoryIndex"), CategoryIndex);
}

void TcvPreviewReminderSection::Load(const IniFile &ini, const QString &section)
{
    ShowReminder = readBool(ini, section, QStringLiteral("ShowReminder"), true);
}

void TcvPreviewReminderSection::Save(IniFile &ini, const QString &section) const
{
    writeBool(ini, section, QStringLiteral("ShowReminder"), ShowReminder);
}

// kEmpty marks a slot with no custom color; Color reports false for it, compared ignoring case.
const QString TcvCustomColorSection::kEmpty = QStringLiteral("FFFFFFFF");

TcvCustomColorSection::TcvCustomColorSection()
{
    // Every slot starts as kEmpty, so mValues always holds exactly kCount entries and the index
    // loops below stay in range.
    for (int i = 0; i < kCount; ++i)
        mValues.append(kEmpty);
}

QString TcvCustomColorSection::Key(int index)
{
    // Keys run from "ColorA" upward by index, so index 2 gives "ColorC".
    return QStringLiteral("Color") + QChar(QLatin1Char('A').unicode() + index);
}

void TcvCustomColorSection::SetValue(int index, const QString &value)
{
    if (index >= 0 && index < kCount)
        mValues[index] = value;
}

QStringList TcvCustomColorSection::ToColorDialogStrings() const
{
    QStringList lines;
    // Each line has the form "ColorA=" plus the stored value, the form FromColorDialogStrings
    // reads back.
    for (int i = 0; i < kCount; ++i)
        lines.append(Key(i) + QLatin1Char('=') + mValues[i]);
    return lines;
}

// Lines are matched to slots by position, not by their key. Extra lines are ignored, and when
// fewer lines are given the remaining slots keep their values.
void TcvCustomColorSection::FromColorDialogStrings(const QStringList &lines)
{
    // "ColorX=" is seven characters; the value follows.
    for (int i = 0; i < kCount && i < lines.size(); ++i)
        mValues[i] = lines[i].mid(7, 8);
}

bool TcvCustomColorSection::Color(int index, TColor &color) const
{
    const QString value = Value(index);
    // An empty slot and one holding kEmpty both mean no color.
    if (value.isEmpty() || value.compare(kEmpty, Qt::CaseInsensitive) == 0)
        return false;
    // Only the low 24 bits are kept, so a value with a set top byte still gives a plain color.
    color = TColor(HexToInt(value)) & 0x00FFFFFF;
    return true;
}

void TcvCustomColorSection::SetColor(int index, TColor color)
{
    // The top byte is dropped and six uppercase hex digits are stored, so 0x00FF8000 becomes
    // "FF8000".
    SetValue(index,
             QStringLiteral("%1").arg(color & 0x00FFFFFF, 6, 16, QLatin1Char('0')).toUpper());
}

void TcvCustomColorSection::Load(const IniFile &ini, const QString &section)
{
    // A missing key reads as kEmpty, so slots that were never saved stay empty.
    for (int i = 0; i < kCount; ++i)
        mValues[i] = ini.readString(section, Key(i), kEmpty);
}

void TcvCustomColorSection::Save(IniFile &ini, const QString &section) const
{
    for (int i = 0; i < kCount; ++i)
        ini.writeString(section, Key(i), mValues[i]);
}

const QString TcvAppSetting::kFileName = QStringLiteral("CartavoHTML5.ini");

namespace {
QString programFolderOr(const QString &folder)
{
    // An explicit folder wins. Otherwise the application's folder is used, or the current folder
    // when no application object exists yet; either way a trailing separator is added.
    if (!folder.isEmpty())
        return IncludeTrailingBackslash(folder);
    return IncludeTrailingBackslash(QCoreApplication::instance()
                                        ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath());
}
} // namespace

// The three recent lists get the program folder, because their Exists checks look under it.
TcvAppSetting::TcvAppSetting(const QString &programFolder)
    : RecentProject(programFolderOr(programFolder))
    , RecentlyUsedMap(programFolderOr(programFolder))
    , RecentlyUsedIcon(programFolderOr(programFolder))
    , mProgramFolder(programFolderOr(programFolder))
{}

// Every section with its name, in file order.
#define CARTAVO_SECTIONS(visit)                                                                    \
    visit(Misc, QStringLiteral("Misc"));                                                           \
    visit(Language, QStringLiteral("Language"));                                                   \
    visit(Preference, QStringLiteral("Preference"));                                               \
    visit(FtpSetting, QStringLiteral("FtpSetting"));                                               \
    visit(Sharing, QStringLiteral("Sharing"));                                                     \
    visit(RecentProject, QStringLiteral("RecentProject"));                                         \
    visit(RecentlyUsedMap, QStringLiteral("RecentlyUsedMap"));                                     \
    visit(RecentlyUsedIcon, QStringLiteral("RecentlyUsedIcon"));                                   \
    visit(MapColorTheme, QStringLiteral("MapColorTheme"));                                         \
    visit(SelectMapTemplate, QStringLiteral("SelectMapTemplate"));                                 \
    visit(InfoboxStyle, QStringLiteral("InfoboxStyle"));                                           \
    visit(BackgroundStyle, QStringLiteral("BackgroundStyle"));                                     \
    visit(MarkerIcon, QStringLiteral("MarkerIcon"));                                               \
    visit(MapLegendStyle, QStringLiteral("MapLegendStyle"));                                       \
    visit(CategoryLegendStyle, QStringLiteral("CategoryLegendStyle"));                             \
    visit(MapTitleStyle, QStringLiteral("MapTitleStyle"));                                         \
    visit(MapLabelStyle, QStringLiteral("MapLabelStyle"));                                         \
    visit(MarkerLabelStyle, QStringLiteral("MarkerLabelStyle"));                                   \
    visit(GeometryAbbrStyle, QStringLiteral("GeometryAbbrStyle"));                                 \
    visit(PreviewReminder, QStringLiteral("PreviewReminder"));                                     \
    visit(CustomColor, QStringLiteral("CustomColor"))

void TcvAppSetting::LoadFromIni(const IniFile &ini)
{
    // The generic lambda lets one macro apply Load to each section type in file order.
    const auto load = [&ini](auto &section, const QString &name) {
        section.Load(ini, name);
    };
    CARTAVO_SECTIONS(load);
}

void TcvAppSetting::SaveToIni(IniFile &ini) const
{
    const auto save = [&ini](const auto &section, const QString &name) {
        // Each section is erased before it is written, so keys it no longer writes disappear,
        // while sections this code does not know are kept.
        ini.eraseSection(name);
        section.Save(ini, name);
    };
    CARTAVO_SECTIONS(save);
}

Result TcvAppSetting::LoadFromFile(const QString &fileName)
{
    IniFile ini;
    const Result result = ini.Load(fileName);
    // The sections are filled even when loading fails; the caller learns of the failure only from
    // the returned result.
    LoadFromIni(ini);
    return result;
}

Result TcvAppSetting::SaveToFile(const QString &fileName) const
{
    IniFile ini;
    // Keep what we do not know; an unreadable file is simply rewritten.
    ini.Load(fileName);
    SaveToIni(ini);
    // The folder is created first, since DefaultFileName may point into a configuration folder
    // that does not exist yet.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return ini.Save(fileName);
}

QString TcvAppSetting::DefaultFileName(const QString &programFolder)
{
    const QString folder = IncludeTrailingBackslash(programFolder);
    const QFileInfo folderInfo(folder);
    const QFileInfo fileInfo(folder + kFileName);
    // The program folder is used only when it is a writable folder and the settings file there is
    // either absent or writable; otherwise the file goes under the user's configuration location
    // in "Cartavo_HTML5/".
    const bool writable = folderInfo.isDir() && folderInfo.isWritable() &&
                          (!fileInfo.exists() || fileInfo.isWritable());
    if (writable)
        return folder + kFileName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Cartavo_HTML5/") + kFileName;
}
