// SPDX-License-Identifier: GPL-3.0-or-later
// The web address of a region or an element and the window it opens in: an address box that
// remembers the addresses entered in it, and a target box that offers the four targets by
// name but keeps their codes ("_blank", ...).
#pragma once

#include <QComboBox>
#include <QWidget>

// A combo whose drop-down grows to show its longest entry.
class FittingComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

class LinkEditor : public QWidget
{
    Q_OBJECT

public:
    // The two boxes are named e.g. cboMarkerLink and cboMarkerLinkTarget.
    LinkEditor(const QString &linkName, const QString &targetName, QWidget *parent = nullptr);

    // Shows a stored link and target; emits nothing.
    void setLink(const QString &link, const QString &target);
    // As stored: the address trimmed ("http://" alone is no link), the target as shown.
    QString link() const;
    QString target() const;

    QComboBox *linkBox() const { return mLink; }
    QComboBox *targetBox() const { return mTarget; }

    // The recently entered addresses, newest first.
    void addRecentLink(const QString &text);

    // The code a target entry stands for, or the text itself when it names none.
    static QString targetCode(const QString &text);

signals:
    // The user typed in the address box.
    void linkEdited();
    // The user typed in the target box (typing) or chose a target from its list.
    void targetEdited(bool typing);

private:
    void onTargetChosen(int index);

    FittingComboBox *mLink;
    FittingComboBox *mTarget;
    QString mPendingTarget;
};
