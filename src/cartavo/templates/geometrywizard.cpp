// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometrywizard.h"

#include "base/files.h"
#include "base/pagefiles.h"
#include "templates/geofile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtConcurrent>

namespace {

// The preview's own template id, outside the user range so it is never mistaken for one.
constexpr int kPreviewId = 999999999;

// Rounds up to whole kilobytes below one megabyte and shows one decimal from there on: 1536 bytes
// gives (1536 + 1023) / 1024 = 2, so "2 KB", while 1572864 bytes gives "1.5 MB".
QString sizeText(qint64 bytes)
{
    return bytes >= 1024 * 1024
               ? QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1)
               : QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

} // namespace

// What the worker hands back: the read outcome and the template built from it.
struct TfrmNewMapFromGeometry::Loaded
{
    // On failure this holds the error and its message; on success its features are moved out into
    // the template, so only its notes and skipped list stay readable afterwards.
    GeoReadOutcome outcome;
    // Null when reading failed or was stopped.
    std::unique_ptr<UserTemplate> map;
    // Set both for a read that ended with GeoError::Cancelled and for a setFeatures call that
    // returned false.
    bool cancelled = false;
};

TfrmNewMapFromGeometry::TfrmNewMapFromGeometry(const QString &mapsFolder,
                                               const QString &systemFolder, QWidget *parent)
    : QDialog(parent)
    , mMapsFolder(mapsFolder)
    , mSystemFolder(systemFolder)
{
    setObjectName(QStringLiteral("frmNewMapFromGeometry"));
    setWindowTitle(QStringLiteral("New Map from Your Own Geometry"));
    // Lets dragEnterEvent and dropEvent receive dropped files.
    setAcceptDrops(true);
    buildLayout();
    // Each restart of the single-shot timer pushes the deadline back, so a run of slider or title
    // changes ends in one arrange 250 ms after the last change.
    mArrangeTimer = new QTimer(this);
    mArrangeTimer->setSingleShot(true);
    mArrangeTimer->setInterval(250);
    connect(mArrangeTimer, &QTimer::timeout, this, &TfrmNewMapFromGeometry::arrange);
    connect(&mWatcher, &QFutureWatcher<std::shared_ptr<Loaded>>::finished, this,
            &TfrmNewMapFromGeometry::readingFinished);
    // Must follow buildLayout because it touches the widgets; with no file and no template yet it
    // hides the progress row and disables the combos and Create.
    setBusy(false);
}

TfrmNewMapFromGeometry::~TfrmNewMapFromGeometry()
{
    // The worker holds a raw pointer to the GeoFile owned by mFile, so it is stopped and waited
    // for before mFile is destroyed.
    if (mCancel)
        *mCancel = true;
    mWatcher.waitForFinished();
}

