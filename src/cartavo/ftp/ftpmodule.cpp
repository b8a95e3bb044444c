// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftpmodule.h"

#include "publishurl.h"
#include "widgets/formkit.h"

#include "ftp/ftpupload.h"
#include "settings/trans.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

// Server texts, paths and host names are shown as they are, never as markup.
QLabel *serverTextLabel(const QString &name, QWidget *parent)
{
    // Plain text keeps a server reply or path containing < or & from being read as markup; making
    // it selectable lets the user copy it.
    QLabel *l = label(name, QString(), parent);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString link(const QString &address)
{
    // The address is escaped both in the href and in the visible text, so quotes or angle brackets
    // in an address the user typed cannot break out of the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), address.toHtmlEscaped());
}

QWidget *page(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QLabel *heading(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *l = label(name, text, parent);
    QFont font = l->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    l->setFont(font);
    return l;
}

// Item data role holding whether a remote entry is a folder; the empty-directory placeholder has
// no such data, so it reads as false.
constexpr int kFolderRole = Qt::UserRole;

} // namespace

// mJob is a copy; start, listRemote and the navigation steps rewrite its remoteFolder and
// startFolder as the server answers.
TfrmFtpModule::TfrmFtpModule(const FtpJob &job, QWidget *parent) : QDialog(parent), mJob(job)
{
    setObjectName(QStringLiteral("frmFtpModule"));
    setWindowTitle(QStringLiteral("Publish To FTP"));
    // buildPages must run first, because it creates mConnecting, which the constructor fills in
    // further down.
    buildPages();

    mLocal = new QListWidget(this);
    mLocal->setObjectName(QStringLiteral("lvLocal"));
    mRemote = new QListWidget(this);
    mRemote->setObjectName(QStringLiteral("lvRemote"));
    mUp = button(QStringLiteral("btnUpOneLevel"), QStringLiteral("Up one level"), this);
    mRefresh = button(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), this);
    mCreate =
        button(QStringLiteral("btnCreateDirectory"), QStringLiteral("Create Directory"), this);
    auto *localBox = new QGroupBox(QStringLiteral("Local"), this);
    localBox->setObjectName(QStringLiteral("gbLocal"));
    (new QVBoxLayout(localBox))->addWidget(mLocal);
    auto *remoteBox = new QGroupBox(QStringLiteral("Remote"), this);
    remoteBox->setObjectName(QStringLiteral("gbRemote"));
    auto *remoteLayout = new QVBoxLayout(remoteBox);
    remoteLayout->addWidget(mRemote);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(mUp);
    navigation->addWidget(mRefresh);
    navigation->addWidget(mCreate);
    navigation->addStretch();
    remoteLayout->addLayout(navigation);
    auto *lists = new QHBoxLayout;
    lists->addWidget(localBox);
    lists->addWidget(remoteBox);

    auto *info = new QGroupBox(QStringLiteral("FTP Information"), this);
    info->setObjectName(QStringLiteral("gbFtpInformation"));
    auto *infoForm = new QFormLayout(info);
    // Each value label takes the given name, and its caption gets the same name plus "Caption", so
    // the two can be found as a pair.
    const auto infoRow = [&](const QString &name, const QString &caption) {
        QLabel *value = serverTextLabel(name, info);
        infoForm->addRow(label(name + QStringLiteral("Caption"), caption, info), value);
        return value;
    };
    mInfoServer = infoRow(QStringLiteral("lblServer"), QStringLiteral("Server :"));
    mInfoPort = infoRow(QStringLiteral("lblPort"), QStringLiteral("Port :"));
    mInfoUser = infoRow(QStringLiteral("lblUsername"), QStringLiteral("Username :"));
    mInfoPassword = infoRow(QStringLiteral("lblPassword"), QStringLiteral("Password :"));
    mInfoLocal = infoRow(QStringLiteral("lblLocalFolder"), QStringLiteral("Local Folder :"));
    mInfoRemote = infoRow(QStringLiteral("lblRemoteFolder"), QStringLiteral("Remote Folder :"));
    mInfoUrl = infoRow(QStringLiteral("lblPossibleUrl"), QStringLiteral("Possible URL :"));

    mUpload = button(QStringLiteral("btnUpload"), QStringLiteral("Upload"), this);
    // Upload stays off until start has connected and listed the remote folder.
    mUpload->setEnabled(false);
    mCancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mUpload);
    buttons->addWidget(mCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mPages);
    // Only the two lists get stretch 1, so they take the extra height when the window grows.
    layout->addLayout(lists, 1);
    layout->addWidget(info);
    layout->addLayout(buttons);
    resize(760, 600);

    // Only the remote list reacts to double clicks; the local list is for viewing only.
    connect(mRemote, &QListWidget::itemDoubleClicked, this, &TfrmFtpModule::openRemoteEntry);
    connect(mUp, &QPushButton::clicked, this, &TfrmFtpModule::upOneLevel);
    connect(mRefresh, &QPushButton::clicked, this, &TfrmFtpModule::refresh);
    connect(mCreate, &QPushButton::clicked, this, &TfrmFtpModule::createDirectory);
    connect(mUpload, &QPushButton::clicked, this, &TfrmFtpModule::upload);
    connect(mCancel, &QPushButton::clicked, this, &TfrmFtpModule::reject);
    // The host goes into a plain-text label, so its characters are shown as typed.
    mConnecting->setText(QStringLiteral("Connecting to %1 ...").arg(mJob.host));
    for (QPushButton *b : {mUp, mRefresh, mCreate})
        b->setEnabled(false); // until connected
    // Fills the information labels from the job before any connection; listRemote refreshes them
    // once the server's folder is known.
    showInformation();
}

