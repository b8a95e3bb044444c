// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharewindows.h"

#include "choosers/exportwizard.h"

#include "base/files.h"
#include "model/usermap.h"
#include "publish/publish.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bold label for the section titles of these windows; the parent passed in owns it, as with the
// other helpers here.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 11pt;"));
    return label;
}

// Wrapped text breaks to the window's width instead of widening it, which is why
// TfrmSharingSetting::showEvent has to work out the real height afterwards.
QLabel *wrappedText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The object name lets findChild locate each button by name (btnNext, btnUpload and so on), so
// these names must stay as they are.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Buttons at the bottom right, the first one the default.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch goes in before the buttons so it takes all spare width and keeps the buttons
    // packed together on the right.
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    (*buttons.begin())->setDefault(true);
    return row;
}

} // namespace

// Next accepts and Cancel rejects, so the caller tells them apart only by the result of exec().
TfrmUploadShare::TfrmUploadShare(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUploadShare"));
    setWindowTitle(QStringLiteral("Share Interactive Map Instantly"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Upload Map To Cartavo Cloud Server"), this));
    layout->addWidget(
        wrappedText(QStringLiteral("Your map will be uploaded to Cartavo cloud server "
                                   "without the need of a hosting account."),
                    this));
    layout->addSpacing(12);
    layout->addWidget(heading(QStringLiteral("Share Interactive Map Instantly"), this));
    layout->addWidget(wrappedText(
        QStringLiteral("You can share your map instantly by generating a share link, or embed "
                       "the map on your web pages using our embed code."),
        this));
    layout->addStretch(1);
    QPushButton *next = button(QStringLiteral("btnNext"), QStringLiteral("Next"), this);
    QPushButton *cancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    layout->addLayout(buttonRow({next, cancel}));
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(460);
}

// mPageFolder keeps a trailing separator; the same string goes to the capture wizard and is the
// base for every relative image path. The image width and height start from the stored share and
// change only on a capture whose file size can be read, or on delete.
TfrmSharingSetting::TfrmSharingSetting(const TcvShareSetting &share, const QString &pageFolder,
                                       int width, int height, int border, QWidget *parent)
    : QDialog(parent)
    , mPageFolder(IncludeTrailingBackslash(pageFolder))
    , mMapWidth(width)
    , mMapHeight(height)
    , mBorder(border)
    , mTitle(new QLineEdit(share.title, this))
    , mDescription(new QPlainTextEdit(share.desc, this))
    , mPreview(new QLabel(this))
    , mImageName(new QLabel(this))
    , mDeleteImage(button(QStringLiteral("btnDeleteImage"), QStringLiteral("Delete Image"), this))
    , mImageWidth(share.width)
    , mImageHeight(share.height)
{
    setObjectName(QStringLiteral("frmSharingSetting"));
    setWindowTitle(QStringLiteral("Sharing Setting"));
    mTitle->setObjectName(QStringLiteral("edTitle"));
    mDescription->setObjectName(QStringLiteral("memDescription"));
    // Tab moves focus instead of inserting a tab character, so keyboard users can leave the
    // description.
    mDescription->setTabChangesFocus(true);
    // Four text lines plus 12 pixels for frame and margins; with 16 pixel line spacing that is 76
    // pixels.
    mDescription->setFixedHeight(mDescription->fontMetrics().lineSpacing() * 4 + 12);
    mPreview->setObjectName(QStringLiteral("imgPreview"));
    // showImage scales every picture to fit this fixed 240 by 160 box.
    mPreview->setFixedSize(240, 160);
    mPreview->setAlignment(Qt::AlignCenter);
    mPreview->setFrameShape(QFrame::StyledPanel);
    mImageName->setObjectName(QStringLiteral("lbImagePath"));
    // Selectable so the relative path can be copied, but never editable.
    mImageName->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(
        QStringLiteral("We provide one click social network sharing button ( e.g. facebook, "
                       "twitter, google plus ) in shared map, you can customize the title, "
                       "description, image below:"),
        this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Title:"), mTitle);
    form->addRow(QStringLiteral("Description:"), mDescription);
    auto *imageColumn = new QVBoxLayout;
    imageColumn->addWidget(mPreview);
    imageColumn->addWidget(mImageName);
    QPushButton *capture =
        button(QStringLiteral("btnCapture"), QStringLiteral("Capture Image from Map"), this);
    auto *imageButtons = new QHBoxLayout;
    imageButtons->addWidget(capture);
    imageButtons->addWidget(mDeleteImage);
    imageButtons->addStretch(1);
    imageColumn->addLayout(imageButtons);
    form->addRow(QStringLiteral("Image:"), imageColumn);
    layout->addLayout(form);
    QPushButton *upload = button(QStringLiteral("btnUpload"), QStringLiteral("Upload"), this);
    QPushButton *cancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    layout->addLayout(buttonRow({upload, cancel}));
    connect(capture, &QPushButton::clicked, this, &TfrmSharingSetting::captureImage);
    connect(mDeleteImage, &QPushButton::clicked, this, &TfrmSharingSetting::deleteImage);
    connect(upload, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(520);

    // A stored path that would leave the page folder is no picture of this map.
    showImage(share.imagepath.isEmpty() ? QString()
                                        : pathInsideFolder(mPageFolder, share.imagepath));
}

void TfrmSharingSetting::showEvent(QShowEvent *event)
{
    // The wrapped introduction takes more lines than the first size allowed for.
    const int needed = layout()->totalHeightForWidth(width());
    // The window only grows: a short introduction or a window already tall enough keeps its
    // height. With width 520 needing 300 pixels and a height of 260, it becomes 520 by 300.
    if (needed > height())
        resize(width(), needed);
    // The base call comes after the resize so the window first appears at its final size.
    QDialog::showEvent(event);
}

// The path is stored even when empty, and the delete button is enabled only while there is a
// picture.
void TfrmSharingSetting::showImage(const QString &path)
{
    mImagePath = path;
    mDeleteImage->setEnabled(!path.isEmpty());
    // The name is shown relative to the page folder: folder "C:/site/" and path
    // "C:/site/shots/a.png" show "shots/a.png".
    mImageName->setText(path.isEmpty() ? QString() : QDir(mPageFolder).relativeFilePath(path));
    if (path.isEmpty())
        return; // the picture last shown stays, as after "Close" in the capture wizard
    // A file that cannot be read gives a null image, and the preview is then emptied rather than
    // keeping the earlier picture.
    QImageReader reader(path);
    const QImage image = reader.read();
    // The picture is scaled into the preview less 4 pixels each way to clear the frame, so into
    // 236 by 156; an 800 by 600 picture becomes 208 by 156.
    mPreview->setPixmap(image.isNull() ? QPixmap()
                                       : QPixmap::fromImage(image.scaled(
                                             mPreview->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation)));
}

// A capture provider, when set, stands in for the wizard; the wizard gives its imagePath only when
// accepted, and that path may be empty.
void TfrmSharingSetting::captureImage()
{
    std::optional<QString> captured;
    if (mCaptureProvider) {
        captured = mCaptureProvider();
    } else {
        TfrmCaptureMapWizard wizard(mPageFolder, mMapWidth, mMapHeight, mBorder, this);
        if (wizard.exec() == QDialog::Accepted)
            captured = wizard.imagePath();
    }
    if (!captured)
        return; // Escape in the wizard changes nothing
    if (!captured->isEmpty()) {
        // Only the file header is read for the size; when it cannot be read, the previous width
        // and height stay.
        const QSize size = QImageReader(*captured).size();
        if (size.isValid()) {
            mImageWidth = size.width();
            mImageHeight = size.height();
        }
    }
    showImage(*captured);
}

// The preview is cleared here because showImage leaves the last picture in place for an empty
// path; the zeroed size makes applyTo write 0 by 0.
void TfrmSharingSetting::deleteImage()
{
    mImageWidth = 0;
    mImageHeight = 0;
    mPreview->clear();
    showImage(QString());
}

void TfrmSharingSetting::applyTo(TcvShareSetting &share) const
{
    share.title = mTitle->text();
    share.desc = mDescription->toPlainText();
    // With page folder "C:\site\" and image "C:\site\shots\map.png" this gives "shots/map.png";
    // the backslashes are replaced so the stored path always uses "/".
    share.imagepath = mImagePath.isEmpty() ? QString()
                                           : QDir(mPageFolder)
                                                 .relativeFilePath(mImagePath)
                                                 .replace(QLatin1Char('\\'), QLatin1Char('/'));
    share.width = mImageWidth;
    share.height = mImageHeight;
}

// Both link fields are viewAddress followed by a page file name, so viewAddress has to end in a
// separator: one ending in "/abc/" gives ".../abc/ctv5.html".
TfrmSharing::TfrmSharing(const QString &viewAddress, int userMapId, const QString &codeFile,
                         const QString &failedText, QWidget *parent)
    : QDialog(parent)
    , mViewAddress(viewAddress)
    , mUserMapId(userMapId)
    , mCodeFile(codeFile)
    , mResponsive(new QCheckBox(QStringLiteral("Responsive Map"), this))
    , mCode(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmSharing"));
    setWindowTitle(QStringLiteral("Sharing Interactive Map Instantly"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        heading(QStringLiteral("The link and embed code below are valid for 7 days."), this));
    // The failure line appears only when the caller passes text, and it is shown in red above the
    // links.
    if (!failedText.isEmpty()) {
        QLabel *failed = wrappedText(failedText, this);
        failed->setObjectName(QStringLiteral("lbFailed"));
        failed->setStyleSheet(QStringLiteral("color: #B00020;"));
        layout->addWidget(failed);
    }

    // Each "Copy" selects all of its field and puts it on the clipboard.
    auto copyButton = [this](const QString &name, auto *field) {
        QPushButton *copy = button(name, QStringLiteral("Copy"), this);
        connect(copy, &QPushButton::clicked, this, [field] {
            field->selectAll();
            field->setFocus();
            QApplication::clipboard()->setText(field->property("plainText").isValid()
                                                   ? field->property("plainText").toString()
                                                   : field->property("text").toString());
        });
        return copy;
    };
    auto *grid = new QGridLayout;
    // The label and page file of each row; the row index also picks the object names below, so
    // both arrays must keep the same order.
    const std::pair<const char *, QString> links[] = {
        {"Fixed Size Map Link:", QStringLiteral("ctv5.html")},
        {"Responsive Map Link: ", QStringLiteral("ctv5_responsive.html")}};
    const char *names[][2] = {{"edFixedLink", "btnCopyFixedLink"},
                              {"edResponsiveLink", "btnCopyResponsiveLink"}};
    for (int row = 0; row < 2; ++row) {
        auto *field = new QLineEdit(viewAddress + links[row].second, this);
        field->setObjectName(QLatin1String(names[row][0]));
        field->setReadOnly(true);
        field->setMinimumWidth(420);
        grid->addWidget(new QLabel(QLatin1String(links[row].first), this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(copyButton(QLatin1String(names[row][1]), field), row, 2);
    }
    // No wrapping, so the lines of the template stay as written; the box is five lines high.
    mCode->setObjectName(QStringLiteral("memEmbedCode"));
    mCode->setReadOnly(true);
    mCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    mCode->setFixedHeight(mCode->fontMetrics().lineSpacing() * 5 + 12);
    grid->addWidget(new QLabel(QStringLiteral("Embed Code:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(mCode, 2, 1);
    grid->addWidget(copyButton(QStringLiteral("btnCopyEmbedCode"), mCode), 2, 2, Qt::AlignTop);
    layout->addLayout(grid);

    mResponsive->setObjectName(QStringLiteral("cbResponsive"));
    layout->addWidget(mResponsive);
    QLabel *hint = wrappedText(QStringLiteral("Resize map responsively to fit the outer container "
                                              "in responsive website layout"),
                               this);
    hint->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(hint);
    QPushButton *close = button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    layout->addLayout(buttonRow({close}));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Each toggle rebuilds the code, so the responsive and fixed versions never mix.
    connect(mResponsive, &QCheckBox::toggled, this, &TfrmSharing::updateEmbedCode);
    // Called once here so the field is filled before the first toggle.
    updateEmbedCode();
}

QString TfrmSharing::embedCode() const
{
    return mCode->toPlainText();
}

// Passes the template file, map id, view address and responsive state to embedCodeFromFile, then
// puts the cursor at the start so the view opens on the first line of the code.
void TfrmSharing::updateEmbedCode()
{
    mCode->setPlainText(
        embedCodeFromFile(mCodeFile, mUserMapId, mViewAddress, mResponsive->isChecked()));
    mCode->moveCursor(QTextCursor::Start);
}