void TfrmNewMapFromGeometry::buildLayout()
{
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setReadOnly(true);
    edFile->setPlaceholderText(QStringLiteral("Choose a file or drop it here"));
    auto *browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setObjectName(QStringLiteral("bbBrowse"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open Geometry File"), QString(), geoFileFilter());
        if (!path.isEmpty())
            openFile(path);
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(browse);

    const auto combo = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    cboLayer = combo("cboLayer");
    cboNameField = combo("cboNameField");
    cboIdField = combo("cboIdField");
    cboProjection = combo("cboProjection");
    // Empty item data stands for the projection chosen for the map; arrange passes the item data
    // on as options.projection.
    cboProjection->addItem(QStringLiteral("Suited to the map"), QString());
    for (const QString &name : userProjectionNames())
        cboProjection->addItem(name, name);
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    edSubtitle = new QLineEdit(QStringLiteral("Regions"), this);
    edSubtitle->setObjectName(QStringLiteral("edSubtitle"));
    sliderDetail = new QSlider(Qt::Horizontal, this);
    sliderDetail->setObjectName(QStringLiteral("sliderDetail"));
    sliderDetail->setRange(0, 100);
    // Read as a fraction in arrange: 50 becomes 0.5.
    sliderDetail->setValue(50);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QStringLiteral("Layer:"), cboLayer);
    form->addRow(QStringLiteral("Region names:"), cboNameField);
    form->addRow(QStringLiteral("Region ids:"), cboIdField);
    form->addRow(QStringLiteral("Title:"), edTitle);
    form->addRow(QStringLiteral("Subtitle:"), edSubtitle);
    form->addRow(QStringLiteral("Projection:"), cboProjection);
    form->addRow(QStringLiteral("Detail:"), sliderDetail);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    memNotes = new QPlainTextEdit(this);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setReadOnly(true);
    memNotes->setMaximumHeight(90);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 100);
    bbStop = new QPushButton(QStringLiteral("Stop"), this);
    bbStop->setObjectName(QStringLiteral("bbStop"));
    connect(bbStop, &QPushButton::clicked, this, [this] {
        // Only sets the flag; the worker sees it through report.isCancelled and readingFinished
        // reports "Stopped.".
        if (mCancel)
            *mCancel = true;
    });
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(progress, 1);
    progressRow->addWidget(bbStop);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(lblInfo);
    left->addWidget(memNotes);
    left->addLayout(progressRow);
    left->addStretch();

    crmPreview = new QWebEngineView(this);
    crmPreview->setObjectName(QStringLiteral("crmPreview"));
    crmPreview->setContextMenuPolicy(Qt::NoContextMenu);
    crmPreview->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    crmPreview->setMinimumSize(480, 360);
    // previewReady is emitted only for a successful load, so a listener waits for the page that
    // writePreview has just written.
    connect(crmPreview, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            emit previewReady();
    });

    auto *buttons = new QDialogButtonBox(this);
    bbCreate = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    bbCreate->setObjectName(QStringLiteral("bbCreate"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    connect(bbCreate, &QPushButton::clicked, this, &TfrmNewMapFromGeometry::create);
    connect(cancel, &QPushButton::clicked, this, &TfrmNewMapFromGeometry::reject);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 0);
    body->addWidget(crmPreview, 1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addWidget(buttons);

    // Fields and layer need the file read again; the rest only a new arrangement.
    for (QComboBox *box : {cboLayer, cboNameField, cboIdField})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            // While the combos are being refilled each clear and addItem would fire this signal;
            // mFilling keeps those calls from starting reads.
            if (mFilling)
                return;
            // A new layer has other fields, so they are refilled before the read that uses them.
            if (box == cboLayer)
                fillFields();
            startReading();
        });
    // Projection, detail and title need no new read, only the delayed arrange.
    connect(cboProjection, &QComboBox::currentIndexChanged, mArrangeTimer,
            qOverload<>(&QTimer::start));
    connect(sliderDetail, &QSlider::valueChanged, mArrangeTimer, qOverload<>(&QTimer::start));
    connect(edTitle, &QLineEdit::textChanged, mArrangeTimer, qOverload<>(&QTimer::start));
    resize(1000, 620);
}

bool TfrmNewMapFromGeometry::isBusy() const
{
    return mWatcher.isRunning();
}

void TfrmNewMapFromGeometry::setBusy(bool busy, const QString &what)
{
    progress->setVisible(busy);
    bbStop->setVisible(busy);
    if (busy) {
        progress->setValue(0);
        lblInfo->setText(what);
    }
    // The combos are usable only when no read runs and a file is open.
    for (QWidget *w : {static_cast<QWidget *>(cboLayer), static_cast<QWidget *>(cboNameField),
                       static_cast<QWidget *>(cboIdField)})
        w->setEnabled(!busy && mFile);
    // Create needs an arranged template with at least one region.
    bbCreate->setEnabled(!busy && mTemplate && !mTemplate->regions().empty());
}

void TfrmNewMapFromGeometry::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmNewMapFromGeometry::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first dropped URL is used, and only if it is a local file.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        openFile(urls.first().toLocalFile());
}

void TfrmNewMapFromGeometry::reject()
{
    // Cancel stops the work first; the window closes once the worker has let go.
    if (mCancel)
        *mCancel = true;
    // Blocks until the worker has returned, so no result arrives for a closed dialog.
    mWatcher.waitForFinished();
    QDialog::reject();
}

void TfrmNewMapFromGeometry::openFile(const QString &path)
{
    if (mCancel)
        *mCancel = true;
    // The running read uses the current GeoFile, which is about to be replaced, so it is stopped
    // and waited for first.
    mWatcher.waitForFinished();
    auto file = std::make_unique<GeoFile>();
    // On failure the file and template open before stay as they were.
    if (!file->open(path)) {
        QMessageBox::information(this, windowTitle(), file->errorMessage());
        return;
    }
    mFile = std::move(file);
    mTemplate.reset();
    edFile->setText(QDir::toNativeSeparators(path));
    // A title the user has typed survives a new file; only an empty title takes the file's base
    // name.
    if (edTitle->text().isEmpty())
        edTitle->setText(QFileInfo(path).completeBaseName());
    mFilling = true;
    cboLayer->clear();
    for (const GeoLayerInfo &layer : mFile->layers())
        if (layer.mayHoldAreas)
            cboLayer->addItem(layer.name);
    // If no layer may hold areas, every layer is offered, so the list is never empty for a file
    // that has layers.
    if (cboLayer->count() == 0)
        for (const GeoLayerInfo &layer : mFile->layers())
            cboLayer->addItem(layer.name);
    mFilling = false;
    // The layer signals were blocked by mFilling, so fields and the read are started once here.
    fillFields();
    startReading();
}

