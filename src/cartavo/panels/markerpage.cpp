// SPDX-License-Identifier: GPL-3.0-or-later
#include "markerpage.h"

#include "choosers/markericondialog.h"
#include "model/json.h"
#include "settings/trans.h"
#include "widgets/formkit.h"
#include "widgets/iconpreview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Builds an editable list of sizes 8 to 24 in steps of 2, nine entries; NoInsert keeps typed
// values out of the list.
QComboBox *iconSizeCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int size = 8; size <= 24; size += 2)
        combo->addItem(QString::number(size));
    // Digits only, as sizes are typed.
    combo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), combo));
    // Leaves room for three characters in the combo.
    combo->setMinimumContentsLength(3);
    return combo;
}

QToolButton *dotsButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

// Blocks signals so a programmatic change never reaches sizeEdited. A size not in the list, such
// as 13, gives index -1: no item is current, but the edit text still shows 13.
void setComboText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker blocker(combo);
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

} // namespace

// Joins the two numbers with " ," between them.
QString latLngText(double lat, double lng)
{
    return numberText(lat) + QStringLiteral(" ,") + numberText(lng);
}

MarkerPage::MarkerPage(EditorContext &context, QWidget *parent)
    : TypedElementPage(context, ElementKind::Marker, tr("Marker Properties"), parent)
{
    setObjectName(QStringLiteral("sboxMarker"));

    QFormLayout *first = addIdentityColumn(tr("Marker Name"), true);
    mLatLng = FormKit::plainLabel(QString(), this);
    mLatLng->setObjectName(QStringLiteral("lbMarkerLatLng"));
    auto *latLngButton =
        dotsButton(this, QStringLiteral("sbMarkerLatLng"), tr("Latitude/Longitude"));
    auto *latLngRow = new QHBoxLayout;
    latLngRow->addWidget(mLatLng, 1);
    latLngRow->addWidget(latLngButton);
    // Puts the latitude/longitude row at index 1 of the identity column.
    first->insertRow(1, tr("Latitude/Longitude"), latLngRow);

    QFormLayout *second = addColumn(1);
    mIcon = new IconPreview(this);
    mIcon->setObjectName(QStringLiteral("crmIcon"));
    mIcon->setFixedSize(56, 56);
    mIconWidth = iconSizeCombo(this, QStringLiteral("cboMarkerIconW"));
    mIconHeight = iconSizeCombo(this, QStringLiteral("cboMarkerIconH"));
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(mIconWidth);
    sizes->addWidget(new QLabel(QStringLiteral("x"), this));
    sizes->addWidget(mIconHeight);
    sizes->addWidget(new QLabel(tr("pixels"), this));
    sizes->addStretch();
    auto *iconColumn = new QVBoxLayout;
    iconColumn->addLayout(sizes);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(mIcon);
    iconRow->addLayout(iconColumn, 1);
    second->addRow(tr("Icon"), iconRow);
    mLabel = new QLineEdit(this);
    mLabel->setObjectName(QStringLiteral("edMarkerLabel"));
    auto *styleButton =
        dotsButton(this, QStringLiteral("sbMarkerLabelStyle"), tr("Change Label Settings"));
    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(mLabel, 1);
    labelRow->addWidget(styleButton);
    second->addRow(tr("Label:"), labelRow);
    mLabelPosition = new QComboBox(this);
    mLabelPosition->setObjectName(QStringLiteral("cboMarkerLabelPos"));
    // The item index is what is stored as label.position, so the order of these five strings must
    // not change.
    for (int string = 98; string <= 102; ++string) // top, bottom, left, right, center
        mLabelPosition->addItem(Trans::String(string));
    // Starts at the right position until fillElement shows the marker's own value.
    mLabelPosition->setCurrentIndex(lpRight);
    second->addRow(tr("Position:"), mLabelPosition);

    addInfoboxColumn(QStringLiteral("Marker"));

    connect(latLngButton, &QToolButton::clicked, this, &MarkerPage::editLatLng);
    connect(mIcon, &IconPreview::clicked, this, &MarkerPage::chooseIcon);
    for (QComboBox *combo : {mIconWidth, mIconHeight}) {
        // Both combos route typing through sizeEdited with the combo that was edited.
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { sizeEdited(combo); });
        // Ends the typing run when editing of a size finishes, so the next size edit starts a new
        // step.
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &MarkerPage::endTypingRun);
    }
    connect(mLabel, &QLineEdit::textEdited, this, [this](const QString &text) {
        store(typingKey(QStringLiteral("label")),
              [&](TcvMarkerItem &marker) { marker.label.text = text; });
    });
    connect(mLabel, &QLineEdit::editingFinished, this, &MarkerPage::endTypingRun);
    connect(styleButton, &QToolButton::clicked, this, [this] {
        if (element())
            emit labelStyleRequested();
    });
    // activated fires only on a user choice, not on setCurrentIndex in fillElement.
    connect(mLabelPosition, &QComboBox::activated, this, [this](int position) {
        store(QString(), [&](TcvMarkerItem &marker) { marker.label.position = position; });
    });
}

void MarkerPage::fillElement(const TcvMarkerItem &marker)
{
    mLatLng->setText(latLngText(marker.lat, marker.lng));
    setComboText(mIconWidth, numberText(marker.icon.width));
    setComboText(mIconHeight, numberText(marker.icon.height));
    // Compares before setting to keep the cursor of a user typing in the label.
    if (mLabel->text() != marker.label.text)
        mLabel->setText(marker.label.text);
    mLabelPosition->setCurrentIndex(marker.label.position);
    showIcon(marker);
}

void MarkerPage::showIcon(const TcvMarkerItem &marker)
{
    // Resolves the icon path against both the page folder and the program folder before showing
    // it.
    const QString file = IconPreview::pageIconFile(document()->pageFolder(),
                                                   context().programFolder(), marker.icon.path);
    mIcon->setIcon(file, marker.icon.width, marker.icon.height);
}

// Keeps the icon square. Text that is not a number, or is negative, becomes 0. For example, typing
// 20 in the width sets the height to 20, stores width and height 20 and anchors -10 and -10.
void MarkerPage::sizeEdited(QComboBox *edited)
{
    if (isFilling() || !element())
        return;
    // Icons stay square and anchored at their centre.
    bool ok = false;
    double size = edited->currentText().trimmed().toDouble(&ok);
    if (!ok || size < 0)
        size = 0;
    QComboBox *other = edited == mIconWidth ? mIconHeight : mIconWidth;
    // Mirrors the size into the other combo with signals blocked, so this function does not run
    // again for it.
    setComboText(other, numberText(size));
    store(typingKey(QStringLiteral("iconsize")), [&](TcvMarkerItem &marker) {
        marker.icon.width = size;
        marker.icon.height = size;
        marker.icon.anchorx = -size / 2;
        marker.icon.anchory = -size / 2;
    });
    // Updates the preview at once instead of waiting for a refill.
    mIcon->setIconSize(size, size);
}

void MarkerPage::chooseIcon()
{
    if (!element())
        return;
    // Keeps the id of the shown marker so the callback can tell whether the same marker is still
    // shown.
    const int id = elementId();
    TfrmMarkerIcon::open(context(), this, [this, id](const QString &path) {
        // Remembers the chosen path for new markers even when the edited marker is gone.
        context().elementTemplates.newMarkerIcon = path;
        // The marker may have gone while the chooser was open.
        if (elementId() != id)
            return;
        store(QString(), [&](TcvMarkerItem &marker) { marker.icon.path = path; });
        // Refills after storing so the preview shows the new icon.
        refill();
    });
}
