// SPDX-License-Identifier: GPL-3.0-or-later
#include "formkit.h"

#include "colorbutton.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOk"));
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
    auto *button = new ColorButton(parent);
    button->setObjectName(name);
    button->setPaletteEnabled(true);
    return button;
}
