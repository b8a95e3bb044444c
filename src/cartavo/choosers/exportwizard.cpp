// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportwizard.h"

#include "bridge/maprender.h"

#include "bridge/webpagehost.h"

#include "base/files.h"
#include "publish/publish.h"
#include "settings/trans.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// With autoDefault off, pressing Enter in the wizard does not press any of these buttons.
QPushButton *wizardButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

MapPictureWizard::MapPictureWizard(const QString &pageFolder, int width, int height, int border,
                                   QWidget *parent)
    : QDialog(parent)
    , mPageFolder(IncludeTrailingBackslash(pageFolder))
{
    // A negative border counts as none; 800 by 600 with border 10 asks the renderer for 820 by
    // 620.
    const int b = std::max(0, border);
    mScroll = new QScrollArea(this);
    mScroll->setObjectName(QStringLiteral("sbPreview"));
    // The browser keeps the whole map's size, and the scroll area shows part of it instead of
    // shrinking it.
    mScroll->setWidgetResizable(false);
    mCrm = new BrowserView;
    mCrm->setObjectName(QStringLiteral("crm"));
    mRender = std::make_unique<MapRender>(mCrm, QSize(width + 2 * b, height + 2 * b), mPageFolder);
    // The whole map with its margin, whatever part of it the scroll box shows.
    mCrm->setFixedSize(mRender->browserSize());
    mScroll->setWidget(mCrm);
    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("pbCapture"));
    mProgress->hide();

    mControls = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    row->addLayout(mControls);
    auto *right = new QVBoxLayout;
    right->addWidget(mScroll, 1);
    right->addWidget(mProgress);
    row->addLayout(right, 1);
    setLayout(row);
    // The window wants the map plus room for the controls column, capped at 1200 by 860: an 820 by
    // 620 map asks for 1040 by 660.
    const QSize wanted = mRender->browserSize() + QSize(220, 40);
    resize(std::min(wanted.width(), 1200), std::min(wanted.height(), 860));
}

MapPictureWizard::~MapPictureWizard() = default;

void MapPictureWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The page loads on the first show only; later shows keep the map as it was panned and zoomed.
    if (mLoaded)
        return;
    mLoaded = true;
    mCrm->load(PageHost::pageUrl(mPageFolder + QStringLiteral("ctv5_export.html")));
}

bool MapPictureWizard::waitUntilDrawn(int timeoutMilliseconds)
{
    return mRender->waitUntilDrawn(timeoutMilliseconds);
}

// The work runs to its end before this returns, with the dialog disabled and a wait cursor;
// afterwards the preview scrolls back to its top left corner and the work's result is returned.
bool MapPictureWizard::busy(const std::function<bool()> &work)
{
    setEnabled(false);
    mProgress->setRange(0, 1); // the whole page is one tile
    mProgress->setValue(0);
    mProgress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = work();
    mProgress->setValue(1);
    QApplication::restoreOverrideCursor();
    mProgress->hide();
    mScroll->ensureVisible(0, 0);
    setEnabled(true);
    return done;
}

// Each subclass adds its own buttons first, so they stay above the hint, the stretch and Close at
// the bottom of the column.
QPushButton *MapPictureWizard::addHintAndClose(const QString &hint)
{
    auto *label = new QLabel(hint, this);
    label->setObjectName(QStringLiteral("lbHint"));
    label->setWordWrap(true);
    label->setMaximumWidth(180);
    mControls->addWidget(label);
    mControls->addStretch();
    QPushButton *close = wizardButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    mControls->addWidget(close);
    return close;
}

