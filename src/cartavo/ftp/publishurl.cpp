// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishurl.h"

#include "widgets/formkit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace FormKit;

// Builds a dialog whose single line edit starts with the given address and whose OK and Cancel
// buttons accept or reject it; address() then reads back the edited text as it stands.
// publishAddressFromInput turns what was typed into the address to use, falling back to the
// computed one.
TfrmPublishUrl::TfrmPublishUrl(const QString &address, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPublishUrl"));
    setWindowTitle(QStringLiteral("Enter Your Website Address"));
    auto *text = label(QStringLiteral("lblUrlText"),
                       QStringLiteral("After all files are uploaded, go to this URL to view the "
                                      "page online:"),
                       this);
    mAddress = new QLineEdit(address, this);
    mAddress->setObjectName(QStringLiteral("edtUrl"));
    auto *ok = button(QStringLiteral("btnOK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(mAddress);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(480);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmPublishUrl::address() const
{
    return mAddress->text();
}

QString publishAddressFromInput(const QString &typed, const QString &computed)
{
    QString address = typed.trimmed();
    // Text that is empty after trimming, or only the scheme prefix, gives the computed address
    // instead.
    if (address.isEmpty() || address == QStringLiteral("http://"))
        return computed;
    if (!address.endsWith(QLatin1Char('/')) && QFileInfo(QUrl(address).path()).suffix().isEmpty())
        address += QLatin1Char('/');
    return address;
}
