// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences window: the default folders for opening, saving and publishing projects, and
// the server that instant sharing uploads to.
// The settings change only on OK.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class TcvPreferenceSection;
class TcvSharingSection;

class TfrmPreferences : public QDialog
{
    Q_OBJECT

public:
    // With sharing the window has a second category for the sharing server's address.
    TfrmPreferences(TcvPreferenceSection &preferences, QWidget *parent = nullptr,
                    TcvSharingSection *sharing = nullptr);

    QLineEdit *pathField(int row) const { return mFields[row]; }
    QLineEdit *shareServerField() const { return mShareServer; }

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
    TcvSharingSection *mSharing;
    QLineEdit *mShareServer = nullptr;
};
