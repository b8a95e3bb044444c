// SPDX-License-Identifier: GPL-3.0-or-later
// Translations: the index of installed languages and the loaded language's texts by key.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct TLanguageInfo
{
    QString Id;       // also the name of the language's folder
    QString Display;  // shown in the Language menu
    QString FileName; // <languages>/<Id>/Language.xml
    QString Folder;   // <languages>/<Id>/
};

class TdsLocalization
{
public:
    // Rebuilds the list of languages from <folder>/Languages.xml; a missing or broken file
    // leaves the list empty.
    void LoadLanguages(const QString &languageFolder);
    const QList<TLanguageInfo> &Languages() const { return mLanguages; }

    // Replaces the translation with the file's texts. A missing file, one that does not
    // parse or one without a Localization root changes nothing; returns whether it loaded.
    bool LoadLanguageFile(const QString &fileName);
    void ClearTranslation();

    // The loaded language: the root's Language attribute, the file and its folder.
    QString LanguageName() const { return mLanguageName; }
    QString LanguageFileName() const { return mLanguageFile; }
    QString LanguageFolder() const { return mLanguageFolder; }

    // Key and text pairs in file order.
    const QList<std::pair<QString, QString>> &Translation() const { return mTexts; }
    // The text of a key, compared ignoring case.
    std::optional<QString> Text(const QString &key) const;

    QString GetMessage(int number, const QString &builtIn) const;
    QString GetFilter(int number, const QString &builtIn) const;
    QString GetString(int number, const QString &builtIn) const;

    // The property paths (with their texts) that apply to one window, in translation order:
    // every key "Application.<window>.<path>", the beginning compared ignoring case.
    QList<std::pair<QString, QString>> KeysForWindow(const QString &windowName) const;

    // Stores a text; an empty text removes the key.
    void SetText(const QString &key, const QString &text);

private:
    QString itemText(const QString &table, int number, const QString &builtIn) const;
    void rebuildIndex();

    QList<TLanguageInfo> mLanguages;
    QList<std::pair<QString, QString>> mTexts;
    QHash<QString, int> mIndex; // lower-case key -> position in mTexts
    QString mLanguageName;
    QString mLanguageFile;
    QString mLanguageFolder;
};

// The language to load at start: the first whose identifier equals the setting exactly, or
// the only one installed; -1 for none (the built-in English texts stay).
int startLanguageIndex(const QList<TLanguageInfo> &languages, const QString &settingLanguage);

// The parts of a property path that windows apply (the walk over the widgets lives with them).
namespace TranslationPath {

// "String7" or "7" gives 7; anything else, or a negative number, gives nothing.
std::optional<int> itemIndex(const QString &part);

// A path "Items.StringN" addresses item N of a combo box or list.
std::optional<int> itemsIndex(const QStringList &parts);

enum class Target { None, ApplicationTitle, ApplicationHint, ApplicationHelpFile };
// The application object's own keys: "Title", "Hint" or "HelpFile" alone.
Target applicationTarget(const QStringList &parts);

// A property of the original control that a Qt widget keeps under another name:
// Caption is the text (or window title, for a window), Hint the tool tip. "Name" never
// changes; it gives an empty name.
QString qtPropertyName(const QString &part, bool isWindow);

} // namespace TranslationPath
