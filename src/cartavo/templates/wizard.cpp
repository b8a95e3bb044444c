// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard.h"

#include "selecttemplate.h"

#include "context/editorcontext.h"
#include "context/icons.h"
#include "installtemplate.h"

#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Builds the wizard only; the caller reads the mode and the template, theme or file after it
// closes.
TfrmWizard::TfrmWizard(EditorContext &context, QWidget *parent) : QDialog(parent), mContext(context)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Wizard"));

    auto *heading = new QLabel(QStringLiteral("<h2>Cartavo HTML5</h2>"
                                              "<p>Interactive HTML5 Map Designer</p>"),
                               this);
    heading->setObjectName(QStringLiteral("lbWizardTitle"));

    auto *createButton = new QCommandLinkButton(QStringLiteral("Create New Map"),
                                                QStringLiteral("Start from a map template"), this);
    createButton->setObjectName(QStringLiteral("bbCreateNewMap"));
    createButton->setIcon(Icons::named(QStringLiteral("new")));
    auto *loadButton = new QCommandLinkButton(QStringLiteral("Load Existing Project"),
                                              QStringLiteral("Open a .cv5 project file"), this);
    loadButton->setObjectName(QStringLiteral("bbLoadExistingProject"));
    loadButton->setIcon(Icons::named(QStringLiteral("open")));
    auto *installButton =
        new QCommandLinkButton(QStringLiteral("Install Map Template"),
                               QStringLiteral("Add templates from a package"), this);
    installButton->setObjectName(QStringLiteral("bbInstallMapTemplate"));

    auto *recentLabel = new QLabel(QStringLiteral("Recent Projects"), this);
    recentLabel->setObjectName(QStringLiteral("lbRecentProjects"));
    auto *recentColumn = new QVBoxLayout;
    recentColumn->addWidget(recentLabel);
    const TcvRecentProjectSection &recent = mContext.settings.RecentProject;
    // Always five slots; slots past the stored list get an empty path, no text and are disabled.
    for (int i = 0; i < 5; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("sbRecent%1").arg(i + 1));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button shows only the file name; the tool tip shows the full path with the
        // platform's separators.
        const QString path = i < recent.Count() ? recent.Item(i) : QString();
        button->setText(QFileInfo(path).fileName());
        button->setToolTip(QDir::toNativeSeparators(path));
        button->setEnabled(!path.isEmpty());
        // The path is captured by value, so each slot opens the path it was built with.
        connect(button, &QToolButton::clicked, this, [this, path] { openRecent(path); });
        recentColumn->addWidget(button);
    }
    recentColumn->addStretch();

    auto *helpButton = new QPushButton(QStringLiteral("Help"), this);
    helpButton->setObjectName(QStringLiteral("bbHelp"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("bbCancel"));

    auto *actions = new QVBoxLayout;
    actions->addWidget(createButton);
    actions->addWidget(loadButton);
    actions->addWidget(installButton);
    actions->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addLayout(actions, 1, 0);
    grid->addLayout(recentColumn, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The action column gets three fifths of the width, the recent projects two fifths.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    resize(640, 380);

    connect(createButton, &QAbstractButton::clicked, this, &TfrmWizard::createNewMap);
    connect(loadButton, &QAbstractButton::clicked, this, &TfrmWizard::loadExistingProject);
    connect(installButton, &QAbstractButton::clicked, this, &TfrmWizard::installMapTemplate);
    connect(cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    // Help opens a page in the default browser and leaves the wizard open.
    connect(helpButton, &QAbstractButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://cartavo.example.org/help")));
    });
}

// No preselection, so the chooser opens on the remembered category.
void TfrmWizard::createNewMap()
{
    // The wizard is disabled while the modal chooser runs and re-enabled before the result is
    // checked.
    setEnabled(false);
    TfrmSelectTemplate chooser(mContext, 0, this);
    const bool chosen = chooser.exec() == QDialog::Accepted;
    setEnabled(true);
    // Cancelling the chooser leaves the wizard open with its mode unchanged.
    if (!chosen)
        return;
    // Results are copied before accept, because the chooser is destroyed when this method returns.
    mMode = NewMap;
    mTemplateId = chooser.templateId();
    mThemeIndex = chooser.themeIndex();
    accept();
}

void TfrmWizard::loadExistingProject()
{
    // The remembered folder is the start only if it is an existing directory; otherwise the file
    // dialog picks its own.
    const QString openPath = mContext.settings.Preference.OpenPath;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QFileInfo(openPath).isDir() ? openPath : QString(),
        QStringLiteral("Project Files (*.cv5)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The folder of the chosen file is remembered for the next open.
    mContext.settings.Preference.OpenPath = QFileInfo(path).absolutePath();
    openRecent(path);
}

// Shared by the recent buttons and loadExistingProject; the path is returned as given, without
// checking that it exists.
void TfrmWizard::openRecent(const QString &path)
{
    mMode = OpenProject;
    mProjectFile = path;
    accept();
}

// Installing templates keeps the wizard open and its mode unchanged.
void TfrmWizard::installMapTemplate()
{
    runInstallTemplate(mContext, this);
}
