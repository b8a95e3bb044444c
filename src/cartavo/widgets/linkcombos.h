// SPDX-License-Identifier: GPL-3.0-or-later
// The link fields of the region and element pages: an editable box for a web address that
// remembers the addresses entered during this run, and a box for the link's target window
// that offers the four targets by name but shows and stores the target's code ("_blank").
#pragma once

#include <QComboBox>
#include <QTimer>

// Puts the entered text first in the box's drop-down, without older entries equal to its
// trimmed form, and leaves it in the field. Blank text and the bare "http://" are not kept.
void AddRecentLink(QComboBox *combo, const QString &text);

// Widens the box's drop-down so that its longest entry fits; never narrower than the box.
void FitDropDownWidth(QComboBox *combo);

class LinkComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LinkComboBox(QWidget *parent = nullptr);

    // Shows a stored link ("http://" for none); emits nothing.
    void setLink(const QString &link);
    // The link as it is stored.
    QString link() const;

    void showPopup() override;

signals:
    // Every change made by the user: typing, or an address chosen from the drop-down.
    void linkEdited();
};

class LinkTargetComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LinkTargetComboBox(QWidget *parent = nullptr);

    // Shows a stored target; emits nothing.
    void setTarget(const QString &target);
    QString target() const { return currentText(); }

    void showPopup() override;

signals:
    // Every change made by the user: a target typed by hand (typing), or the code of a chosen
    // one.
    void targetEdited(bool typing);

private:
    void showChosenCode();

    // The combo writes the chosen entry's long text into the field while it handles the
    // choice; the code replaces it once that is done.
    QTimer mCodeTimer;
    QString mPendingCode;
};
