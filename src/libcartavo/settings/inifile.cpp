// SPDX-License-Identifier: GPL-3.0-or-later
#include "inifile.h"

#include "base/files.h"
#include "base/text.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Names match ignoring case, so "[General]" and "[general]" count as one section for lookups,
// though each keeps its own spelling in mSections and in the written file.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &bytes)
{
    // The UTF-16 LE mark is tested first and cut off by position; any other bytes, including
    // UTF-16 without its mark, are decoded as UTF-8.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    return QString::fromUtf8(withoutByteOrderMark(bytes));
}

// Values read back lose their surrounding blanks and one pair of matching quotes.
QString readValue(const QString &stored)
{
    // Example: "  'Arial' " gives Arial; "\"x'" keeps both quotes because they differ; a lone
    // quote stays because the size is below two.
    const QString value = stored.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

Result IniFile::Load(const QString &fileName)
{
    // Cleared first, so a missing or unreadable file leaves the object empty, not holding the
    // previous file's contents.
    mSections.clear();
    if (!QFile::exists(fileName))
        return Result::ok();
    QByteArray bytes;
    if (const Result read = readWholeFile(fileName, bytes); !read)
        return read;
    loadFromText(decode(bytes));
    return Result::ok();
}

void IniFile::loadFromText(const QString &text)
{
    mSections.clear();
    Section *current = nullptr;
    // Splitting on LF and trimming each line also drops the CR of CR LF files, so both kinds of
    // line end read alike.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // Without a ']' the rest of the line becomes the name, and text after a ']' is
            // dropped. A repeated name gets a new Section, so duplicates stay in file order.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            mSections.append(Section{name, {}});
            // Reset on every section append, so the pointer is never used after the list grows.
            current = &mSections.last();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Lines before any section, lines without '=', and lines starting with '=' (an empty key)
        // are dropped.
        if (!current || equals <= 0)
            continue;
        // The value keeps the blanks after '='; readValue trims them on read. Trailing blanks were
        // already removed with the line.
        current->entries.append(Entry{line.left(equals).trimmed(), line.mid(equals + 1)});
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section &section : mSections) {
        // Sections without entries still get a header line. Values are written as stored, with no
        // quotes added.
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Entry &entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

Result IniFile::Save(const QString &fileName) const
{
    return writeFileSafely(fileName, toBytes());
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The first match is returned, so later duplicate sections are never read or written through
    // this lookup.
    for (const Section &section : mSections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &section : mSections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries) {
            if (sameName(entry.key, key))
                return readValue(entry.value);
        }
    }
    return defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries) {
            if (sameName(entry.key, key))
                return true;
        }
    }
    return false;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Writes go to the first matching section and its first matching key. A missing section is
    // appended with the caller's spelling.
    Section *found = findSection(section);
    if (!found) {
        mSections.append(Section{section, {}});
        found = &mSections.last();
    }
    for (Entry &entry : found->entries) {
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    found->entries.append(Entry{key, value});
}

void IniFile::eraseSection(const QString &section)
{
    // Duplicate sections all go, so a later read cannot find a stale copy.
    mSections.removeIf([&](const Section &s) { return sameName(s.name, section); });
}

void IniFile::ensureSection(const QString &section)
{
    if (!findSection(section))
        mSections.append(Section{section, {}});
}

QStringList IniFile::Sections() const
{
    // Names as spelled in the file, duplicates included, in file order.
    QStringList names;
    for (const Section &section : mSections)
        names.append(section.name);
    return names;
}

QStringList IniFile::Keys(const QString &section) const
{
    // Only the first matching section's keys, duplicates included, in file order.
    QStringList keys;
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries)
            keys.append(entry.key);
    }
    return keys;
}
