// SPDX-License-Identifier: GPL-3.0-or-later
#include "trans.h"

#include "localization.h"
#include "transtexts.h"

namespace Trans {

namespace {

// The live tables, each holding count+1 entries with entry 0 unused, so item n sits at index n.
struct Tables
{
    QStringList filters;
    QStringList messages;
    QStringList strings;
};

QStringList builtIn(const char *const *texts, int count)
{
    QStringList list;
    // The loop runs to count inclusive because each array holds count+1 pointers; a null pointer
    // gives a null QString.
    for (int i = 0; i <= count; ++i)
        list.append(texts[i] ? QString::fromUtf8(texts[i]) : QString());
    return list;
}

Tables &tables()
{
    // Built on first use. InitTexts assigns over this same object, so every caller of tables()
    // sees the reset.
    static Tables current{builtIn(TransTexts::kFilters, kFilterCount),
                          builtIn(TransTexts::kMessages, kMessageCount),
                          builtIn(TransTexts::kStrings, kStringCount)};
    return current;
}

QString entry(const QStringList &table, int number)
{
    // Entry 0 and numbers past the table give an empty string instead of an out-of-range read.
    return number >= 1 && number < table.size() ? table[number] : QString();
}

QString builtInEntry(const char *const *texts, int count, int number)
{
    // Reads the compiled texts directly and ignores any translation; the bounds are as in entry.
    return number >= 1 && number <= count ? QString::fromUtf8(texts[number]) : QString();
}

} // namespace

void InitTexts()
{
    tables() = Tables{builtIn(TransTexts::kFilters, kFilterCount),
                      builtIn(TransTexts::kMessages, kMessageCount),
                      builtIn(TransTexts::kStrings, kStringCount)};
}

void translateTexts(const TdsLocalization &localization)
{
    // Each lookup below starts from the English text, which is passed to the localization as the
    // second argument.
    InitTexts();
    Tables &t = tables();
    for (int i = 1; i <= kFilterCount; ++i)
        t.filters[i] = localization.GetFilter(i, t.filters[i]);
    for (int i = 1; i <= kMessageCount; ++i)
        t.messages[i] = localization.GetMessage(i, t.messages[i]);
    for (int i = 1; i <= kStringCount; ++i)
        t.strings[i] = localization.GetString(i, t.strings[i]);
}

QString Filter(int number)
{
    return entry(tables().filters, number);
}
QString Message(int number)
{
    return entry(tables().messages, number);
}
QString String(int number)
{
    return entry(tables().strings, number);
}

QString builtInFilter(int number)
{
    return builtInEntry(TransTexts::kFilters, kFilterCount, number);
}
QString builtInMessage(int number)
{
    return builtInEntry(TransTexts::kMessages, kMessageCount, number);
}
QString builtInString(int number)
{
    return builtInEntry(TransTexts::kStrings, kStringCount, number);
}

QString Format(const QString &text, const QStringList &args)
{
    QString result;
    int next = 0;
    int from = 0;
    // Each pass copies the text up to the match, then the next argument; from moves past the two
    // characters of "%s". Example: "a%sb%s" with ["1"] gives "a1b".
    for (int at = text.indexOf(QStringLiteral("%s")); at >= 0;
         at = text.indexOf(QStringLiteral("%s"), from)) {
        result += text.mid(from, at - from) + args.value(next++);
        from = at + 2;
    }
    // The text after the last "%s", or all of it when there is none.
    return result + text.mid(from);
}

QString lineBreak()
{
    return QStringLiteral("\n");
}

QString dataFileFormatText()
{
    QStringList breaks;
    // Eight arguments, with a double break in the fourth.
    for (int i = 1; i <= 8; ++i)
        breaks.append(i == 4 ? lineBreak() + lineBreak() : lineBreak());
    return Format(String(108), breaks);
}

} // namespace Trans