TfrmFtpModule::~TfrmFtpModule()
{
    // The worker may still be in a transfer when the window goes without being closed.
    if (mWorker) {
        // Cancel is only requested here; wait then blocks until the thread has ended.
        // Disconnecting first keeps signals emitted while the worker winds down from reaching a
        // window that is being destroyed.
        mWorker->requestCancel();
        mWorker->disconnect(this);
        mWorker->wait();
    }
}

void TfrmFtpModule::buildPages()
{
    mPages = new QStackedWidget(this);
    mPages->setObjectName(QStringLiteral("pcStatus"));

    QWidget *connecting = page(QStringLiteral("tsConnecting"), mPages);
    mConnecting = serverTextLabel(QStringLiteral("lblConnecting"), connecting);
    (new QVBoxLayout(connecting))->addWidget(mConnecting);

    QWidget *initial = page(QStringLiteral("tsInitial"), mPages);
    (new QVBoxLayout(initial))
        ->addWidget(label(QStringLiteral("lblInitial"),
                          QStringLiteral("Please select remote folder before upload your files to "
                                         "web server. If you are already in correct remote "
                                         "folder, click upload to proceed."),
                          initial));

    QWidget *uploading = page(QStringLiteral("tsUploading"), mPages);
    mUploadFile = serverTextLabel(QStringLiteral("lblUploadFile"), uploading);
    mUploadTo = serverTextLabel(QStringLiteral("lblToLocation"), uploading);
    mGauge = new QProgressBar(uploading);
    mGauge->setObjectName(QStringLiteral("gauge"));
    mGauge->setTextVisible(false);
    mCount = serverTextLabel(QStringLiteral("lblCount"), uploading);
    mCount->setWordWrap(false);
    auto *uploadingForm = new QGridLayout(uploading);
    uploadingForm->addWidget(
        label(QStringLiteral("lblUploadFileCaption"), QStringLiteral("Uploading File"), uploading),
        0, 0);
    uploadingForm->addWidget(mUploadFile, 0, 1, 1, 2);
    uploadingForm->addWidget(
        label(QStringLiteral("lblToLocationCaption"), QStringLiteral("To Location"), uploading), 1,
        0);
    uploadingForm->addWidget(mUploadTo, 1, 1, 1, 2);
    uploadingForm->addWidget(mGauge, 2, 0, 1, 2);
    uploadingForm->addWidget(mCount, 2, 2);
    uploadingForm->setColumnStretch(1, 1);

    QWidget *complete = page(QStringLiteral("tsComplete"), mPages);
    mUrl = label(QStringLiteral("lblUrl"), QString(), complete);
    mSuggestedUrl = label(QStringLiteral("lblSuggestedUrl"), QString(), complete);
    // Both address labels show rich-text links and send clicks to open, rather than letting the
    // label follow the link itself.
    for (QLabel *l : {mUrl, mSuggestedUrl}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, &TfrmFtpModule::open);
    }
    // The "#" target is never followed; a click only calls changeAddress.
    QLabel *clickHere = label(QStringLiteral("lblClickHere"),
                              QStringLiteral("<a href=\"#\">Click Here</a>"), complete);
    clickHere->setWordWrap(false);
    connect(clickHere, &QLabel::linkActivated, this, &TfrmFtpModule::changeAddress);
    auto *incorrect = new QHBoxLayout;
    incorrect->addWidget(
        label(QStringLiteral("lblIncorrectUrl"), QStringLiteral("Incorrect URL?"), complete));
    incorrect->addWidget(clickHere);
    incorrect->addWidget(label(QStringLiteral("lblChangeSettings"),
                               QStringLiteral("to change your settings"), complete));
    // Every item in incorrect so far is a label, which is why the cast holds; the stretch is added
    // only after this loop.
    for (int i = 0; i < incorrect->count(); ++i)
        static_cast<QLabel *>(incorrect->itemAt(i)->widget())->setWordWrap(false);
    incorrect->addStretch();
    auto *completeLayout = new QVBoxLayout(complete);
    completeLayout->addWidget(
        heading(QStringLiteral("lblComplete"), QStringLiteral("Upload Complete"), complete));
    completeLayout->addWidget(label(
        QStringLiteral("lblCompleteText"),
        QStringLiteral("All files have been uploaded to your web server. The address below is "
                       "where the page should be; it may need adjusting to your server's "
                       "web folder."),
        complete));
    auto *urls = new QHBoxLayout;
    QLabel *possible =
        label(QStringLiteral("lblPossibleUrlCaption"), QStringLiteral("Possible URL :"), complete);
    possible->setWordWrap(false);
    urls->addWidget(possible, 0, Qt::AlignTop);
    auto *urlColumn = new QVBoxLayout;
    urlColumn->addWidget(mUrl);
    urlColumn->addWidget(mSuggestedUrl);
    urls->addLayout(urlColumn, 1);
    completeLayout->addLayout(urls);
    completeLayout->addLayout(incorrect);

    QWidget *failedPage = page(QStringLiteral("tsFailed"), mPages);
    mReason = serverTextLabel(QStringLiteral("lblReason"), failedPage);
    auto *failedLayout = new QVBoxLayout(failedPage);
    failedLayout->addWidget(
        heading(QStringLiteral("lblFailed"), QStringLiteral("Connection Failed"), failedPage));
    failedLayout->addWidget(
        label(QStringLiteral("lblFailedText"),
              QStringLiteral("There are problems in connection. Please check your settings in "
                             "Mainmenu > Options > Ftp Settings, or try different transfer mode "
                             "(e.g active/passive)"),
              failedPage));
    auto *reason = new QHBoxLayout;
    QLabel *reasonCaption =
        label(QStringLiteral("lblReasonCaption"), QStringLiteral("Reason :"), failedPage);
    reasonCaption->setWordWrap(false);
    reason->addWidget(reasonCaption, 0, Qt::AlignTop);
    reason->addWidget(mReason, 1);
    failedLayout->addLayout(reason);

    // The order here must match Stage: Connecting 0, Initial 1, Uploading 2, Complete 3, Failed 4.
    // Both stage and setStage convert between page index and Stage directly.
    for (QWidget *w : {connecting, initial, uploading, complete, failedPage})
        mPages->addWidget(w);
}

