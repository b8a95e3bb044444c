// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkcombos.h"

#include "base/links.h"
#include "settings/trans.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

void AddRecentLink(QComboBox *combo, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("http://"))
        return;
    // The untrimmed text goes first, and older entries equal to either its trimmed or its
    // untrimmed form are dropped. For example, " a " removes both "a" and " a ".
    QStringList entries{text};
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        if (entry != trimmed && entry != text)
            entries.append(entry);
    }
    // Rebuilding the list with signals blocked reports nothing. Index -1 followed by setEditText
    // leaves the text in the field with no item selected.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void FitDropDownWidth(QComboBox *combo)
{
    const QFontMetrics metrics = combo->view()->fontMetrics();
    int width = 0;
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    // Adds 8 pixels of margin, plus the scroll bar width when there are more items than
    // maxVisibleItems.
    width += 8;
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    // The drop-down is only ever widened, never narrowed.
    if (width > combo->width())
        combo->view()->setMinimumWidth(width);
}

// The fields store what the user typed; a completion filled in beside the cursor would be
// shown but not stored.
LinkComboBox::LinkComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setLink(QString());
    // textEdited fires for the user's typing only, not for setEditText.
    connect(lineEdit(), &QLineEdit::textEdited, this, &LinkComboBox::linkEdited);
    // Return adds the address to this run's recent list.
    connect(lineEdit(), &QLineEdit::returnPressed, this,
            [this] { AddRecentLink(this, currentText()); });
    connect(this, &QComboBox::activated, this, &LinkComboBox::linkEdited);
}

void LinkComboBox::setLink(const QString &link)
{
    const QSignalBlocker blocker(this);
    // No entry stays selected, and the field shows the display form of the stored link.
    setCurrentIndex(-1);
    setEditText(LinkForDisplay(link));
}

QString LinkComboBox::link() const
{
    return LinkForStorage(currentText());
}

void LinkComboBox::showPopup()
{
    FitDropDownWidth(this);
    QComboBox::showPopup();
}

LinkTargetComboBox::LinkTargetComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Named in the user's language ("New Window (_blank)", ...), stored by code.
    constexpr int kFirstTargetName = 94;
    const char *const codes[] = {"_blank", "_self", "_parent", "_top"};
    for (int i = 0; i < 4; ++i)
        addItem(Trans::String(kFirstTargetName + i), QLatin1String(codes[i]));
    setTarget(QString());

    mCodeTimer.setSingleShot(true);
    // A single-shot 1 ms timer runs showChosenCode() only after the activated handling has
    // returned.
    mCodeTimer.setInterval(1);
    connect(&mCodeTimer, &QTimer::timeout, this, &LinkTargetComboBox::showChosenCode);
    connect(this, &QComboBox::activated, this, [this](int index) {
        mPendingCode = itemData(index).toString();
        mCodeTimer.start();
    });
    // Typing reports true, and a chosen entry reports false from showChosenCode().
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit targetEdited(true); });
}

void LinkTargetComboBox::setTarget(const QString &target)
{
    // Stopping the timer keeps a pending choice from overwriting a target set here.
    mCodeTimer.stop();
    const QSignalBlocker blocker(this);
    setCurrentIndex(-1);
    setEditText(target);
}

void LinkTargetComboBox::showChosenCode()
{
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
        setEditText(mPendingCode);
    }
    // Emitted after the blocker is released, so the code is already in the field.
    emit targetEdited(false);
}

void LinkTargetComboBox::showPopup()
{
    FitDropDownWidth(this);
    QComboBox::showPopup();
}
