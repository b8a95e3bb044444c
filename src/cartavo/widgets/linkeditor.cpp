// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkeditor.h"

#include "base/links.h"
#include "settings/trans.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// In the same order as the four translated names from kFirstTargetString: name i stands for code
// i.
const char *const kTargetCodes[] = {"_blank", "_self", "_parent", "_top"};
constexpr int kFirstTargetString = 94; // "New Window (_blank)" ... "Root Frame (_top)"

} // namespace

void FittingComboBox::showPopup()
{
    // Sized like FitDropDownWidth(), but using the size hint of the view's vertical scroll bar.
    const QFontMetrics metrics = view()->fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    int width = widest + 8;
    if (count() > maxVisibleItems())
        width += view()->verticalScrollBar()->sizeHint().width();
    if (width > this->width())
        view()->setMinimumWidth(width);
    QComboBox::showPopup();
}

LinkEditor::LinkEditor(const QString &linkName, const QString &targetName, QWidget *parent)
    : QWidget(parent)
    , mLink(new FittingComboBox(this))
    , mTarget(new FittingComboBox(this))
{
    mLink->setObjectName(linkName);
    mLink->setEditable(true);
    mLink->setInsertPolicy(QComboBox::NoInsert);
    mLink->setMinimumContentsLength(18);
    mLink->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mTarget->setObjectName(targetName);
    mTarget->setEditable(true);
    mTarget->setInsertPolicy(QComboBox::NoInsert);
    mTarget->setMinimumContentsLength(8);
    mTarget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (int i = 0; i < 4; ++i)
        mTarget->addItem(Trans::String(kFirstTargetString + i));
    mTarget->setCurrentIndex(-1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A stretch of 3 to 1 gives the address box three quarters of the spare width.
    row->addWidget(mLink, 3);
    row->addWidget(mTarget, 1);

    // editTextChanged also fires for changes made by code, so setLink() blocks it.
    connect(mLink, &QComboBox::editTextChanged, this, &LinkEditor::linkEdited);
    connect(mLink->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { addRecentLink(mLink->currentText()); });
    connect(mTarget, &QComboBox::activated, this, &LinkEditor::onTargetChosen);
    connect(mTarget, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // Choosing an entry shows its long text for a moment; its code follows.
        if (mTarget->findText(text) < 0)
            emit targetEdited(true);
    });
}

void LinkEditor::setLink(const QString &link, const QString &target)
{
    const QSignalBlocker linkBlocker(mLink);
    const QSignalBlocker targetBlocker(mTarget);
    mLink->setEditText(LinkForDisplay(link));
    mTarget->setEditText(target);
}

QString LinkEditor::link() const
{
    return LinkForStorage(mLink->currentText());
}

QString LinkEditor::target() const
{
    // After a choice the field holds the code, but hand-typed text is returned as it is.
    return mTarget->currentText();
}

QString LinkEditor::targetCode(const QString &text)
{
    for (int i = 0; i < 4; ++i) {
        // For example, text equal to the first translated name returns "_blank". Unknown text is
        // returned unchanged.
        if (text == Trans::String(kFirstTargetString + i))
            return QLatin1String(kTargetCodes[i]);
    }
    return text;
}

void LinkEditor::addRecentLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("http://"))
        return;
    const QSignalBlocker blocker(mLink);
    QStringList entries{text};
    for (int i = 0; i < mLink->count(); ++i) {
        // Entries whose trimmed form equals the trimmed text are dropped, so only the new one
        // stays.
        if (mLink->itemText(i).trimmed() != trimmed)
            entries.append(mLink->itemText(i));
    }
    mLink->clear();
    mLink->addItems(entries);
    mLink->setEditText(text);
}

void LinkEditor::onTargetChosen(int index)
{
    // An index outside the four targets, such as -1, is ignored.
    if (index < 0 || index >= 4)
        return;
    mPendingTarget = QLatin1String(kTargetCodes[index]);
    // The combo writes the entry's text after this signal; the code replaces it afterwards.
    QTimer::singleShot(1, this, [this] {
        {
            const QSignalBlocker blocker(mTarget);
            mTarget->setCurrentIndex(-1);
            // Writing the code with signals blocked keeps it from being reported as typing. It is
            // then reported once as a choice.
            mTarget->setEditText(mPendingTarget);
        }
        emit targetEdited(false);
    });
}
