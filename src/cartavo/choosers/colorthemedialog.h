// SPDX-License-Identifier: GPL-3.0-or-later
// "Select Map Color Theme": twelve theme pictures; a click chooses one and closes.
#pragma once

#include <QDialog>

class QCheckBox;

class TfrmMapColorTheme : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMapColorTheme(QWidget *parent = nullptr);

    int themeIndex() const { return mThemeIndex; } // 1 to 12, 0 when none was chosen
    bool setAsDefault() const;

    // The picture of one theme: a small map in the theme's colours.
    static QPixmap themePicture(int theme, const QSize &size);

    void chooseTheme(int theme);

private:
    int mThemeIndex = 0;
    QCheckBox *mSetAsDefault;
};
