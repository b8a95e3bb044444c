// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishing.h"

#include "base/files.h"
#include "publish/publish.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Labels wrap their words, so long texts such as the file list grow downward instead of widening
// the dialog. The object name lets each widget be found by name.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// autoDefault is off, so Enter does not press whichever button has focus. Close, made the default
// below, is the one that answers Enter.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// mFolder is kept with a trailing separator, so page names are appended to it directly, as in
// mFolder + "ctv5.html" below.
TfrmPublishing::TfrmPublishing(const QString &folder, int userMapId, int mapId,
                               const QString &codeFile, QWidget *parent,
                               const QStringList &publishedFiles)
    : QDialog(parent)
    , mFolder(IncludeTrailingBackslash(folder))
    , mUserMapId(userMapId)
    , mCodeFile(codeFile)
{
    setObjectName(QStringLiteral("frmPublishing"));
    setWindowTitle(QStringLiteral("Publishing"));

    auto *header = label(QStringLiteral("lbHeader"),
                         QStringLiteral("Interactive map has been published"), this);
    header->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));

    auto *preview = new QGroupBox(QStringLiteral("Preview"), this);
    preview->setObjectName(QStringLiteral("gbPreview"));
    auto *fixed = button(QStringLiteral("btnFixedSize"), QStringLiteral("Fixed Size"), preview);
    auto *responsive =
        button(QStringLiteral("btnResponsive"), QStringLiteral("Responsive"), preview);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->addWidget(fixed);
    previewRow->addWidget(responsive);
    previewRow->addStretch();

    auto *folderBox = new QGroupBox(QStringLiteral("Published Folder"), this);
    folderBox->setObjectName(QStringLiteral("gbPublishedFolder"));
    auto *folderLink = label(QStringLiteral("lbPublishedFolder"), QString(), folderBox);
    // The link target is the folder as a fully encoded file URL, while the visible text is the
    // native-separator path escaped for HTML. Characters such as & or < in a folder name therefore
    // break neither the markup nor the link.
    const QString shown = QDir::toNativeSeparators(mFolder);
    folderLink->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QUrl::fromLocalFile(mFolder).toString(QUrl::FullyEncoded), shown.toHtmlEscaped()));
    folderLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    (new QVBoxLayout(folderBox))->addWidget(folderLink);

    auto *upload = new QGroupBox(QStringLiteral("Upload map to your server"), this);
    upload->setObjectName(QStringLiteral("gbUpload"));
    // The ids become part of the listed file names. For example, userMapId 12 and mapId 3 list
    // ctv5usermap_12.js, ctv5map_3.js and ctv5mapdata_3.js.
    const QString id = QString::number(userMapId);
    const QString map = QString::number(mapId);
    const QStringList allKinds = {QStringLiteral("- ctv5.html"),
                                  QStringLiteral("- ctv5_responsive.html (For Responsive Map)"),
                                  QStringLiteral("- ctv5core.js"),
                                  QStringLiteral("- ctv5usermap_") + id + QStringLiteral(".js"),
                                  QStringLiteral("- ctv5map_") + map + QStringLiteral(".js"),
                                  QStringLiteral("- ctv5mapdata_") + map + QStringLiteral(".js"),
                                  QStringLiteral("- mapicons (folder)"),
                                  QStringLiteral("- mapmedia (folder)"),
                                  QStringLiteral("- other resource files") + QStringLiteral(" ") +
                                      QStringLiteral("(e.g. image)")};
    // When the caller passes what the publish actually wrote, that list is shown. An empty list
    // falls back to every kind of file listed above.
    const QStringList &files = publishedFiles.isEmpty() ? allKinds : publishedFiles;
    auto *uploadText = label(QStringLiteral("lbUploadText"),
                             QStringLiteral("You can use our built-in ftp or any other ftp client "
                                            "uploading the following necessary files/folders:"),
                             upload);
    auto *fileList = label(QStringLiteral("lbUploadFiles"), files.join(QLatin1Char('\n')), upload);
    fileList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mFtpSetting = button(QStringLiteral("btnFtpSetting"), QStringLiteral("Ftp Setting"), upload);
    mUpload = button(QStringLiteral("btnUpload"), QStringLiteral("Upload"), upload);
    // Both upload buttons start disabled; connectNotify enables each one only when something
    // connects to its signal.
    mFtpSetting->setEnabled(false);
    mUpload->setEnabled(false);
    auto *uploadColumn = new QVBoxLayout(upload);
    uploadColumn->addWidget(uploadText);
    uploadColumn->addWidget(fileList);
    uploadColumn->addStretch();
    auto *uploadButtons = new QHBoxLayout;
    uploadButtons->addWidget(mFtpSetting);
    uploadButtons->addWidget(mUpload);
    uploadButtons->addStretch();
    uploadColumn->addLayout(uploadButtons);

    auto *embed = new QGroupBox(QStringLiteral("Embed map to your existing webpages"), this);
    embed->setObjectName(QStringLiteral("gbEmbed"));
    auto *embedText = label(QStringLiteral("lbEmbedText"),
                            QStringLiteral("To embed the map into one of your existing webpages, "
                                           "copy and paste the following embed code:"),
                            embed);
    auto *options = label(QStringLiteral("lbOptions"), QStringLiteral("Options:"), embed);
    mFullPath = new QCheckBox(
        QStringLiteral("Use full path for the embed code (when embed to mySpace, Blog etc)"),
        embed);
    mFullPath->setObjectName(QStringLiteral("cbFullPath"));
    // The address field starts with an example base address and stays disabled until the full-path
    // box is checked.
    mAddress = new QLineEdit(QStringLiteral("http://www.example.com/maps/"), embed);
    mAddress->setObjectName(QStringLiteral("edFullPath"));
    mAddress->setEnabled(false);
    mResponsive = new QCheckBox(QStringLiteral("Responsive Map"), embed);
    mResponsive->setObjectName(QStringLiteral("cbResponsive"));
    auto *responsiveText = label(QStringLiteral("lbResponsive"),
                                 QStringLiteral("Resize map responsively to fit the outer "
                                                "container in responsive website layout"),
                                 embed);
    auto *step1 = label(QStringLiteral("lbStep1"),
                        QStringLiteral("1. Copy and paste the embed code to your webpages"), embed);
    auto *step2 = label(QStringLiteral("lbStep2"),
                        QStringLiteral("2. Upload all necessary files/folders to same directory "
                                       "of this webpage"),
                        embed);
    // The code box is read-only and unwrapped, so each line of the code shows as a single line;
    // updateEmbedCode is the only place that fills it.
    mCode = new QPlainTextEdit(embed);
    mCode->setObjectName(QStringLiteral("mmEmbedCode"));
    mCode->setReadOnly(true);
    mCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    mCode->setFont(QFont(QStringLiteral("monospace")));
    mCode->setMinimumHeight(90);
    auto *copy =
        button(QStringLiteral("btnCopyToClipboard"), QStringLiteral("Copy to Clipboard"), embed);
    auto *embedGrid = new QGridLayout(embed);
    embedGrid->addWidget(embedText, 0, 0, 1, 2);
    embedGrid->addWidget(options, 1, 0, 1, 2);
    embedGrid->addWidget(mFullPath, 2, 0, 1, 2);
    embedGrid->addWidget(mAddress, 3, 0, 1, 2);
    embedGrid->addWidget(mResponsive, 4, 0);
    embedGrid->addWidget(responsiveText, 4, 1);
    embedGrid->addWidget(step1, 5, 0, 1, 2);
    embedGrid->addWidget(step2, 6, 0, 1, 2);
    embedGrid->addWidget(mCode, 7, 0, 1, 2);
    embedGrid->addWidget(copy, 8, 0, 1, 2, Qt::AlignLeft);
    // Column 1 takes the extra width, so the responsive description widens rather than its
    // checkbox.
    embedGrid->setColumnStretch(1, 1);

    auto *close = button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    close->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(header, 0, 0, 1, 2);
    layout->addWidget(preview, 1, 0);
    layout->addWidget(folderBox, 1, 1);
    // The upload and embed boxes each span rows 2 and 3, and row 3 takes the extra height, so both
    // grow together when the dialog is resized.
    layout->addWidget(upload, 2, 0, 2, 1);
    layout->addWidget(embed, 2, 1, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom, 4, 0, 1, 2);
    resize(860, 560);

    // The preview buttons and the folder link all go through open(), so a replacement opener
    // receives the URL instead of a browser or file manager starting.
    connect(fixed, &QPushButton::clicked, this,
            [this] { open(QUrl::fromLocalFile(mFolder + QStringLiteral("ctv5.html"))); });
    connect(responsive, &QPushButton::clicked, this, [this] {
        open(QUrl::fromLocalFile(mFolder + QStringLiteral("ctv5_responsive.html")));
    });
    connect(folderLink, &QLabel::linkActivated, this,
            [this] { open(QUrl::fromLocalFile(mFolder)); });
    connect(mFtpSetting, &QPushButton::clicked, this, &TfrmPublishing::ftpSettingsRequested);
    connect(mUpload, &QPushButton::clicked, this, [this] { emit uploadRequested(mFolder); });
    // The address field's enabled state follows the box, and the code is rebuilt with or without
    // the typed base address.
    connect(mFullPath, &QCheckBox::clicked, this, [this](bool checked) {
        mAddress->setEnabled(checked);
        updateEmbedCode();
    });
    connect(mResponsive, &QCheckBox::clicked, this, &TfrmPublishing::updateEmbedCode);
    // Typing changes the code only while full path is checked; otherwise the address plays no part
    // in it.
    connect(mAddress, &QLineEdit::textChanged, this, [this] {
        if (mFullPath->isChecked())
            updateEmbedCode();
    });
    // Selecting everything before copying puts the whole code on the clipboard and leaves it
    // highlighted, so the user sees what was copied.
    connect(copy, &QPushButton::clicked, this, [this] {
        mCode->selectAll();
        mCode->copy();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The code is built once here, so embedCode() already has a value before the dialog is ever
    // shown.
    updateEmbedCode();
}

QString TfrmPublishing::embedCode() const
{
    return mCode->toPlainText();
}

// Builds the code from the template file, the user map id, the responsive flag and the base
// address that embedBaseAddress derives from the checkbox and the field. Moving the cursor to the
// start keeps the first line in view after the text is replaced.
void TfrmPublishing::updateEmbedCode()
{
    mCode->setPlainText(embedCodeFromFile(
        mCodeFile, mUserMapId, embedBaseAddress(mFullPath->isChecked(), mAddress->text()),
        mResponsive->isChecked()));
    mCode->moveCursor(QTextCursor::Start);
}

// The code is rebuilt on every show, after the base class has handled the event, so it reflects
// the template file as it is at that moment.
void TfrmPublishing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateEmbedCode();
}

// Qt calls this for each connection made to this object. A button is only ever enabled here and is
// never disabled again.
void TfrmPublishing::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TfrmPublishing::ftpSettingsRequested))
        mFtpSetting->setEnabled(true);
    else if (signal == QMetaMethod::fromSignal(&TfrmPublishing::uploadRequested))
        mUpload->setEnabled(true);
}

// A set opener replaces the desktop call entirely; without one, the URL goes to the system's
// default handler.
void TfrmPublishing::open(const QUrl &url)
{
    if (mOpener)
        mOpener(url);
    else
        QDesktopServices::openUrl(url);
}
