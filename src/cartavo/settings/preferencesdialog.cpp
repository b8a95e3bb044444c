// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferencesdialog.h"

#include "base/files.h"
#include "settings/appsetting.h"
#include "settings/trans.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Describes one row of the default-path page: the label text, the object names of its field and
// browse button, the chooser title, and the setting the row reads and writes.
struct PathRow
{
    const char *label;
    const char *field;
    const char *button;
    int titleString; // Strings item of the folder chooser's title
    // A pointer to member lets one loop read and write all three settings through
    // mPreferences.*setting.
    QString TcvPreferenceSection::*setting;
};

// The position in this array is the row index used by mFields, pathField and browse. The
// constructor and accept each loop over exactly these three rows.
const PathRow kRows[] = {
    {"Default Open Project Location:", "edOpenPath", "sbOpenPath", 130,
     &TcvPreferenceSection::OpenPath},
    {"Default Save Project Location:", "edSavePath", "sbSavePath", 131,
     &TcvPreferenceSection::SavePath},
    {"Default Publish Location:", "edPublishPath", "sbPublishPath", 132,
     &TcvPreferenceSection::PublishPath},
};

} // namespace

// sharing may be null. In that case no Sharing category or field is built, and mShareServer stays
// null.
TfrmPreferences::TfrmPreferences(TcvPreferenceSection &preferences, QWidget *parent,
                                 TcvSharingSection *sharing)
    : QDialog(parent)
    , mPreferences(preferences)
    , mSharing(sharing)
    , mCategories(new QListWidget(this))
    , mCategoryLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(tr("Preferences"));

    auto *categoryTitle = new QLabel(tr("Category"), this);
    categoryTitle->setObjectName(QStringLiteral("lbCategory"));
    mCategories->setObjectName(QStringLiteral("listboxCategory"));
    mCategories->setFixedWidth(170);
    // Category row 0 is always the default-path page; row 1 exists only with sharing.
    mCategories->addItem(Trans::String(89)); // "Default Path Setting"
    mCategoryLabel->setObjectName(QStringLiteral("lbCategoryType"));
    mCategoryLabel->setStyleSheet(QStringLiteral("font-weight: 600;"));

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pnlDefaultPath"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each setting takes two grid rows: its label across both columns, then the field and browse
    // button beneath. Row 6, below the last pair, takes the extra height.
    for (int row = 0; row < 3; ++row) {
        auto *label = new QLabel(tr(kRows[row].label), page);
        mFields[row] = new QLineEdit(page);
        mFields[row]->setObjectName(QLatin1String(kRows[row].field));
        mFields[row]->setMinimumWidth(320);
        label->setBuddy(mFields[row]);
        auto *browse = new QToolButton(page);
        browse->setObjectName(QLatin1String(kRows[row].button));
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(tr("Browse"));
        // row is captured by value, so each button browses its own field.
        connect(browse, &QToolButton::clicked, this, [this, row] { this->browse(row); });
        grid->addWidget(label, 2 * row, 0, 1, 2);
        grid->addWidget(mFields[row], 2 * row + 1, 0);
        grid->addWidget(browse, 2 * row + 1, 1);
    }
    grid->setRowStretch(6, 1);

    auto *sharingPage = new QWidget(this);
    sharingPage->setObjectName(QStringLiteral("pnlSharing"));
    // The sharing page is built even without sharing, so the category handler can toggle it
    // unconditionally; in that case it stays hidden and empty.
    sharingPage->hide();
    if (mSharing) {
        mCategories->addItem(tr("Sharing"));
        auto *column = new QVBoxLayout(sharingPage);
        column->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(tr("Sharing Server Address:"), sharingPage);
        mShareServer = new QLineEdit(mSharing->ShareServer, sharingPage);
        mShareServer->setObjectName(QStringLiteral("edShareServer"));
        mShareServer->setPlaceholderText(QStringLiteral("https://share.example.org/"));
        mShareServer->setMinimumWidth(320);
        label->setBuddy(mShareServer);
        auto *hint = new QLabel(tr("Maps shared with \"Share Interactive Map Instantly...\" are "
                                   "uploaded to this server (cartavo-share-server)."),
                                sharingPage);
        hint->setWordWrap(true);
        column->addWidget(label);
        column->addWidget(mShareServer);
        column->addWidget(hint);
        column->addStretch(1);
    }
    // A row of -1, meaning no current row, hides both pages and clears the category title.
    connect(mCategories, &QListWidget::currentRowChanged, this, [this, page, sharingPage](int row) {
        page->setVisible(row == 0);
        sharingPage->setVisible(row == 1);
        mCategoryLabel->setText(row >= 0 ? mCategories->item(row)->text() : QString());
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bbOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bbCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(mCategoryLabel);
    right->addWidget(page, 1);
    right->addWidget(sharingPage, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(categoryTitle);
    left->addWidget(mCategories, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(8);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // The fields are filled from the settings only after every widget exists; nothing is written
    // back until accept.
    for (int row = 0; row < 3; ++row)
        mFields[row]->setText(mPreferences.*kRows[row].setting);
}

void TfrmPreferences::showEvent(QShowEvent *event)
{
    // The window has just been translated: take the category name from the tables again.
    mCategories->item(0)->setText(Trans::String(89));
    // Row 0 is selected on each show, so the window opens on the path page.
    mCategories->setCurrentRow(0);
    QDialog::showEvent(event);
}

QString TfrmPreferences::storedFolder(const QString &text)
{
    // An empty field means the top of the file system, where the dialogs then start.
    return text.isEmpty() ? QStringLiteral("/") : IncludeTrailingBackslash(text);
}

void TfrmPreferences::browse(int row)
{
    // Pending events are handled before the modal folder chooser opens.
    QApplication::processEvents();
    const QString current = mFields[row]->text();
    // The chooser starts in the field's folder only when that folder exists; otherwise it gets an
    // empty start.
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString folder = QFileDialog::getExistingDirectory(
        this, Trans::String(kRows[row].titleString), start, QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        mFields[row]->setText(IncludeTrailingBackslash(QDir::toNativeSeparators(folder)));
}

void TfrmPreferences::accept()
{
    // Only here do the fields reach the settings, so Cancel leaves all three untouched.
    for (int row = 0; row < 3; ++row)
        mPreferences.*kRows[row].setting = storedFolder(mFields[row]->text());
    if (mSharing)
        mSharing->ShareServer = mShareServer->text().trimmed();
    QDialog::accept();
}
