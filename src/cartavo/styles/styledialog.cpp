// SPDX-License-Identifier: GPL-3.0-or-later
#include "styledialog.h"

#include "settings/appsetting.h"
#include "widgets/colorbutton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Builds the frame every member shares: the page list at the left, a bold heading at 1.3 times the
// font size above the stacked panels, and OK and Cancel below. OK goes through accept(), so
// readControls() can keep the dialog open, while Cancel rejects directly.
StyleDialog::StyleDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent)
    , mPages(new QListWidget(this))
    , mHeading(new QLabel(QStringLiteral("%_Category_%"), this))
    , mPanels(new QStackedWidget(this))
{
    setObjectName(objectName);
    setWindowTitle(title);
    mPages->setObjectName(QStringLiteral("listboxCategory"));
    // The list is fixed at the width of the text "Color and Opacity" plus 40 pixels, so its width
    // does not change with the pages a member adds.
    mPages->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Color and Opacity")) +
                          40);
    mHeading->setObjectName(QStringLiteral("lbCategoryType"));
    QFont headingFont = mHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    mHeading->setFont(headingFont);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOK"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &StyleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(mHeading);
    right->addWidget(mPanels, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(mPages);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    // Row n shows panel n and puts its name in the heading; this holds because addPage appends the
    // panel and the list entry together. A row of -1 (no current item) is ignored, so item(row) is
    // never used as null.
    connect(mPages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        mPanels->setCurrentIndex(row);
        mHeading->setText(mPages->item(row)->text());
    });
}

// Each call appends one panel and one list entry, which keeps their indexes equal. The form's
// parent widget is the panel, and members use it as the parent of the page's controls.
QFormLayout *StyleDialog::addPage(const QString &name, const QString &panelName)
{
    auto *panel = new QWidget(mPanels);
    panel->setObjectName(panelName);
    auto *form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft);
    mPanels->addWidget(panel);
    mPages->addItem(name);
    return form;
}

int StyleDialog::pageCount() const
{
    return mPages->count();
}

int StyleDialog::currentPage() const
{
    return mPages->currentRow();
}

QString StyleDialog::pageName(int index) const
{
    // An index outside the list gives an empty string instead of reaching through a null item.
    return mPages->item(index) ? mPages->item(index)->text() : QString();
}

void StyleDialog::showPage(int remembered)
{
    // A remembered index that no longer fits falls back to the first page: with three pages, both
    // -1 and 5 show page 0.
    mPages->setCurrentRow(remembered >= 0 && remembered < pageCount() ? remembered : 0);
}

int StyleDialog::execRemembering(CategoryIndexSection &section)
{
    // The page is written back only on OK; after Cancel the section keeps its old index.
    showPage(section.CategoryIndex);
    const int result = exec();
    if (result == QDialog::Accepted)
        section.CategoryIndex = currentPage();
    return result;
}

void StyleDialog::accept()
{
    // A false result leaves the dialog open with the user's texts intact.
    if (readControls())
        QDialog::accept();
}

// mWidest makes room for a minus sign, the digits of the larger limit and a decimal part. Both the
// limits -100 and 100 and the limits 0 and 100 give "-100.5".
UpDownEdit::UpDownEdit(int minimum, int maximum, QWidget *parent)
    : QAbstractSpinBox(parent)
    , mMinimum(minimum)
    , mMaximum(maximum)
    , mWidest(QStringLiteral("-%1.5").arg(std::max(std::abs(minimum), std::abs(maximum))))
{}

QSize UpDownEdit::sizeHint() const
{
    ensurePolished();
    // The width is the widest text plus 8 pixels, and the height is that of the inner line edit.
    // The style then adds the frame and the arrow buttons. minimumSizeHint returns the same value,
    // so the field never shrinks below this size.
    const QSize text(fontMetrics().horizontalAdvance(mWidest) + 8, lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QString UpDownEdit::text() const
{
    return lineEdit()->text();
}

void UpDownEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

void UpDownEdit::stepBy(int steps)
{
    // The arrows step whatever number is typed, with 0 as the default for text that is not a
    // number, and the result is kept within the limits. With a maximum of 100, "99.5" stepped up
    // once becomes 100, and "abc" stepped up becomes 1.
    const double value = StyleControls::realOr(text(), 0);
    const double stepped = std::clamp(value + steps, double(mMinimum), double(mMaximum));
    setText(StyleControls::realText(stepped));
}

QAbstractSpinBox::StepEnabled UpDownEdit::stepEnabled() const
{
    // Each arrow is enabled only while a step in its direction can still move the value. Text that
    // is not a number reads as 0, so with limits of 0 and 100 only the up arrow is active.
    const double value = StyleControls::realOr(text(), 0);
    StepEnabled enabled = StepNone;
    if (value < mMaximum)
        enabled |= StepUpEnabled;
    if (value > mMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

namespace StyleControls {

QStringList fontFamilies()
{
    return {QStringLiteral("Arial, Helvetica, sans-serif"),
            QStringLiteral("Times New Roman, Times, serif"),
            QStringLiteral("Courier New, Courier, monospace"),
            QStringLiteral("Georgia, Times New Roman, Times, serif"),
            QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
            QStringLiteral("Geneva, Arial, Helvetica, sans-serif"),
            QStringLiteral("Segoe UI"),
            QStringLiteral("Tahoma")};
}

QStringList fontSizes()
{
    QStringList sizes;
    for (int size : {8, 9, 10, 12, 14, 16, 18, 24, 36, 72})
        sizes.append(QString::number(size));
    return sizes;
}

QStringList anchorNames()
{
    // The names run row by row, top to bottom and left to right within each row.
    return {QStringLiteral("Top Left"),      QStringLiteral("Top Center"),
            QStringLiteral("Top Right"),     QStringLiteral("Middle Left"),
            QStringLiteral("Middle Center"), QStringLiteral("Middle Right"),
            QStringLiteral("Bottom Left"),   QStringLiteral("Bottom Center"),
            QStringLiteral("Bottom Right")};
}

} // namespace StyleControls
