// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization.h"

#include "base/color.h"
#include "base/files.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// A language identifier names a folder beside Languages.xml; anything that could lead
// elsewhere is not a language.
bool isPlainFolderName(const QString &id)
{
    // Example: "de" passes; "../de", "a\\b" and "." are rejected. Both separator kinds are
    // checked.
    return !id.isEmpty() && id != QStringLiteral(".") && id != QStringLiteral("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'));
}

// Language files nest a handful of levels; anything far deeper is not one.
constexpr int kMaxLanguageFileDepth = 100;

// Reads the elements below the root of a language file (the reader is on the root's start
// tag), adding a text for every CDATA section under the key path of the elements around it.
// One path grows and shrinks with the nesting, so deep files cost no copies per level.
void walkLanguageFile(QXmlStreamReader &reader, QList<std::pair<QString, QString>> &found)
{
    // An Item is renamed to ItemId<Id> only when its direct parent is one of these tables; an Item
    // anywhere else keeps the name "Item".
    static const QStringList kItemTables = {QStringLiteral("Messages"), QStringLiteral("Filters"),
                                            QStringLiteral("Paths"), QStringLiteral("Strings")};
    struct Open
    {
        qsizetype pathLength; // of the path before this element's name
        QString name;
    };
    QList<Open> open;
    QString path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Depth counts only elements below the root. The raised error makes LoadLanguageFile
            // see hasError and reject the whole file.
            if (open.size() >= kMaxLanguageFileDepth) {
                reader.raiseError(QStringLiteral("Elements nested too deeply"));
                return;
            }
            QString name = reader.name().toString();
            const QString id = reader.attributes().value(QStringLiteral("Id")).toString();
            // The root is never in open, so first-level elements get "Localization" as their
            // parent. That is not a table, so first-level Items are not renamed.
            const QString parent =
                open.isEmpty() ? QStringLiteral("Localization") : open.last().name;
            if (name == QStringLiteral("Item") && !id.isEmpty() && kItemTables.contains(parent))
                name = QStringLiteral("ItemId") + id;
            // Example: <Messages><Item Id="12"> gives the path "Messages.ItemId12". The recorded
            // length 8 is "Messages", so the end tag truncates back to it. No dot goes before the
            // first name.
            open.append({path.size(), name});
            if (open.size() > 1)
                path += QLatin1Char('.');
            path += name;
        } else if (reader.isEndElement()) {
            // An end tag with nothing open is the root's own. The walk stops there and leaves the
            // rest of the document to the caller.
            if (open.isEmpty())
                return; // the root's end
            path.truncate(open.last().pathLength);
            open.removeLast();
        } else if (reader.isCDATA() && !open.isEmpty()) {
            found.append({path, reader.text().toString()});
        }
    }
}

} // namespace

void TdsLocalization::LoadLanguages(const QString &languageFolder)
{
    // Cleared first, so every early return leaves the list empty.
    mLanguages.clear();
    const QString folder = IncludeTrailingBackslash(languageFolder);
    QFile file(folder + QStringLiteral("Languages.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;

    QList<TLanguageInfo> languages;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QStringLiteral("Languages"))
        return;
    while (reader.readNextStartElement()) {
        if (reader.name() != QStringLiteral("Language")) {
            reader.skipCurrentElement();
            continue;
        }
        TLanguageInfo info;
        // Inside a Language only Id and Display are read, with the text of nested elements
        // included; other children are skipped.
        while (reader.readNextStartElement()) {
            if (reader.name() == QStringLiteral("Id"))
                info.Id = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (reader.name() == QStringLiteral("Display"))
                info.Display = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                reader.skipCurrentElement();
        }
        // Entries with an empty or path-like Id are dropped on their own, and the other languages
        // still load.
        if (!isPlainFolderName(info.Id))
            continue;
        info.Folder = folder + info.Id + QLatin1Char('/');
        info.FileName = info.Folder + QStringLiteral("Language.xml");
        // An Id repeated ignoring case: the later entry replaces the earlier one but keeps the
        // earlier position.
        auto same = std::find_if(languages.begin(), languages.end(), [&](const TLanguageInfo &l) {
            return l.Id.compare(info.Id, Qt::CaseInsensitive) == 0;
        });
        if (same != languages.end())
            *same = info;
        else
            languages.append(info);
    }
    // Any parse error, even after valid entries, discards everything collected.
    if (!reader.hasError())
        mLanguages = languages;
}

bool TdsLocalization::LoadLanguageFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QStringLiteral("Localization"))
        return false;
    // Read while the reader is still on the root's start tag, before the walk moves it on.
    const QString language = reader.attributes().value(QStringLiteral("Language")).toString();

    QList<std::pair<QString, QString>> found;
    walkLanguageFile(reader, found);
    // The walk returns at the root's end or on an error; draining the rest also catches errors
    // after the root.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext(); // a broken end still makes the file unreadable
    if (reader.hasError())
        return false;

    // The old texts are cleared only once the new file has parsed, so a failed load keeps the
    // previous translation. ClearTranslation also empties the name, file and folder, so those are
    // set after the loop.
    ClearTranslation();
    for (const auto &[key, text] : found) {
        if (!key.isEmpty())
            SetText(key, text);
    }
    mLanguageName = language;
    mLanguageFile = fileName;
    mLanguageFolder = IncludeTrailingBackslash(QFileInfo(fileName).absolutePath());
    return true;
}

