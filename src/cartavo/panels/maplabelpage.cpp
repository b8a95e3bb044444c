// SPDX-License-Identifier: GPL-3.0-or-later
#include "maplabelpage.h"

#include "markerpage.h"
#include "widgets/formkit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// Builds the map label page: the identity column without a link, with the label text and a style
// button inserted as its second row, and a second column showing the label's place beside a button
// that opens the latitude/longitude dialog. Each keystroke in the text field stores the label
// under the "label" typing key, so a run of typing undoes as one step, and leaving the field ends
// that run. The style button emits labelStyleRequested only while a label is shown. fillElement
// puts the label's text and place into these controls whenever the page is filled.
MapLabelPage::MapLabelPage(EditorContext &context, QWidget *parent)
    : TypedElementPage(context, ElementKind::MapLabel, tr("Map Label Properties"), parent)
{
    setObjectName(QStringLiteral("sboxMapLabel"));
    QFormLayout *first = addIdentityColumn(tr("Map Label Name"), false);
    mText = new QLineEdit(this);
    mText->setObjectName(QStringLiteral("edMapLabel"));
    auto *style = new QToolButton(this);
    style->setObjectName(QStringLiteral("sbMapLabelStyle"));
    style->setText(QStringLiteral("..."));
    style->setToolTip(tr("Change Label Settings"));
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(mText, 1);
    textRow->addWidget(style);
    // Index 1 places the text directly below the name and above the category row.
    first->insertRow(1, tr("Label:"), textRow);

    QFormLayout *second = addColumn(1);
    mLatLng = FormKit::plainLabel(QString(), this);
    mLatLng->setObjectName(QStringLiteral("lbMapLabelLatLng"));
    auto *latLng = new QToolButton(this);
    latLng->setObjectName(QStringLiteral("sbMapLabelLatLng"));
    latLng->setText(QStringLiteral("..."));
    latLng->setToolTip(tr("Latitude/Longitude"));
    auto *latLngRow = new QHBoxLayout;
    latLngRow->addWidget(mLatLng, 1);
    latLngRow->addWidget(latLng);
    second->addRow(tr("Latitude/Longitude"), latLngRow);
    // The third column gets no rows; only its stretch factor of 2 matters here.
    addColumn(2); // keeps the rows at the width of the other pages' rows

    connect(mText, &QLineEdit::textEdited, this, [this](const QString &text) {
        store(typingKey(QStringLiteral("label")),
              [&](TcvMapLabelItem &label) { label.label.text = text; });
    });
    connect(mText, &QLineEdit::editingFinished, this, &MapLabelPage::endTypingRun);
    connect(style, &QToolButton::clicked, this, [this] {
        if (element())
            emit labelStyleRequested();
    });
    connect(latLng, &QToolButton::clicked, this, &MapLabelPage::editLatLng);
}

void MapLabelPage::fillElement(const TcvMapLabelItem &label)
{
    // Setting the text only when it differs leaves the field and its cursor untouched when the
    // page refills with the text just typed.
    if (mText->text() != label.label.text)
        mText->setText(label.label.text);
    // The place is shown as read-only text; it changes only through the dialog behind the button.
    mLatLng->setText(latLngText(label.lat, label.lng));
}