TfrmFtpModule::Stage TfrmFtpModule::stage() const
{
    return Stage(mPages->currentIndex());
}

void TfrmFtpModule::setStage(Stage stage)
{
    mPages->setCurrentIndex(int(stage));
}

void TfrmFtpModule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // mStarted makes sure the connection is made only once, even if the window is hidden and shown
    // again.
    if (!mStarted) {
        mStarted = true;
        // Once the window is on screen, so that "Connecting" shows while the server answers.
        QTimer::singleShot(0, this, &TfrmFtpModule::start);
    }
}

void TfrmFtpModule::start()
{
    // start runs on the GUI thread and blocks. Connecting, reading the start folder, changing to
    // the remote folder and listing all happen before the cursor is restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList files = ftpLocalFiles(mJob.localRoot);
    // Each local path is shown with a slash in front, in the platform's native separators.
    for (const QString &file : files)
        mLocal->addItem(QDir::toNativeSeparators(QLatin1Char('/') + file));
    repaint(); // "Connecting" is seen while the server answers; no events run meanwhile

    mClient = std::make_unique<FtpClient>();
    // The chain stops at the first failing step. pwd stores the login folder in startFolder, which
    // is used later to suggest an address. A failed cwd to the configured folder counts as a
    // connection failure.
    const bool ready = mClient->connectToHost(mJob) && mClient->pwd(&mJob.startFolder) &&
                       mClient->cwd(mJob.remoteFolder) && listRemote();
    QApplication::restoreOverrideCursor();
    if (!ready) {
        // The error is read before the client is reset; failed moves to the Failed page and makes
        // the window closable.
        failed(mClient->error());
        mClient.reset();
        return;
    }
    // updateAddress needs startFolder, which only the pwd call above has set.
    updateAddress(ftpPageAddress(mJob));
    for (QPushButton *b : {mUp, mRefresh, mCreate, mUpload})
        b->setEnabled(true);
    // The Initial page asks the user to choose the remote folder before uploading.
    setStage(Stage::Initial);
}

