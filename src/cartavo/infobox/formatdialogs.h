// SPDX-License-Identifier: GPL-3.0-or-later
// The small questions of the infobox wizard's formatting buttons: a font size, a font family
// and a link with its target window.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfrmFontSize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFontSize(QWidget *parent = nullptr);
    int fontSize() const;

private:
    QSpinBox *mSize;
};

class TfrmFontFamily : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFontFamily(const QString &current, QWidget *parent = nullptr);
    QString fontFamily() const;

private:
    QComboBox *mFamily;
};

class TfrmAddLink : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAddLink(QWidget *parent = nullptr);
    QString link() const;
    // Empty for the same window, "_blank" for a popup, or the typed target.
    QString target() const;

private:
    void updateState();

    QLineEdit *mLink;
    QButtonGroup *mTargets;
    QLineEdit *mOther;
};
