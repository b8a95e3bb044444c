// SPDX-License-Identifier: GPL-3.0-or-later
// "Import Data File": the format a data file must have, and the file to import: a file of the
// user's, or (for markers) one of the sample files that come with the program.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QRadioButton;

class TfrmImportDataFile : public QDialog
{
    Q_OBJECT

public:
    // With a system folder the window also lists the sample marker files in it.
    explicit TfrmImportDataFile(const QString &sampleSystemFolder = QString(),
                                QWidget *parent = nullptr);

    // After OK: the chosen file, trimmed, which existed.
    QString fileName() const { return mFileName; }

    QLineEdit *pathField() const { return mPath; }
    QListWidget *sampleList() const { return mSamples; }
    // Takes the selected option's file; refuses when it names no file.
    void confirm();

    void setMessageSink(std::function<void(const QString &)> sink) { mSink = std::move(sink); }

    // The format rules with their line breaks in place.
    static QString formatText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRadioButton *mFileOption;
    QRadioButton *mSampleOption = nullptr;
    QLineEdit *mPath;
    QListWidget *mSamples = nullptr;
    QString mFileName;
    std::function<void(const QString &)> mSink;
};
