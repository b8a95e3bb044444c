// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences window: the default folders for opening, saving and publishing projects.
// The settings change only on OK.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class TcvPreferenceSection;

class TfrmPreferences : public QDialog
{
    Q_OBJECT

public:
    TfrmPreferences(TcvPreferenceSection &preferences, QWidget *parent = nullptr);

    QLineEdit *pathField(int row) const { return mFields[row]; }

    // A folder as the settings keep it: with a trailing separator ("/" alone when empty).
    static QString storedFolder(const QString &text);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void browse(int row);

    TcvPreferenceSection &mPreferences;
    QListWidget *mCategories;
    QLabel *mCategoryLabel;
    QLineEdit *mFields[3] = {};
};
