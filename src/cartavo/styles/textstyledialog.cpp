// SPDX-License-Identifier: GPL-3.0-or-later
#include "textstyledialog.h"

#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include "model/textstyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>

#include <cmath>

using namespace StyleControls;

namespace {

struct MemberInfo
{
    const char *objectName;
    const char *title;
};

// Abbreviation, and any value outside the enum, reaches the return after the switch, so every
// member gets an object name and a title.
MemberInfo memberInfo(TextStyleDialog::Member member)
{
    switch (member) {
    case TextStyleDialog::Member::MarkerLabel:
        return {"frmMarkerLabelStyle", "Marker Label Style"};
    case TextStyleDialog::Member::MapLabel:
        return {"frmMapLabelStyle", "Map Label Style"};
    case TextStyleDialog::Member::MapTitle:
        return {"frmMapTitleStyle", "Map Title Style"};
    case TextStyleDialog::Member::Abbreviation:
        break;
    }
    return {"frmGeometryAbbrStyle", "Regions Abbreviation Style"};
}

UpDownEdit *offsetEdit(QWidget *parent, const QString &name)
{
    // The limits of -100 and 100 pixels bind only the arrows; the text itself stays free.
    auto *edit = new UpDownEdit(-100, 100, parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

TextStyleDialog::TextStyleDialog(Member member, const TextStyle &style, QWidget *parent)
    : StyleDialog(QLatin1String(memberInfo(member).objectName),
                  QLatin1String(memberInfo(member).title), parent)
    , mMember(member)
{
    // Pages are added in a fixed order: Font, then Label Offset for a marker label only, then
    // Shadow. A marker label dialog therefore has three pages and the others have two, and each
    // member remembers its page in its own section.
    QFormLayout *font = addPage(QStringLiteral("Font"), QStringLiteral("pnlFont"));
    QWidget *fontPanel = font->parentWidget();
    mFont = listCombo(fontPanel, QStringLiteral("cboFont"), fontFamilies(), true);
    mFontSize = listCombo(fontPanel, QStringLiteral("cboFontSize"), fontSizes(), true);
    mFontColor = swatch(fontPanel, QStringLiteral("pnlFontColor"), toQColor(style.fontColor));
    mFontStyle = listCombo(fontPanel, QStringLiteral("cboFontStyle"),
                           {QStringLiteral("normal"), QStringLiteral("italic")});
    // Weight offers "normal", "bold" and 100 to 900 in steps of a hundred, which makes eleven
    // entries.
    QStringList weights = {QStringLiteral("normal"), QStringLiteral("bold")};
    for (int weight = 100; weight <= 900; weight += 100)
        weights.append(QString::number(weight));
    mFontWeight = listCombo(fontPanel, QStringLiteral("cboFontWeight"), weights);
    font->addRow(QStringLiteral("Font:"), mFont);
    font->addRow(QStringLiteral("Size:"), withUnit(mFontSize, QStringLiteral("Pixels")));
    font->addRow(QStringLiteral("Color:"), mFontColor);
    font->addRow(QStringLiteral("Style:"), mFontStyle);
    font->addRow(QStringLiteral("Weight:"), mFontWeight);
    // Only the map title gets an anchor field, on the Font page. For the other members mAnchor
    // stays null, and setAnchor and anchor() check for that.
    if (member == Member::MapTitle) {
        mAnchor = listCombo(fontPanel, QStringLiteral("cboAnchor"), anchorNames());
        font->addRow(QStringLiteral("Anchor"), mAnchor);
    }

    if (member == Member::MarkerLabel) {
        QFormLayout *offset =
            addPage(QStringLiteral("Label Offset"), QStringLiteral("pnlLabelOffset"));
        QWidget *panel = offset->parentWidget();
        mOffsetX = offsetEdit(panel, QStringLiteral("edOffsetX"));
        mOffsetY = offsetEdit(panel, QStringLiteral("edOffsetY"));
        offset->addRow(QStringLiteral("X-Offset:"), withUnit(mOffsetX, QStringLiteral("pixels")));
        offset->addRow(QStringLiteral("Y-Offset:"), withUnit(mOffsetY, QStringLiteral("pixels")));
        offset->addRow(note(panel, QStringLiteral("X-Offset - Positive means the label will be "
                                                  "slightly moved to right for specify pixels.")));
        offset->addRow(note(panel, QStringLiteral("Y-Offset - Positive means the label will be "
                                                  "slightly moved to bottom for specify pixels.")));
        // The offsets start at zero; the marker label caller then puts in the label's own offsets.
        setOffsets(0, 0);
    }

    QFormLayout *shadow = addPage(QStringLiteral("Shadow"), QStringLiteral("pnlShadow"));
    QWidget *shadowPanel = shadow->parentWidget();
    mShadowColor =
        swatch(shadowPanel, QStringLiteral("pnlShadowColor"), toQColor(style.shadowColor));
    mShadowOpacity = new UpDownEdit(0, 100, shadowPanel);
    mShadowOpacity->setObjectName(QStringLiteral("edShadowOpacity"));
    shadow->addRow(QStringLiteral("Color:"), mShadowColor);
    shadow->addRow(QStringLiteral("Opacity:"), mShadowOpacity);

    mFontSize->setCurrentText(QString::number(style.fontSize));
    mFont->setCurrentText(style.fontFamily);
    selectExactly(mFontStyle, style.fontStyle);
    selectExactly(mFontWeight, style.fontWeight);
    // The opacity is kept as a fraction and shown as a whole percent: 0.35 becomes "35", and 0.356
    // becomes "36".
    mShadowOpacity->setText(QString::number(std::lround(style.shadowOpacity * 100)));
    // This selects anchor 2, "Top Center", and has an effect only for the map title. showPage(0)
    // opens the dialog on Font until execRemembering picks the remembered page.
    setAnchor(2);
    showPage(0);
}

void TextStyleDialog::setOffsets(double x, double y)
{
    if (mOffsetX) {
        mOffsetX->setText(realText(x));
        mOffsetY->setText(realText(y));
    }
}

void TextStyleDialog::setAnchor(int anchor)
{
    if (mAnchor)
        mAnchor->setCurrentIndex(anchor >= 1 && anchor <= 9 ? anchor - 1 : -1);
}

bool TextStyleDialog::readControls()
{
    bool ok = false;
    // Only the shadow opacity is checked. Its trimmed text must be a base-10 integer, so "35"
    // passes, while "35.5" or an empty text shows the message and keeps the dialog open. No range
    // check is done here.
    mShadowOpacity->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("'%1' is not a valid integer value.").arg(mShadowOpacity->text()));
        return false;
    }
    return true;
}

void TextStyleDialog::store(TextStyle &style) const
{
    // The other texts are read forgivingly: a size that is not an integer becomes 12, and a blank
    // family becomes "Arial, Helvetica, sans-serif".
    style.fontSize = integerOr(mFontSize->currentText(), 12);
    const QString family = mFont->currentText();
    style.fontFamily =
        family.trimmed().isEmpty() ? QStringLiteral("Arial, Helvetica, sans-serif") : family;
    style.fontColor = toTColor(mFontColor->color());
    style.fontStyle = mFontStyle->currentText();
    style.fontWeight = mFontWeight->currentText();
    style.shadowColor = toTColor(mShadowColor->color());
    // The percent is turned back into a fraction: "35" gives 0.35.
    style.shadowOpacity = integerOr(mShadowOpacity->text(), 100) / 100.0;
}

double TextStyleDialog::offsetX() const
{
    // Without an offset page, both offsets are 0. With one, text that is not a number also reads
    // as 0.
    return mOffsetX ? realOr(mOffsetX->text(), 0) : 0;
}

double TextStyleDialog::offsetY() const
{
    return mOffsetY ? realOr(mOffsetY->text(), 0) : 0;
}

int TextStyleDialog::anchor() const
{
    // Members without an anchor field report 2. With the field, item index i gives anchor i + 1,
    // and no selection gives 0.
    return mAnchor ? mAnchor->currentIndex() + 1 : 2;
}