bool TfrmFtpModule::listRemote()
{
    QString listing;
    if (!mClient->list(&listing))
        return false;
    // The folder taken is whatever the server reports after the step, not the requested name, so
    // remoteFolder follows the server after every successful listing.
    mJob.remoteFolder = normaliseRemoteFolder(mClient->currentFolder());
    showRemote(parseFtpListing(listing));
    showInformation();
    return true;
}

void TfrmFtpModule::showRemote(const QList<FtpRemoteEntry> &entries)
{
    mRemote->clear();
    for (const FtpRemoteEntry &entry : entries) {
        auto *item = new QListWidgetItem(
            style()->standardIcon(entry.isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon),
            entry.name, mRemote);
        // Stored as a bool under kFolderRole; openRemoteEntry and createDirectory read it.
        item->setData(kFolderRole, entry.isFolder);
    }
    // An empty listing gets a disabled placeholder row, which carries no folder flag and so cannot
    // be opened.
    if (entries.isEmpty()) {
        auto *item = new QListWidgetItem(QStringLiteral("This is a empty directory"), mRemote);
        item->setFlags(Qt::NoItemFlags);
    }
}

void TfrmFtpModule::showInformation()
{
    mInfoServer->setText(mJob.host);
    mInfoPort->setText(QString::number(mJob.port));
    mInfoUser->setText(mJob.login);
    // Only the password's length is shown, as asterisks; for example, "secret" shows as "******".
    mInfoPassword->setText(QString(mJob.password.size(), QLatin1Char('*')));
    mInfoLocal->setText(QDir::toNativeSeparators(mJob.localRoot));
    mInfoRemote->setText(mJob.remoteFolder);
    mInfoUrl->setText(ftpPageAddress(mJob));
}