void MapPictureWizard::showMessage(const QString &text)
{
    // When a message sink is set it takes the text and no message box opens.
    if (mMessageSink)
        mMessageSink(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

TfrmExportMapWizard::TfrmExportMapWizard(const QString &pageFolder, int width, int height,
                                         int border, QWidget *parent)
    : MapPictureWizard(pageFolder, width, height, border, parent)
{
    setObjectName(QStringLiteral("frmExportMapWizard"));
    setWindowTitle(QStringLiteral("Map Export Wizard"));
    auto *title = new QLabel(QStringLiteral("Export Map To:"), this);
    title->setObjectName(QStringLiteral("lbExportMapTo"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    mControls->addWidget(title);
    const struct
    {
        const char *name;
        const char *text;
    } formats[] = {{"btnJpg", ".jpg"},
                   {"btnPng", ".png"},
                   {"btnBmp", ".bmp"},
                   {"btnSvg", ".svg"},
                   {"btnPdf", ".pdf"}};
    for (const auto &format : formats) {
        QPushButton *button =
            wizardButton(QLatin1String(format.name), QLatin1String(format.text), this);
        mControls->addWidget(button);
        // The extension is the button text without its dot, so ".png" gives "png".
        connect(button, &QPushButton::clicked, this,
                [this, extension = QLatin1String(format.text).mid(1)] { exportAs(extension); });
    }
    QPushButton *clipboard =
        wizardButton(QStringLiteral("btnClipboard"), QStringLiteral("Copy To Clipboard"), this);
    mControls->addWidget(clipboard);
    connect(clipboard, &QPushButton::clicked, this, &TfrmExportMapWizard::copyToClipboard);
    QPushButton *close = addHintAndClose(QStringLiteral("Map Preview (You can pan/zoom map to "
                                                        "desire position before export)"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmExportMapWizard::chooseFileName(const QString &extension)
{
    // A file name provider, when set, replaces the save dialog; an empty name from either means
    // nothing is exported.
    if (mFileNameProvider)
        return mFileNameProvider(extension);
    QFileDialog dialog(this, windowTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilter(QStringLiteral("*.%1").arg(extension));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void TfrmExportMapWizard::exportAs(const QString &extension)
{
    QString file = chooseFileName(extension);
    if (file.isEmpty())
        return;
    // The button chose the format; a name typed without its extension gets it.
    if (MapRender::formatOf(file) != MapRender::formatOf(QStringLiteral("x.") + extension))
        file += QLatin1Char('.') + extension;
    // The success message names the saved file with the platform's separators.
    if (busy([&] { return render().exportTo(file); }))
        showMessage(Trans::Format(Trans::Message(52), {QDir::toNativeSeparators(file)}));
    else
        showMessage(Trans::Format(Trans::Message(51), {Trans::lineBreak()}));
}

void TfrmExportMapWizard::copyToClipboard()
{
    QImage image;
    // A null picture counts as a failed copy, and the clipboard is left unchanged.
    if (!busy([&] {
            image = render().picture();
            return !image.isNull();
        })) {
        showMessage(Trans::Format(Trans::Message(51), {Trans::lineBreak()}));
        return;
    }
    QApplication::clipboard()->setImage(image);
    showMessage(Trans::Message(56)); // "Map copied to clipboard"
}

TfrmCaptureMapWizard::TfrmCaptureMapWizard(const QString &pageFolder, int width, int height,
                                           int border, QWidget *parent)
    : MapPictureWizard(pageFolder, width, height, border, parent)
{
    setObjectName(QStringLiteral("frmCaptureMapWizard"));
    setWindowTitle(QStringLiteral("Capture Map Wizard"));
    QPushButton *captureButton =
        wizardButton(QStringLiteral("btnCapture"), QStringLiteral("Capture"), this);
    mControls->addWidget(captureButton);
    QPushButton *close =
        addHintAndClose(QStringLiteral("Interactive Map Preview (You can pan/zoom interactive map "
                                       "to desire position before capture)"));
    connect(captureButton, &QPushButton::clicked, this, &TfrmCaptureMapWizard::capture);
    // Close clears mImagePath, so after accept an empty path means nothing was captured.
    connect(close, &QPushButton::clicked, this, [this] {
        mImagePath.clear();
        accept();
    });
}

void TfrmCaptureMapWizard::capture()
{
    // Captures go in a "mapmedia" folder inside the page folder, which mkpath creates when
    // missing.
    const QString media = pageFolder() + QStringLiteral("mapmedia/");
    QString path;
    const bool saved = busy([&] {
        const QImage image = render().picture();
        if (image.isNull() || !QDir().mkpath(media))
            return false;
        // freeCaptureName picks the file name within the media folder, and the picture is written
        // there as PNG.
        path = media + freeCaptureName(media);
        return image.save(path, "PNG");
    });
    // The same message covers each failing step: an empty picture, the folder not being made, or
    // the file not being saved.
    if (!saved) {
        showMessage(QStringLiteral("We cannot export this interactive image because of "
                                   "insufficient free memory (RAM), ") +
                    Trans::lineBreak() +
                    QStringLiteral("please free up some memory or shrink the interactive image "
                                   "publish size."));
        return;
    }
    // The path is kept only after a successful save, and the dialog then closes with OK.
    mImagePath = path;
    accept();
}
