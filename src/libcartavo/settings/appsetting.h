// SPDX-License-Identifier: GPL-3.0-or-later
// The application settings: one object with a section per part of the program that
// remembers something between runs. Read once at start, written once when the main window
// closes; dialogs only change the object in memory.
#pragma once

#include "inifile.h"
#include "base/color.h"

#include <QString>
#include <QStringList>

#include <utility>

// Typed access with the settings file's rules: booleans are "1"/"0" and any non-zero number
// reads as true; integers that are absent or not numbers take the default.
namespace IniValues {
bool readBool(const IniFile &ini, const QString &section, const QString &key, bool defaultValue);
int readInteger(const IniFile &ini, const QString &section, const QString &key,
                int defaultValue);
void writeBool(IniFile &ini, const QString &section, const QString &key, bool value);
void writeInteger(IniFile &ini, const QString &section, const QString &key, int value);
} // namespace IniValues

class TcvMiscSection
{
public:
    bool CompressDataFile = true; // copied into every project's CompactJSON
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

class TcvLanguageSection
{
public:
    QString Language = QStringLiteral("English"); // read default is empty: no language chosen
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

class TcvPreferenceSection
{
public:
    QString OpenPath;
    QString SavePath;
    QString PublishPath;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// The FTP password is never written to the settings file: FtpPasswordKeeper (passwordstore.h)
// keeps it in the system keyring. A password found in an older settings file is still read, so
// that it can move there; the next save drops it from the file.
class TcvFtpSection
{
public:
    QString FtpHost;
    QString FtpUser;
    QString FtpPass;
    QString FtpDir;
    QString FtpPort = QStringLiteral("21");
    QString FtpMode = QStringLiteral("passive");
    // "none" or "tls" (explicit TLS before login); files without the key mean "none".
    QString FtpSecurity = QStringLiteral("none");
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// Instant sharing: the base address of the sharing server ("https://share.example.org/"); empty
// until the user sets one in Preferences.
class TcvSharingSection
{
public:
    QString ShareServer;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// Most recent first, unique ignoring case, at most MaxCount() entries. Entries that no
// longer exist are dropped when the section is read.
class RecentListSection
{
public:
    virtual ~RecentListSection() = default;

    void Add(const QString &text);
    void Clear() { mItems.clear(); }
    int Count() const { return static_cast<int>(mItems.size()); }
    int MaxCount() const { return mMaxCount; }
    QString Item(int index) const { return mItems.value(index); }
    QStringList Items() const { return mItems; }

    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;

protected:
    RecentListSection(int maxCount, QString programFolder)
        : mProgramFolder(std::move(programFolder))
        , mMaxCount(maxCount)
    {}
    virtual bool Exists(const QString &value) const = 0;
    QString mProgramFolder;

private:
    int mMaxCount;
    QStringList mItems;
};

class TcvRecentProjectSection : public RecentListSection
{
public:
    explicit TcvRecentProjectSection(const QString &programFolder)
        : RecentListSection(5, programFolder)
    {}

protected:
    bool Exists(const QString &value) const override; // an existing file
};

class TcvRecentlyUsedMapSection : public RecentListSection
{
public:
    explicit TcvRecentlyUsedMapSection(const QString &programFolder)
        : RecentListSection(8, programFolder)
    {}

protected:
    bool Exists(const QString &value) const override; // a folder inside maps/
};

class TcvRecentlyUsedIconSection : public RecentListSection
{
public:
    explicit TcvRecentlyUsedIconSection(const QString &programFolder)
        : RecentListSection(16, programFolder)
    {}

protected:
    bool Exists(const QString &value) const override; // a file inside mapicons/
};

class TcvMapColorThemeSection
{
public:
    int ThemeIndex = -1; // -1: no default theme
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

class TcvSelectMapTemplateSection
{
public:
    int CategoryIndex = -1;
    bool ThumbView = true;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// The page (or category) a dialog showed last.
class CategoryIndexSection
{
public:
    int CategoryIndex = -1;
    // The page to open in a dialog with pageCount pages: -1 or an index out of range gives
    // the first page.
    int PageIndex(int pageCount) const;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

class TcvInfoboxStyleSection : public CategoryIndexSection
{};
class TcvBackgroundStyleSection : public CategoryIndexSection
{};
class TcvMarkerIconSection : public CategoryIndexSection
{};
class TcvMapLegendStyleSection : public CategoryIndexSection
{};
class TcvCategoryLegendStyleSection : public CategoryIndexSection
{};
class TcvMapTitleStyleSection : public CategoryIndexSection
{};
class TcvMapLabelStyleSection : public CategoryIndexSection
{};
class TcvMarkerLabelStyleSection : public CategoryIndexSection
{};
class TcvGeometryAbbrStyleSection : public CategoryIndexSection
{};

class TcvPreviewReminderSection
{
public:
    bool ShowReminder = true;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// The sixteen custom colours shared by every colour dialog, as hexadecimal colour
// references (0x00BBGGRR) or "FFFFFFFF" for an empty slot.
class TcvCustomColorSection
{
public:
    static constexpr int kCount = 16;
    static const QString kEmpty;

