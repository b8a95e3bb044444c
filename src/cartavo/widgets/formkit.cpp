// SPDX-License-Identifier: GPL-3.0-or-later
#include "formkit.h"

#include "colorbutton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace FormKit {

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without this, a focused push button in a dialog becomes the default and takes the Return key
    // from the real default button.
    b->setAutoDefault(false);
    return b;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The format is set before the text, so the text is never auto-detected as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString &text)
{
    // Qt guesses whether a tooltip is markup; escaped text inside a rich-text frame never is.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &hint,
                        const QString &text, bool checkable, int minimumWidth)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(text);
    button->setCheckable(checkable);
    button->setMinimumWidth(minimumWidth);
    return button;
}

ColorButton *swatch(QWidget *parent, const QString &name, const QString &title)
{
    auto *button = new ColorButton(parent);
    button->setObjectName(name);
    // An empty title leaves the button's dialog title unset.
    if (!title.isEmpty())
        button->setDialogTitle(title);
    return button;
}

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOk"));
    // Return anywhere in the dialog accepts it.
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

std::pair<QToolButton *, QToolButton *> onOffButtons(QWidget *parent)
{
    auto *on = new QToolButton(parent);
    on->setObjectName(QStringLiteral("sbOn"));
    on->setText(QStringLiteral("Turn On"));
    auto *off = new QToolButton(parent);
    off->setObjectName(QStringLiteral("sbOff"));
    off->setText(QStringLiteral("Turn Off"));
    // A QButtonGroup is exclusive by default, so checking one of the pair unchecks the other.
    auto *group = new QButtonGroup(parent);
    for (QToolButton *button : {on, off}) {
        button->setCheckable(true);
        button->setMinimumWidth(80);
        group->addButton(button);
    }
    return {on, off};
}

ColorButton *paletteColorButton(const QString &name, QWidget *parent)
{
    ColorButton *button = swatch(parent, name);
    button->setPaletteEnabled(true);
    return button;
}

QComboBox *numberCombo(QWidget *parent, const QString &name, int from, int to, int step)
{
    QStringList items;
    // For example, from 2 to 10 with step 4 gives "2", "6" and "10". When from is greater than to,
    // the list is empty.
    for (int n = from; n <= to; n += step)
        items.append(QString::number(n));
    // The combo is editable, so a typed number that is not in the list can still be read.
    QComboBox *combo = listCombo(parent, name, items, true);
    // Keeps room for four characters even when every item is shorter.
    combo->setMinimumContentsLength(4);
    return combo;
}

QComboBox *listCombo(QWidget *parent, const QString &name, const QStringList &items, bool editable)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

ColorButton *swatch(QWidget *parent, const QString &name, const QColor &color)
{
    ColorButton *button = swatch(parent, name);
    button->setColor(color);
    return button;
}

QWidget *withUnit(QWidget *control, const QString &unit)
{
    // The row takes the control's old parent and the control moves into the row. The caller places
    // the returned row where the control would have gone.
    auto *row = new QWidget(control->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    layout->addWidget(control);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch();
    return row;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The width of forty average characters stops the wrapping text from being squeezed into a
    // narrow column.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 40);
    return label;
}

int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    // Base 10 with trimming: " 12 " gives 12 and "010" gives 10. "0x10" fails, so it gives the
    // fallback.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

double realOr(const QString &text, double fallback)
{
    bool ok = false;
    // The C-locale parse takes "." as the separator, so "1,5" gives the fallback. A non-finite
    // result gives the fallback too.
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

QString realText(double value)
{
    // The shortest text that reads back as the same value: 0.1 gives "0.1" and 2.0 gives "2".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void selectExactly(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // No exact, case-sensitive match gives -1, which clears the selection. An editable combo still
    // shows the text in its field.
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setCurrentText(text);
}

} // namespace FormKit