void TfrmFtpModule::updateAddress(const QString &address)
{
    mAddress = address;
    // The suggested address is derived from the address and the login folder; its link is hidden
    // when it equals the address.
    mSuggested = ftpSuggestedAddress(address, mJob.startFolder);
    mUrl->setText(link(mAddress));
    mSuggestedUrl->setText(link(mSuggested));
    mSuggestedUrl->setVisible(mSuggested != mAddress);
}

void TfrmFtpModule::openRemoteEntry(QListWidgetItem *item)
{
    // Files and the placeholder row are ignored; only folders are entered, by the name as listed.
    if (!item || !item->data(kFolderRole).toBool())
        return;
    const QString name = item->text();
    navigate([this, name] { return mClient->cwd(name); });
}

void TfrmFtpModule::upOneLevel()
{
    navigate([this] { return mClient->cdup(); });
}

void TfrmFtpModule::refresh()
{
    // A step that always succeeds, so navigate simply lists the current folder again.
    navigate([] { return true; });
}

void TfrmFtpModule::navigate(const std::function<bool()> &step)
{
    // There is no client before the connection, after a failure, and once the worker has taken it;
    // the navigation buttons are disabled in those cases too.
    if (!mClient)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The step runs its command on the blocking client, such as cwd with the entry's name.
    const bool moved = step();
    // The server's error for the step is saved now, before listRemote sends further commands.
    const QString refusal = moved ? QString() : mClient->error();
    const bool listed = listRemote();
    QApplication::restoreOverrideCursor();
    if (!listed) {
        // Not even the current folder can be listed: the connection is gone.
        failed(mClient->error());
        mClient.reset();
    } else if (!moved) {
        QMessageBox::warning(this, windowTitle(), refusal);
    }
}

void TfrmFtpModule::createDirectory()
{
    if (!mClient)
        return;
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgCreateDirectory"));
    ask.setWindowTitle(QStringLiteral("Create Directory"));
    ask.setLabelText(
        QStringLiteral("Please enter the name of the directory which should be created:"));
    if (ask.exec() != QDialog::Accepted)
        return;
    // Surrounding spaces are dropped, and a blank name does nothing.
    const QString name = ask.textValue().trimmed();
    if (name.isEmpty())
        return;
    // Only folders are compared, by exact, case-sensitive name; a file with the same name does not
    // stop the attempt.
    for (int i = 0; i < mRemote->count(); ++i) {
        const QListWidgetItem *item = mRemote->item(i);
        if (item->data(kFolderRole).toBool() && item->text() == name) {
            QMessageBox::information(this, windowTitle(), Trans::Message(58));
            return;
        }
    }
    // The new folder is made as a path under the current folder: for example, "/www" and "maps"
    // give "/www/maps", and "/" and "maps" give "/maps".
    QString base = mClient->currentFolder();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString folder = base + name;
    // On failure the listing is not refreshed, and the user stays where they were.
    if (!mClient->mkd(folder)) {
        QMessageBox::warning(this, windowTitle(), Trans::Message(59));
        return;
    }
    // After creating the folder, the window moves into it and lists it.
    navigate([this, folder] { return mClient->cwd(folder); });
}

