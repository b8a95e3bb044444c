// SPDX-License-Identifier: GPL-3.0-or-later
// The two wizards that photograph the map: the export wizard (pictures and vector files, the
// clipboard) and the capture wizard (the image of a shared map). Both show the capture page
// at its publish size in a browser of their own, where the user may pan and zoom first.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class BrowserView;
class MapRender;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class MapPictureWizard : public QDialog
{
    Q_OBJECT

public:
    // pageFolder holds ctv5_export.html; the map box is width by height with a border.
    MapPictureWizard(const QString &pageFolder, int width, int height, int border,
                     QWidget *parent = nullptr);
    ~MapPictureWizard() override;

    BrowserView *browser() const { return mCrm; }
    // True once the engine has drawn the map (waits up to the time given).
    bool waitUntilDrawn(int timeoutMilliseconds = 60000);

    // Tests answer the messages and the save dialog themselves.
    void setMessageSink(std::function<void(const QString &)> sink)
    {
        mMessageSink = std::move(sink);
    }

protected:
    void showEvent(QShowEvent *event) override;
    // Runs work with the wizard disabled, the progress bar and the wait cursor showing.
    bool busy(const std::function<bool()> &work);
    void showMessage(const QString &text);
    // The hint under the wizard's buttons and the "Close" button at the bottom.
    QPushButton *addHintAndClose(const QString &hint);
    MapRender &render() { return *mRender; }
    QString pageFolder() const { return mPageFolder; }

    QVBoxLayout *mControls; // the wizard's own controls, beside the map

private:
    QString mPageFolder;
    BrowserView *mCrm;
    QScrollArea *mScroll;
    QProgressBar *mProgress;
    std::unique_ptr<MapRender> mRender;
    std::function<void(const QString &)> mMessageSink;
    bool mLoaded = false;
};

class TfrmExportMapWizard : public MapPictureWizard
{
    Q_OBJECT

public:
    TfrmExportMapWizard(const QString &pageFolder, int width, int height, int border,
                        QWidget *parent = nullptr);

    // The save dialog's answer for a default extension; tests give their own.
    void setFileNameProvider(std::function<QString(const QString &)> provider)
    {
        mFileNameProvider = std::move(provider);
    }

    void exportAs(const QString &extension);
    void copyToClipboard();

private:
    QString chooseFileName(const QString &extension);

    std::function<QString(const QString &)> mFileNameProvider;
};

class TfrmCaptureMapWizard : public MapPictureWizard
{
    Q_OBJECT

public:
    TfrmCaptureMapWizard(const QString &pageFolder, int width, int height, int border,
                         QWidget *parent = nullptr);

    // The saved picture after "Capture"; empty after "Close".
    QString imagePath() const { return mImagePath; }
    void capture();

private:
    QString mImagePath;
};
