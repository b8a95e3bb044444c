// SPDX-License-Identifier: GPL-3.0-or-later
#include "importwizard.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Each section becomes a framed panel with a bold title, its wrapped description lines and an
// Import button. A press closes the dialog with that section's choice. Close leaves the choice at
// None.
TfrmImportWizard::TfrmImportWizard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmImportWizard"));
    setWindowTitle(QStringLiteral("Import Wizard"));

    struct Section
    {
        const char *name;
        const char *title;
        QStringList lines;
        Choice choice;
    };
    // The name part makes the object names, so "Region" gives "lblRegionTitle" and "btnRegion";
    // the last member is what choice() reports after a press.
    const Section sections[] = {
        {"Region",
         "Import/Edit Region Settings",
         {QStringLiteral("Region normal/highlight color, mouseover infobox, region link to web "
                         "address, group id, heat map, bubble chart value"),
          QStringLiteral("( Available only in map template )")},
         Regions},
        {"RegionByKey",
         "Import Region Data by Name or Code",
         {QStringLiteral("Any spreadsheet table (CSV, semicolon or tab separated) joined onto the "
                         "regions by region name, id or ISO code, with a report of what matched")},
         RegionsByKey},
        {"Marker",
         "Import/Input Markers",
         {QStringLiteral("Import markers using latitude and longitude values")},
         Markers},
        {"PieChart",
         "Import/Input Pie Chart Data",
         {QStringLiteral("Import pie chart data for each regions")},
         PieCharts},
    };

    auto *layout = new QVBoxLayout(this);
    for (const Section &section : sections) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(frame);
        auto *title = new QLabel(QLatin1String(section.title), frame);
        title->setObjectName(QStringLiteral("lbl%1Title").arg(QLatin1String(section.name)));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, 0, 0);
        int row = 1;
        for (const QString &line : section.lines) {
            auto *text = new QLabel(line, frame);
            text->setWordWrap(true);
            grid->addWidget(text, row++, 0);
        }
        auto *button = new QPushButton(QStringLiteral("Import..."), frame);
        button->setObjectName(QStringLiteral("btn%1").arg(QLatin1String(section.name)));
        // In a QDialog push buttons are auto-default, so Enter would press whichever Import button
        // had focus; with this off, Enter picks nothing by accident.
        button->setAutoDefault(false);
        // The button spans every row of its section, the title and all description lines. The
        // Region section has two lines, so row ends at 3 and the button covers rows 0 to 2,
        // centred beside them.
        grid->addWidget(button, 0, 1, row, 1, Qt::AlignVCenter);
        grid->setColumnStretch(0, 1);
        layout->addWidget(frame);
        connect(button, &QPushButton::clicked, this,
                [this, choice = section.choice] { choose(choice); });
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

// Callers read choice() after exec() returns Accepted; a rejected dialog keeps None.
void TfrmImportWizard::choose(Choice choice)
{
    mChoice = choice;
    accept();
}