void TfrmFtpModule::upload()
{
    // mWorker stops a second upload; the window allows only one.
    if (!mClient || mWorker)
        return;
    // The address is fixed from the folder the user ended in, before the connection is handed
    // over.
    updateAddress(ftpPageAddress(mJob));
    // The connection belongs to the worker from now on.
    for (QPushButton *b : {mUp, mRefresh, mCreate, mUpload})
        b->setEnabled(false);
    // From here on, reject asks before closing; finish sets this back.
    mClosable = false;
    setStage(Stage::Connecting);
    // The client moves into the worker, so mClient is empty afterwards and navigate and
    // createDirectory return at once.
    mWorker = new FtpUploadWorker(std::move(mClient), mJob.localRoot, this);
    connect(mWorker, &FtpUploadWorker::fileStarted, this, &TfrmFtpModule::fileStarted);
    connect(mWorker, &FtpUploadWorker::completed, this, &TfrmFtpModule::completed);
    connect(mWorker, &FtpUploadWorker::failed, this, &TfrmFtpModule::failed);
    mWorker->start();
}

void TfrmFtpModule::fileStarted(const FtpFileProgress &progress)
{
    // The page first: whatever the labels' signals start must not find an older page.
    setStage(Stage::Uploading);
    mUploadFile->setText(QDir::toNativeSeparators(progress.localPath));
    mUploadTo->setText(progress.remotePath);
    // For example, number 3 and total 12 show "(3 of 12)" and fill the gauge to 3 of 12.
    mCount->setText(QStringLiteral("(%1 of %2)").arg(progress.number).arg(progress.total));
    // The maximum is set again for each file, since the worker reports the total with every file.
    mGauge->setMaximum(progress.total);
    mGauge->setValue(progress.number);
}

void TfrmFtpModule::completed(const QList<FtpRemoteEntry> &listing)
{
    // The worker's final listing replaces the remote list, so the list shows the folder after the
    // upload.
    showRemote(listing);
    setStage(Stage::Complete);
    finish();
}

void TfrmFtpModule::failed(const QString &reason)
{
    mReason->setText(reason);
    // Upload stays off and the remote list is greyed out, since there is no connection left to use
    // them with.
    mUpload->setEnabled(false);
    mRemote->setEnabled(false);
    setStage(Stage::Failed);
    // Both endings go through finish, so a pending close request is honoured whichever way the
    // upload ends.
    finish();
}

void TfrmFtpModule::finish()
{
    for (QPushButton *b : {mUp, mRefresh, mCreate})
        b->setEnabled(false);
    mClosable = true;
    // Cancel now closes without asking, since mClosable is true.
    mCancel->setText(QStringLiteral("Close"));
    mCancel->setFocus();
    // If the user confirmed closing while the upload ran, the window closes now. QDialog::reject
    // is called directly so this class's question is skipped.
    if (mCloseRequested)
        QDialog::reject();
}

void TfrmFtpModule::reject()
{
    // The window is closable before Upload is pressed and after completion or failure.
    if (mClosable) {
        mClient.reset(); // closed before "Upload": nothing is sent
        QDialog::reject();
        return;
    }
    // A second close request while the worker is stopping is ignored.
    if (mCloseRequested)
        return;
    // Trans::Format fills the message's placeholder with a line break.
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    Trans::Format(Trans::Message(57), {Trans::lineBreak()}),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    if (ask.exec() != QMessageBox::Ok)
        return;
    if (mClosable) { // the upload ended while the question was open
        QDialog::reject();
        return;
    }
    mCloseRequested = true;
    // The window stays open; finish closes it once the worker reports completion or failure.
    mWorker->requestCancel();
}

void TfrmFtpModule::changeAddress()
{
    // The dialog starts from the current address, not from the suggested one.
    TfrmPublishUrl dialog(mAddress, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The entered text is turned into the new address, with the job's page address also passed in;
    // the suggested address is then derived again.
    updateAddress(publishAddressFromInput(dialog.address(), ftpPageAddress(mJob)));
}

void TfrmFtpModule::open(const QString &address)
{
    // fromUserInput also accepts an address without a scheme and turns it into a full URL.
    const QUrl url = QUrl::fromUserInput(address);
    // A set opener takes precedence over the desktop's URL handler.
    if (mOpener)
        mOpener(url);
    else
        QDesktopServices::openUrl(url);
}