void TdsLocalization::ClearTranslation()
{
    mTexts.clear();
    mIndex.clear();
    mLanguageName.clear();
    mLanguageFile.clear();
    mLanguageFolder.clear();
}

void TdsLocalization::SetText(const QString &key, const QString &text)
{
    // The index is keyed in lower case, while the stored key keeps the spelling from its first
    // insertion.
    const QString lower = key.toLower();
    const auto it = mIndex.constFind(lower);
    if (text.isEmpty()) {
        if (it != mIndex.constEnd()) {
            // removeAt shifts later entries down by one, so the whole index is rebuilt. Without
            // the rebuild, later keys would point one place too far.
            mTexts.removeAt(it.value());
            rebuildIndex();
        }
        return;
    }
    // An existing key keeps its place and spelling; only its text changes.
    if (it != mIndex.constEnd()) {
        mTexts[it.value()].second = text;
        return;
    }
    // The size before the append is the new entry's index.
    mIndex.insert(lower, static_cast<int>(mTexts.size()));
    mTexts.append({key, text});
}

void TdsLocalization::rebuildIndex()
{
    mIndex.clear();
    for (int i = 0; i < mTexts.size(); ++i)
        mIndex.insert(mTexts[i].first.toLower(), i);
}

std::optional<QString> TdsLocalization::Text(const QString &key) const
{
    // SetText never stores an empty text, so nullopt always means the key is absent, never that
    // its text is empty.
    const auto it = mIndex.constFind(key.toLower());
    if (it == mIndex.constEnd())
        return std::nullopt;
    return mTexts[it.value()].second;
}

QString TdsLocalization::itemText(const QString &table, int number, const QString &builtIn) const
{
    // Example: GetMessage(12, builtIn) looks up "Messages.ItemId12", the key the walk builds for
    // <Messages><Item Id="12">. When that key is absent, builtIn is returned.
    return Text(table + QStringLiteral(".ItemId") + QString::number(number)).value_or(builtIn);
}

QString TdsLocalization::GetMessage(int number, const QString &builtIn) const
{
    return itemText(QStringLiteral("Messages"), number, builtIn);
}

QString TdsLocalization::GetFilter(int number, const QString &builtIn) const
{
    return itemText(QStringLiteral("Filters"), number, builtIn);
}

QString TdsLocalization::GetString(int number, const QString &builtIn) const
{
    return itemText(QStringLiteral("Strings"), number, builtIn);
}

QList<std::pair<QString, QString>> TdsLocalization::KeysForWindow(const QString &windowName) const
{
    // The trailing dot keeps window "Main" from matching "Application.MainForm.Caption".
    // "Application.Main.Button1.Caption" yields "Button1.Caption", with the file's spelling kept.
    const QString start = QStringLiteral("Application.") + windowName + QLatin1Char('.');
    QList<std::pair<QString, QString>> result;
    for (const auto &[key, text] : mTexts) {
        if (key.startsWith(start, Qt::CaseInsensitive))
            result.append({key.mid(start.size()), text});
    }
    return result;
}

int startLanguageIndex(const QList<TLanguageInfo> &languages, const QString &settingLanguage)
{
    for (int i = 0; i < languages.size(); ++i) {
        // This compare is exact and case-sensitive, unlike the case-insensitive duplicate check in
        // LoadLanguages. A single installed language is chosen even when the setting names
        // another; an empty list gives -1.
        if (languages[i].Id == settingLanguage)
            return i;
    }
    return languages.size() == 1 ? 0 : -1;
}

namespace TranslationPath {

std::optional<int> itemIndex(const QString &part)
{
    QString digits = part;
    // Every "String" is removed, matching case, so "string7" reaches the parser unchanged.
    digits.remove(QStringLiteral("String"));
    int value = 0;
    if (!parseWholeNumber(digits, value) || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> itemsIndex(const QStringList &parts)
{
    // Exactly two parts are needed, and "Items" is compared ignoring case.
    if (parts.size() != 2 || parts[0].compare(QStringLiteral("Items"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return itemIndex(parts[1]);
}

Target applicationTarget(const QStringList &parts)
{
    // Exactly one part is needed, compared ignoring case, so "title" also matches.
    if (parts.size() != 1)
        return Target::None;
    if (parts[0].compare(QStringLiteral("Title"), Qt::CaseInsensitive) == 0)
        return Target::ApplicationTitle;
    if (parts[0].compare(QStringLiteral("Hint"), Qt::CaseInsensitive) == 0)
        return Target::ApplicationHint;
    if (parts[0].compare(QStringLiteral("HelpFile"), Qt::CaseInsensitive) == 0)
        return Target::ApplicationHelpFile;
    return Target::None;
}

QString qtPropertyName(const QString &part, bool isWindow)
{
    // Matching ignores case. Any other name is returned unchanged; for example, "Enabled" stays
    // "Enabled".
    if (part.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
        return QString();
    if (part.compare(QStringLiteral("Caption"), Qt::CaseInsensitive) == 0)
        return isWindow ? QStringLiteral("windowTitle") : QStringLiteral("text");
    if (part.compare(QStringLiteral("Hint"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("toolTip");
    if (part.compare(QStringLiteral("Text"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("text");
    return part;
}

} // namespace TranslationPath
