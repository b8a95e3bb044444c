// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatdialogs.h"

#include "styles/styledialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// OK is the default button, so Enter accepts. Its object name "bbOK" is how
// TfrmAddLink::updateState finds it again with findChild.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("bbCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TfrmFontSize::TfrmFontSize(QWidget *parent) : QDialog(parent), mSize(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmFontSize"));
    setWindowTitle(QStringLiteral("Change Font Size"));
    mSize->setObjectName(QStringLiteral("edFontSize"));
    // Sizes run from 1 to 200 px and start at 12. The caller reads the value with fontSize() after
    // exec.
    mSize->setRange(1, 200);
    mSize->setValue(12);
    mSize->setSuffix(QStringLiteral(" px"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Font Size:"), mSize);
    form->addRow(okCancel(this));
}

int TfrmFontSize::fontSize() const
{
    return mSize->value();
}

TfrmFontFamily::TfrmFontFamily(const QString &current, QWidget *parent)
    : QDialog(parent)
    , mFamily(StyleControls::listCombo(this, QStringLiteral("cboFontFamily"),
                                       StyleControls::fontFamilies(), true))
{
    setObjectName(QStringLiteral("frmFontFamily"));
    setWindowTitle(QStringLiteral("Change Font Family"));
    // Preselects the family now in use, so accepting without a change gives it back.
    mFamily->setCurrentText(current);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Font:"), mFamily);
    form->addRow(okCancel(this));
}

QString TfrmFontFamily::fontFamily() const
{
    // Trimmed, so stray spaces around the family do not reach the HTML.
    return mFamily->currentText().trimmed();
}

TfrmAddLink::TfrmAddLink(QWidget *parent)
    : QDialog(parent)
    , mLink(new QLineEdit(this))
    , mTargets(new QButtonGroup(this))
    , mOther(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmAddLink"));
    setWindowTitle(QStringLiteral("Add Link"));
    mLink->setObjectName(QStringLiteral("edLink"));
    // Wide enough for about 40 average characters of the dialog's font.
    mLink->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto *example = new QLabel(QStringLiteral("e.g. http://www.example.com"), this);
    example->setObjectName(QStringLiteral("lbLinkExample"));
    example->setEnabled(false);
    mOther->setObjectName(QStringLiteral("edTarget"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Link"), this));
    layout->addWidget(mLink);
    layout->addWidget(example);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("Target"), this));
    const char *names[] = {"rbSameWindow", "rbPopupWindow", "rbOther"};
    const char *captions[] = {"Same Window", "Popup Window", "Other"};
    // The button ids 0, 1 and 2 are what checkedId() returns in updateState and target(): same
    // window, popup window and other.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QLatin1String(captions[i]), this);
        button->setObjectName(QLatin1String(names[i]));
        mTargets->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addWidget(mOther);
    QDialogButtonBox *buttons = okCancel(this);
    layout->addWidget(buttons);
    // Checked before the signals are connected, so only the explicit updateState() below sets the
    // first state: with no link yet, OK starts disabled.
    mTargets->button(0)->setChecked(true);
    connect(mTargets, &QButtonGroup::idToggled, this, &TfrmAddLink::updateState);
    connect(mLink, &QLineEdit::textChanged, this, &TfrmAddLink::updateState);
    connect(mOther, &QLineEdit::textChanged, this, &TfrmAddLink::updateState);
    updateState();
}

// OK needs a link, and a target name when "Other" is chosen.
void TfrmAddLink::updateState()
{
    const bool other = mTargets->checkedId() == 2;
    // The target field can be edited only while "Other" is chosen, and trimming means spaces alone
    // do not count as a target.
    mOther->setEnabled(other);
    findChild<QPushButton *>(QStringLiteral("bbOK"))
        ->setEnabled(!link().isEmpty() && (!other || !mOther->text().trimmed().isEmpty()));
}

QString TfrmAddLink::link() const
{
    return mLink->text().trimmed();
}

QString TfrmAddLink::target() const
{
    switch (mTargets->checkedId()) {
    case 1:
        return QStringLiteral("_blank");
    case 2:
        return mOther->text().trimmed();
    default:
        // Id 0, or no checked button, means the same window, given as an empty target.
        return QString();
    }
}
