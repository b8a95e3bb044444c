// SPDX-License-Identifier: GPL-3.0-or-later
// File > New Map from Your Own Geometry...: a geometry file becomes a template of the user's
// own. The file is read on a worker thread (progress, Cancel at any time); fields,
// projection and detail update a preview drawn by the engine itself; Create writes the
// template into maps/ with its thumbnail taken from that preview.
#pragma once

#include "templates/usertemplate.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QWebEngineView;
class GeoFile;

class TfrmNewMapFromGeometry : public QDialog
{
    Q_OBJECT

public:
    TfrmNewMapFromGeometry(const QString &mapsFolder, const QString &systemFolder,
                           QWidget *parent = nullptr);
    ~TfrmNewMapFromGeometry() override;

    // The template written by Create, 0 before.
    int templateId() const { return mTemplateId; }
    // Opens a file as the Browse button and a drop do.
    void openFile(const QString &path);
    bool isBusy() const;
    int regionCount() const { return mTemplate ? int(mTemplate->regions().size()) : 0; }
    QString previewFolder() const { return mPreview.path(); }

signals:
    void previewReady(); // the preview page has loaded with the current choices

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void reject() override;

private:
    struct Loaded;
    void buildLayout();
    void fillFields();
    void startReading();
    void readingFinished();
    void arrange();
    void writePreview();
    void setBusy(bool busy, const QString &what = QString());
    void create();

    QString mMapsFolder;
    QString mSystemFolder;
    std::unique_ptr<GeoFile> mFile;
    std::unique_ptr<UserTemplate> mTemplate;
    QFutureWatcher<std::shared_ptr<Loaded>> mWatcher;
    std::shared_ptr<std::atomic<bool>> mCancel;
    QTemporaryDir mPreview;
    int mPreviewId = 0;
    int mTemplateId = 0;
    bool mFilling = false;

    QLineEdit *edFile = nullptr;
    QComboBox *cboLayer = nullptr;
    QComboBox *cboNameField = nullptr;
    QComboBox *cboIdField = nullptr;
    QLineEdit *edTitle = nullptr;
    QLineEdit *edSubtitle = nullptr;
    QComboBox *cboProjection = nullptr;
    QSlider *sliderDetail = nullptr;
    QLabel *lblInfo = nullptr;
    QPlainTextEdit *memNotes = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *bbStop = nullptr;
    QPushButton *bbCreate = nullptr;
    QWebEngineView *crmPreview = nullptr;
    QTimer *mArrangeTimer = nullptr;
};