    TcvCustomColorSection();
    QString Value(int index) const { return mValues.value(index); }
    void SetValue(int index, const QString &value);

    // "ColorA=..." to "ColorP=..."; the caller owns the list.
    QStringList ToColorDialogStrings() const;
    // Takes the values back by position: up to eight characters after each line's first seven.
    void FromColorDialogStrings(const QStringList &lines);

    // The colour of a slot, or false for an empty slot.
    bool Color(int index, TColor &color) const;
    void SetColor(int index, TColor color);
    void ClearColor(int index) { SetValue(index, kEmpty); }

    static QString Key(int index);
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;

private:
    QStringList mValues;
};

class TcvAppSetting
{
public:
    static const QString kFileName; // CartavoHTML5.ini

    // The recent lists test their entries against the program folder (maps/, mapicons/);
    // without one, the folder of the running program.
    explicit TcvAppSetting(const QString &programFolder = QString());

    // A missing file, section or key gives the read defaults; only an unreadable file fails.
    Result LoadFromFile(const QString &fileName);
    // Rewrites every section; sections of other programs' versions are kept.
    Result SaveToFile(const QString &fileName) const;

    void LoadFromIni(const IniFile &ini);
    void SaveToIni(IniFile &ini) const;

    // Beside the program when that folder is writable, else ~/.config/Cartavo_HTML5/.
    static QString DefaultFileName(const QString &programFolder);

    QString ProgramFolder() const { return mProgramFolder; }

    TcvMiscSection Misc;
    TcvLanguageSection Language;
    TcvPreferenceSection Preference;
    TcvFtpSection FtpSetting;
    TcvSharingSection Sharing;
    TcvRecentProjectSection RecentProject;
    TcvRecentlyUsedMapSection RecentlyUsedMap;
    TcvRecentlyUsedIconSection RecentlyUsedIcon;
    TcvMapColorThemeSection MapColorTheme;
    TcvSelectMapTemplateSection SelectMapTemplate;
    TcvInfoboxStyleSection InfoboxStyle;
    TcvBackgroundStyleSection BackgroundStyle;
    TcvMarkerIconSection MarkerIcon;
    TcvMapLegendStyleSection MapLegendStyle;
    TcvCategoryLegendStyleSection CategoryLegendStyle;
    TcvMapTitleStyleSection MapTitleStyle;
    TcvMapLabelStyleSection MapLabelStyle;
    TcvMarkerLabelStyleSection MarkerLabelStyle;
    TcvGeometryAbbrStyleSection GeometryAbbrStyle;
    TcvPreviewReminderSection PreviewReminder;
    TcvCustomColorSection CustomColor;

private:
    QString mProgramFolder;
};
