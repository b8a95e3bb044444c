// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of instant sharing: the introduction, the share's title, description and
// picture, and the links and embed code of the shared map.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TcvShareSetting;

// "Share Interactive Map Instantly": what is about to happen; Next or Cancel.
class TfrmUploadShare : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUploadShare(QWidget *parent = nullptr);
};

// "Sharing Setting": the title, description and picture social sites show for the link.
class TfrmSharingSetting : public QDialog
{
    Q_OBJECT

public:
    // pageFolder holds ctv5_export.html for the capture; the map box is width by height with a
    // border.
    TfrmSharingSetting(const TcvShareSetting &share, const QString &pageFolder, int width,
                       int height, int border, QWidget *parent = nullptr);

    // The settings as the user left them: the picture relative to the page folder with "/".
    void applyTo(TcvShareSetting &share) const;

    // Tests stand in for the capture wizard: nullopt is Cancel, an empty path is Close.
    void setCaptureProvider(std::function<std::optional<QString>()> provider)
    {
        mCaptureProvider = std::move(provider);
    }
    void captureImage();
    void deleteImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showImage(const QString &path);

    QString mPageFolder;
    int mMapWidth;
    int mMapHeight;
    int mBorder;
    QLineEdit *mTitle;
    QPlainTextEdit *mDescription;
    QLabel *mPreview;
    QLabel *mImageName;
    QPushButton *mDeleteImage;
    QString mImagePath; // absolute; empty for none
    int mImageWidth;
    int mImageHeight;
    std::function<std::optional<QString>()> mCaptureProvider;
};

// "Sharing Interactive Map Instantly": the two links and the embed code, each with "Copy".
class TfrmSharing : public QDialog
{
    Q_OBJECT

public:
    // viewAddress is the shared map's folder address; codeFile the embed code template.
    // failedText, when not empty, says how many files did not reach the server.
    TfrmSharing(const QString &viewAddress, int userMapId, const QString &codeFile,
                const QString &failedText = {}, QWidget *parent = nullptr);

    QString embedCode() const;

private:
    void updateEmbedCode();

    QString mViewAddress;
    int mUserMapId;
    QString mCodeFile;
    QCheckBox *mResponsive;
    QPlainTextEdit *mCode;
};
