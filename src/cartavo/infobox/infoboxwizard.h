// SPDX-License-Identifier: GPL-3.0-or-later
// The infobox wizard: a layout, a picture from the map's media folder and a description in
// HTML with formatting buttons, written back as an infobox block.
#pragma once

#include "infoboxblock.h"

#include <QDialog>
#include <QSize>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TcvInfoboxStyle;
struct DescriptionEdit;

class TfrmInfoboxWizard : public QDialog
{
    Q_OBJECT

public:
    // text: a block ("<!--IBLOCK-->" first); mediaFolder: where the pictures are kept; the
    // map's infobox style gives the colour and family the formatting questions start from.
    TfrmInfoboxWizard(const QString &text, const QString &mediaFolder, const TcvInfoboxStyle &style,
                      QWidget *parent = nullptr);

    // After OK: the block, or only the block marker when it holds nothing.
    QString content() const { return mResult; }

    int layoutChoice() const;
    void setLayoutChoice(int layout);
    QString imageName() const { return mImage; }
    QSize imageSize() const { return mImageSize; }

    // What Browse does with the chosen file: copied into the media folder, then shown. False
    // when it could not be copied.
    bool addImage(const QString &path);
    void deleteImage();
    // Resize Image: a resized copy under a new name becomes the picture. False when it failed.
    bool resizeImage();

    // The formatting buttons that ask a question first, with the answer.
    void insertColor(const QColor &color);
    void insertFontSize(int size);
    void insertFontFamily(const QString &family);
    void insertLink(const QString &link, const QString &target);

private:
    void accept() override;
    QWidget *createLayoutGroup();
    QWidget *createImageGroup();
    QWidget *createDescriptionGroup();
    QToolButton *formatButton(const QString &name, const QString &caption, const QString &hint);
    void browseImage();
    void showImage(const QString &name);
    void updateStates();
    void insertAround(const QString &before, const QString &after);
    void apply(const DescriptionEdit &edit);

    QString mMediaFolder;
    QColor mTextColor;
    QString mFontFamily;
    QButtonGroup *mLayouts;
    QLabel *mPicture;
    QToolButton *mBrowse;
    QToolButton *mDelete;
    QLineEdit *mWidth;
    QLineEdit *mHeight;
    QLineEdit *mNewWidth;
    QLineEdit *mNewHeight;
    QPushButton *mResize;
    QPlainTextEdit *mText;
    QList<QToolButton *> mFormatButtons;
    QString mImage;   // file name in the media folder
    QSize mImageSize; // of the loaded picture; empty when none is loaded
    QString mResult;
};
