// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows-style INI file: sections in brackets and key=value lines. Section and key names
// compare case-insensitively; the first of duplicate sections or keys wins when reading, as
// with the Windows profile functions the settings file was designed around.
#pragma once

#include "base/result.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniFile
{
public:
    IniFile() = default;

    // Reads the file: UTF-8 (a byte-order mark is skipped) or UTF-16 LE with its byte-order
    // mark. A missing file reads as an empty one; only an unreadable existing file fails.
    Result Load(const QString &fileName);
    void loadFromText(const QString &text);

    // Writes UTF-8 without a byte-order mark, CR LF line ends. The old file is replaced only
    // once the new one is complete.
    Result Save(const QString &fileName) const;
    QByteArray toBytes() const;

    // The stored value with surrounding blanks (and one pair of enclosing quotes) removed, or
    // the default when the section or key is absent.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    bool hasKey(const QString &section, const QString &key) const;
    // Replaces the key's value in place, or appends the key (and the section) when missing.
    void writeString(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);
    // Adds the section, without keys, unless it exists: an empty list still shows in the file.
    void ensureSection(const QString &section);

    QStringList Sections() const;
    QStringList Keys(const QString &section) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);

    QList<Section> mSections;
};
