// SPDX-License-Identifier: GPL-3.0-or-later
// "Publish Size": the width and height of the published map, for embedding into a web page.
#pragma once

#include <QDialog>

class QLineEdit;

class TfrmCanvasSize : public QDialog
{
    Q_OBJECT

public:
    TfrmCanvasSize(int width, int height, QWidget *parent = nullptr);

    int newWidth() const { return mWidth; }
    int newHeight() const { return mHeight; }

    // Accepts only whole numbers; otherwise says which one is wrong and stays open.
    void accept() override;
    // The answer to a refused size, for tests instead of a message box.
    QString refusal() const { return mRefusal; }

private:
    QLineEdit *mWidthEdit;
    QLineEdit *mHeightEdit;
    int mWidth;
    int mHeight;
    QString mRefusal;
};

class TfrmPreviewReminder : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPreviewReminder(QWidget *parent = nullptr);
    bool doNotShowAgain() const;

private:
    class QCheckBox *mDoNotShow;
};