void TfrmNewMapFromGeometry::fillFields()
{
    QStringList fields;
    for (const GeoLayerInfo &layer : mFile->layers())
        if (layer.name == cboLayer->currentText())
            fields = layer.fields;
    mFilling = true;
    cboNameField->clear();
    cboIdField->clear();
    // Empty data means no id field, which startReading passes on and which makes setFeatures's
    // second argument false.
    cboIdField->addItem(QStringLiteral("(none: numbered in file order)"), QString());
    for (const QString &field : fields) {
        cboNameField->addItem(field, field);
        cboIdField->addItem(field, field);
    }
    // The field a name is most likely in.
    for (const QString &guess : {QStringLiteral("name"), QStringLiteral("NAME"),
                                 QStringLiteral("Name"), QStringLiteral("name_en")}) {
        // The first match in the order name, NAME, Name, name_en wins; with no match the first
        // field stays chosen, as a combo box selects its first added item.
        const int at = cboNameField->findData(guess);
        if (at >= 0) {
            cboNameField->setCurrentIndex(at);
            break;
        }
    }
    mFilling = false;
}

void TfrmNewMapFromGeometry::startReading()
{
    // With no file, or a layer that has no fields so that no name field is chosen, nothing is
    // read.
    if (!mFile || cboNameField->currentIndex() < 0)
        return;
    if (mCancel)
        *mCancel = true;
    mWatcher.waitForFinished();
    // A fresh flag for each read, so the previous read's set flag does not cancel this one; the
    // shared pointer keeps it alive for the worker.
    mCancel = std::make_shared<std::atomic<bool>>(false);
    GeoReadOptions options{cboLayer->currentText(), cboNameField->currentData().toString(),
                           cboIdField->currentData().toString()};
    Progress report;
    QPointer<QProgressBar> bar = progress;
    // Runs on the worker thread, so the value is posted to the bar's thread; the QPointer check
    // skips it if the bar is gone.
    report.onProgress = [bar](int percent) {
        QMetaObject::invokeMethod(
            bar,
            [bar, percent] {
                if (bar)
                    bar->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    const auto cancel = mCancel;
    report.isCancelled = [cancel] {
        return cancel->load();
    };
    setBusy(true, QStringLiteral("Reading the file..."));
    GeoFile *file = mFile.get();
    // The worker captures options and report by value and the file by raw pointer; the result goes
    // out through a shared pointer because Loaded holds a unique_ptr and cannot be copied.
    mWatcher.setFuture(QtConcurrent::run([file, options, report]() {
        auto loaded = std::make_shared<Loaded>();
        // Reading takes the bar's 0..60 span and building the template the 60..100 span.
        loaded->outcome = file->read(options, report.part(0, 60));
        if (!loaded->outcome.isOk()) {
            loaded->cancelled = loaded->outcome.error == GeoError::Cancelled;
            return loaded;
        }
        loaded->map = std::make_unique<UserTemplate>();
        if (!loaded->map->setFeatures(std::move(loaded->outcome.features),
                                      !options.idField.isEmpty(), report.part(60, 100))) {
            loaded->cancelled = true;
            loaded->map.reset();
        }
        return loaded;
    }));
}

void TfrmNewMapFromGeometry::readingFinished()
{
    // Called on the GUI thread when the worker is done, so the template can be taken over here.
    const std::shared_ptr<Loaded> loaded = mWatcher.result();
    setBusy(false);
    // A stopped read keeps the template and notes from before.
    if (loaded->cancelled) {
        lblInfo->setText(QStringLiteral("Stopped."));
        return;
    }
    if (!loaded->outcome.isOk()) {
        // Dropping the template disables Create in the setBusy call that follows.
        mTemplate.reset();
        lblInfo->setText(loaded->outcome.message);
        memNotes->clear();
        setBusy(false);
        return;
    }
    QStringList notes = loaded->outcome.notes;
    // Each skipped entry from the file becomes a "Skipped ..." note after the reader's own notes.
    for (const QString &skipped : std::as_const(loaded->outcome.skipped))
        notes << QStringLiteral("Skipped %1").arg(skipped);
    memNotes->setPlainText(notes.join(QLatin1Char('\n')));
    mTemplate = std::move(loaded->map);
    setBusy(false);
    arrange();
}

void TfrmNewMapFromGeometry::arrange()
{
    // The timer may fire while a read runs; the template is then about to be replaced, so nothing
    // is arranged.
    if (!mTemplate || isBusy())
        return;
    UserTemplateOptions options;
    // A blank title becomes "My Map" for the map itself; the edit stays empty.
    options.title =
        edTitle->text().trimmed().isEmpty() ? QStringLiteral("My Map") : edTitle->text().trimmed();
    options.subtitle = edSubtitle->text().trimmed();
    options.projection = cboProjection->currentData().toString();
    options.detail = sliderDetail->value() / 100.0;
    options.credit =
        QStringLiteral("Your own geometry: %1").arg(QFileInfo(edFile->text()).fileName());
    mTemplate->arrange(options);
    writePreview();
}

void TfrmNewMapFromGeometry::writePreview()
{
    // The preview lives in the dialog's temporary folder, under kPreviewId, apart from the user's
    // maps.
    const QString folder = IncludeTrailingBackslash(mPreview.path());
    const QByteArray mapFile = mTemplate->mapFileContent(kPreviewId);
    lblInfo->setText(QStringLiteral("%1 regions, %2 x %3 pixels, %4; map file %5 (%6 of %7 "
                                    "points kept)")
                         .arg(mTemplate->regions().size())
                         .arg(mTemplate->width())
                         .arg(mTemplate->height())
                         .arg(mTemplate->projectionSettings().name)
                         .arg(sizeText(mapFile.size()))
                         .arg(mTemplate->keptPointCount())
                         .arg(mTemplate->pointCount()));
    const QString system = IncludeTrailingBackslash(mSystemFolder);
    // The && chain stops at the first failed write, and the view then keeps the page it had.
    const bool written =
        writeFileSafely(MapFileName(folder, kPreviewId, false), mapFile) &&
        writeFileSafely(UserMapFileName(folder, kPreviewId, false),
                        mTemplate->userMapContent(kPreviewId)) &&
        copyFileOver(system + QStringLiteral("ctv5core.js"),
                     folder + QStringLiteral("ctv5core.js")) &&
        writePageFromTemplate(system + QStringLiteral("ctv5_responsive.html"),
                              folder + QStringLiteral("preview.html"),
                              {{QStringLiteral("%_PROJECT_ID_%"), QString::number(kPreviewId)},
                               {QStringLiteral("%_BASE_%"), QString()}});
    // Loading the page leads to previewReady once it has loaded.
    if (written)
        crmPreview->load(QUrl::fromLocalFile(folder + QStringLiteral("preview.html")));
}

void TfrmNewMapFromGeometry::create()
{
    if (!mTemplate || isBusy())
        return;
    // A pending change is applied now, so the template written matches the controls.
    mArrangeTimer->stop();
    arrange();
    const int id = newUserTemplateId(mMapsFolder);
    // The chooser's thumbnail, 240 x 200, from the engine's own drawing in the preview.
    const QImage shot = crmPreview->grab().toImage();
    const Result written = mTemplate->write(mMapsFolder, id, [&](const QString &folder, int) {
        QImage thumb(240, 200, QImage::Format_RGB32);
        thumb.fill(Qt::white);
        if (!shot.isNull()) {
            // Fitted inside 240 x 200 on white: an 800 x 600 shot becomes 240 x 180 and is drawn
            // at (0, 10).
            const QImage scaled =
                shot.scaled(240, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&thumb);
            painter.drawImage((240 - scaled.width()) / 2, (200 - scaled.height()) / 2, scaled);
        }
        // JPEG at quality 85; a failed save fails the whole write with this message.
        return thumb.save(folder + QStringLiteral("/thumb.jpg"), "JPG", 85)
                   ? Result::ok()
                   : Result::fileError(QStringLiteral("Cannot write the thumbnail"));
    });
    // On failure the message is shown and the dialog stays open with its template.
    if (!written) {
        QMessageBox::information(this, windowTitle(), written.message());
        return;
    }
    // Set only after a successful write, so templateId stays 0 otherwise.
    mTemplateId = id;
    accept();
}
