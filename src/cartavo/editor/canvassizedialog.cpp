// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvassizedialog.h"

#include "base/color.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Both fields and the stored size start at the current size, so newWidth and newHeight still
// report it when the dialog is cancelled or never accepted.
TfrmCanvasSize::TfrmCanvasSize(int width, int height, QWidget *parent)
    : QDialog(parent)
    , mWidthEdit(new QLineEdit(QString::number(width), this))
    , mHeightEdit(new QLineEdit(QString::number(height), this))
    , mWidth(width)
    , mHeight(height)
{
    setObjectName(QStringLiteral("frmCanvasSize"));
    setWindowTitle(QStringLiteral("Publish Size"));
    auto *heading = new QLabel(
        QStringLiteral("Set the width/height of the published map for embedding into webpage"),
        this);
    heading->setWordWrap(true);
    auto *current = new QGroupBox(QStringLiteral("Current Size"), this);
    auto *currentText =
        new QLabel(QStringLiteral("%1 x %2 pixels").arg(width).arg(height), current);
    currentText->setObjectName(QStringLiteral("lbCurrentSize"));
    (new QVBoxLayout(current))->addWidget(currentText);
    auto *next = new QGroupBox(QStringLiteral(" New Size "), this);
    mWidthEdit->setObjectName(QStringLiteral("edWidth"));
    mHeightEdit->setObjectName(QStringLiteral("edHeight"));
    auto *form = new QFormLayout(next);
    form->addRow(QStringLiteral("Width:"), mWidthEdit);
    form->addRow(QStringLiteral("Height:"), mHeightEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to the overridden accept, so the numbers are checked first; Cancel goes straight to
    // QDialog::reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmCanvasSize::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(current);
    layout->addWidget(next);
    layout->addWidget(buttons);
}

void TfrmCanvasSize::accept()
{
    int width = 0;
    int height = 0;
    // Cleared on each attempt so refusal() only reports the latest one. Width is checked before
    // height and only the first failing field is named: with "abc" as width and "x" as height the
    // refusal is "Invalid width" and the height text is never parsed.
    mRefusal.clear();
    if (!parseWholeNumber(mWidthEdit->text().trimmed(), width))
        mRefusal = QStringLiteral("Invalid width");
    else if (!parseWholeNumber(mHeightEdit->text().trimmed(), height))
        mRefusal = QStringLiteral("Invalid height");
    if (!mRefusal.isEmpty()) {
        // A dialog that was never shown, with accept called directly, records the refusal without
        // opening a message box; either way the dialog stays open and the stored size is
        // unchanged.
        if (isVisible())
            QMessageBox::information(this, windowTitle(), mRefusal);
        return;
    }
    // Stored only once both texts parsed, so a refused attempt never leaves half a new size.
    mWidth = width;
    mHeight = height;
    QDialog::accept();
}

TfrmPreviewReminder::TfrmPreviewReminder(QWidget *parent)
    : QDialog(parent)
    , mDoNotShow(new QCheckBox(QStringLiteral("Do not show this reminder next time"), this))
{
    setObjectName(QStringLiteral("frmPreviewReminder"));
    setWindowTitle(QStringLiteral("Preview in Browser"));
    auto *text = new QLabel(
        QStringLiteral("HTML5 maps are supported by modern browsers for Windows, Mac, Linux, and "
                       "other mobile devices, including:\n- Internet Explorer 9 or above\n"
                       "- Google Chrome (v18 or above)\n- FireFox (v6.0 or above)\n"
                       "- Safari on iOS (v4.0 or above)\n- Android Browser (3.0 or above)\n"
                       "- Opera (12.1 or above)\n- BlackBerry Browser and Nokia Browser"),
        this);
    text->setWordWrap(true);
    mDoNotShow->setObjectName(QStringLiteral("cbDoNotShow"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("bbClose"));
    // Close is the only button and it accepts; the caller reads doNotShowAgain afterwards.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(mDoNotShow);
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool TfrmPreviewReminder::doNotShowAgain() const
{
    // Read straight from the check box, so it reflects the box at the time of the call, normally
    // after exec returns.
    return mDoNotShow->isChecked();
}
