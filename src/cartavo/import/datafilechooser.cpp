// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafilechooser.h"

#include "context/windowtranslator.h"
#include "import/datafile.h"
#include "settings/trans.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the import dialog: a read-only view of the format rules, a path field with a Browse
// button and, when a system folder is given, a list of sample marker files with its own option
// button. The checked option follows the user's actions: focusing the path field or browsing
// checks the file option, and pressing a sample checks the sample option. OK and a double click on
// a sample both go through confirm. confirm reads the checked option's path and accepts only when
// it names an existing file, storing it for fileName.
QString TfrmImportDataFile::formatText()
{
    // The message text is split at each %s and the pieces joined by line breaks, with an empty
    // line before the fifth piece. So 'a%sb%sc%sd%se' becomes a, b, c and d on single lines, then
    // a blank line, then e.
    const QStringList parts = Trans::String(108).split(QStringLiteral("%s"));
    QString text = parts.value(0);
    for (int i = 1; i < parts.size(); ++i)
        text += (i == 4 ? QStringLiteral("\n\n") : QStringLiteral("\n")) + parts[i];
    return text;
}

TfrmImportDataFile::TfrmImportDataFile(const QString &sampleSystemFolder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmImportDataFile"));
    setWindowTitle(QStringLiteral("Import Data File"));

    auto *format = new QPlainTextEdit(formatText(), this);
    format->setObjectName(QStringLiteral("memFormat"));
    format->setReadOnly(true);
    format->setMinimumHeight(format->fontMetrics().lineSpacing() * 12);

    mFileOption = new QRadioButton(QStringLiteral("Load a data file"), this);
    mFileOption->setObjectName(QStringLiteral("rbFile"));
    mFileOption->setChecked(true);
    mPath = new QLineEdit(this);
    mPath->setObjectName(QStringLiteral("edtFile"));
    auto *browse = new QPushButton(QStringLiteral("Browse"), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAutoDefault(false);

    auto *options = new QGridLayout;
    options->addWidget(mFileOption, 0, 0, 1, 2);
    options->addWidget(mPath, 1, 0);
    options->addWidget(browse, 1, 1);

    // Without a folder there are no samples, no sample option and no list. Both pointers stay
    // null, and confirm and the window size check for that.
    const QStringList samples =
        sampleSystemFolder.isEmpty() ? QStringList() : sampleMarkerDataFiles(sampleSystemFolder);
    if (!sampleSystemFolder.isEmpty()) {
        mSampleOption = new QRadioButton(QStringLiteral("Select a sample data file"), this);
        mSampleOption->setObjectName(QStringLiteral("rbSample"));
        mSamples = new QListWidget(this);
        mSamples->setObjectName(QStringLiteral("lstSamples"));
        mSamples->addItems(samples);
        options->addWidget(mSampleOption, 2, 0, 1, 2);
        options->addWidget(mSamples, 3, 0, 1, 2);
        connect(mSamples, &QListWidget::itemPressed, mSampleOption,
                [this] { mSampleOption->setChecked(true); });
        // A double click confirms at once, with the clicked sample as the current item.
        connect(mSamples, &QListWidget::itemDoubleClicked, this, &TfrmImportDataFile::confirm);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmImportDataFile::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(format, 1);
    layout->addLayout(options);
    layout->addWidget(buttons);

    // Entering the path field chooses that option, as a click in the sample list chooses the
    // other.
    mPath->installEventFilter(this);
    connect(browse, &QPushButton::clicked, this, [this] {
        mFileOption->setChecked(true);
        const QString file = QFileDialog::getOpenFileName(this, windowTitle(), mPath->text(),
                                                          qtFileFilter(Trans::Filter(3)));
        if (!file.isEmpty())
            mPath->setText(QDir::toNativeSeparators(file));
    });
    resize(560, mSamples ? 600 : 420);
}

bool TfrmImportDataFile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mPath && event->type() == QEvent::FocusIn)
        mFileOption->setChecked(true);
    // The event is passed on, not consumed, so the field still takes focus.
    return QDialog::eventFilter(watched, event);
}

void TfrmImportDataFile::confirm()
{
    QString path = mPath->text();
    if (mSampleOption && mSampleOption->isChecked())
        path = mSamples->currentItem() ? mSamples->currentItem()->text() : QString();
    path = path.trimmed();
    // A path that is empty, missing or a folder is refused, and the window stays open.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        const QString message = QStringLiteral("Please select a data file to import!");
        // When the caller has set a message sink, it receives the message instead of a message
        // box.
        if (mSink)
            mSink(message);
        else
            QMessageBox::information(this, windowTitle(), message);
        return;
    }
    mFileName = path;
    accept();
}
