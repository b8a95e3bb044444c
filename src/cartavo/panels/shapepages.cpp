// SPDX-License-Identifier: GPL-3.0-or-later
#include "shapepages.h"

#include "elementpage.h"

#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/formkit.h"
#include "widgets/strokecombos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace {

// A row outside the combo, such as -1 from a failed findText, leaves it with no current entry
// instead of clamping; signals are blocked while the page is filled.
template<class Combo>
void selectRow(Combo *combo, int row)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
}

void setOpacity(QSpinBox *box, double opacity)
{
    // setValue emits valueChanged, which stores; the blocker keeps filling the page from writing
    // an undo step.
    const QSignalBlocker blocker(box);
    box->setValue(opacityPercent(opacity));
}

void setSwatch(ColorButton *button, TColor color)
{
    button->setColor(toQColor(color));
}

// A swatch with its opacity beside it.
QHBoxLayout *colorRow(ColorButton *color, QSpinBox *opacity, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(color);
    row->addSpacing(6);
    row->addWidget(FormKit::plainLabel(QObject::tr("Opacity"), parent));
    row->addWidget(opacity);
    row->addStretch();
    return row;
}

// Adds the stroke rows to a column and connects them to store(field).
template<class Page, class Store>
StrokeControls addStrokeRows(Page *page, QFormLayout *column, const QString &stem, Store store)
{
    // store gets the field name and whether the change is typing; only the opacity box passes
    // true, so its steps go under typingKey and can join one undo step, while colour, width and
    // dash each make a step of their own.
    StrokeControls controls;
    controls.color = FormKit::swatch(page, QStringLiteral("pnl%1Stroke").arg(stem));
    controls.opacity = opacityBox(page, QStringLiteral("ed%1StrokeOpacity").arg(stem));
    controls.width = new StrokeWidthCombo(page);
    controls.width->setObjectName(QStringLiteral("cbo%1StrokeWidth").arg(stem));
    controls.dash = new DashArrayCombo(page);
    controls.dash->setObjectName(QStringLiteral("cbo%1StrokeDashArray").arg(stem));
    column->addRow(QObject::tr("Stroke"), colorRow(controls.color, controls.opacity, page));
    column->addRow(QObject::tr("Width"), controls.width);
    column->addRow(QObject::tr("Dash"), controls.dash);
    QObject::connect(controls.color, &ColorButton::colorChosen, page,
                     [store, button = controls.color](const QColor &chosen) {
                         // The swatch takes the chosen colour before store runs, because read
                         // takes the stroke from color->color().
                         button->setColor(chosen);
                         store(QStringLiteral("stroke"), false);
                     });
    QObject::connect(controls.opacity, &QSpinBox::valueChanged, page,
                     [store] { store(QStringLiteral("strokeOpacity"), true); });
    QObject::connect(controls.width, &QComboBox::activated, page,
                     [store] { store(QStringLiteral("strokeWidth"), false); });
    QObject::connect(controls.dash, &QComboBox::activated, page,
                     [store] { store(QStringLiteral("strokeDasharray"), false); });
    return controls;
}

} // namespace

QSpinBox *opacityBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 100);
    box->setToolTip(QObject::tr("An integer value between 0 to 100"));
    box->setKeyboardTracking(true);
    return box;
}

int opacityPercent(double opacity)
{
    // An opacity of 0.35 shows as 35 and 0.355 rounds to 36; NaN or infinity shows 100. Values
    // outside 0..1 are clamped by the spin box's 0 to 100 range when set.
    return std::isfinite(opacity) ? int(std::lround(opacity * 100)) : 100;
}

template<class Style>
void StrokeControls::show(const Style &style) const
{
    setSwatch(color, style.stroke);
    setOpacity(opacity, style.strokeOpacity);
    // Row n stands for width n+1: width 3 selects row 2, 2.6 rounds to 3 and also selects row 2; 0
    // or a non-finite width gives -1, so nothing is selected.
    selectRow(width,
              std::isfinite(style.strokeWidth) ? int(std::lround(style.strokeWidth)) - 1 : -1);
    // A dash pattern that is not one of the combo's texts gives -1 and no selection.
    selectRow(dash, dash->findText(style.strokeDasharray));
}

template<class Style>
void StrokeControls::read(Style &style, const QString &field) const
{
    // Only the named field is written and the rest of the style stays as it was; width or dash
    // with no current row leaves the style unchanged.
    if (field == QLatin1String("stroke"))
        style.stroke = toTColor(color->color());
    else if (field == QLatin1String("strokeOpacity"))
        style.strokeOpacity = opacity->value() / 100.0;
    else if (field == QLatin1String("strokeWidth") && width->currentIndex() >= 0)
        style.strokeWidth = width->currentIndex() + 1;
    else if (field == QLatin1String("strokeDasharray") && dash->currentIndex() >= 0)
        style.strokeDasharray = dash->currentText();
}

LineShapePage::LineShapePage(EditorContext &context, ElementKind kind, QWidget *parent)
    : TypedElementPage(context, kind,
                       kind == ElementKind::MapCurve ? tr("Map Curve Properties")
                                                     : tr("Map Path Properties"),
                       parent)
{
    const QString stem = elementControlStem(kind);
    setObjectName(QStringLiteral("sbox") + stem);
    addIdentityColumn(kind == ElementKind::MapCurve ? tr("Map Curve Name") : tr("Map Path Name"),
                      true);

    QFormLayout *second = addColumn(1);
    // An empty key makes a separate undo step; typingKey(field) gives steps of the same field a
    // shared key.
    mStroke = addStrokeRows(this, second, stem, [this](const QString &field, bool typing) {
        store(typing ? typingKey(field) : QString(),
              [&](TcvMapPathItem &line) { mStroke.read(line.style, field); });
    });
    mArrowStart = new ArrowCombo(ArrowCombo::Start, this);
    mArrowStart->setObjectName(QStringLiteral("cbo%1ArrowStartType").arg(stem));
    mArrowEnd = new ArrowCombo(ArrowCombo::Finish, this);
    mArrowEnd->setObjectName(QStringLiteral("cbo%1ArrowEndType").arg(stem));
    second->addRow(tr("Start"), mArrowStart);
    second->addRow(tr("End"), mArrowEnd);
    addInfoboxColumn(stem);

    // activated passes the row, which is stored as the arrow type, matching fillElement, which
    // selects the row by type.
    connect(mArrowStart, &QComboBox::activated, this, [this](int type) {
        store(QString(), [&](TcvMapPathItem &line) { line.style.arrowStartType = type; });
    });
    connect(mArrowEnd, &QComboBox::activated, this, [this](int type) {
        store(QString(), [&](TcvMapPathItem &line) { line.style.arrowEndType = type; });
    });
    // editingFinished (Enter or leaving the box) goes to endTypingRun, so the next opacity change
    // begins a new typing run.
    connect(mStroke.opacity, &QSpinBox::editingFinished, this, &LineShapePage::endTypingRun);
}

void LineShapePage::fillElement(const TcvMapPathItem &line)
{
    mStroke.show(line.style);
    selectRow(mArrowStart, line.style.arrowStartType);
    selectRow(mArrowEnd, line.style.arrowEndType);
}

AreaShapePage::AreaShapePage(EditorContext &context, ElementKind kind, QWidget *parent)
    : TypedElementPage(context, kind,
                       kind == ElementKind::MapRect ? tr("Rectangle Properties")
                                                    : tr("Polygon Properties"),
                       parent)
{
    const QString stem = elementControlStem(kind);
    setObjectName(QStringLiteral("sbox") + stem);
    addIdentityColumn(kind == ElementKind::MapRect ? tr("Rectangle Name") : tr("Polygon Name"),
                      true);

    QFormLayout *second = addColumn(1);
    mFill = FormKit::swatch(this, QStringLiteral("pnl%1FillColor").arg(stem));
    mFillOpacity = opacityBox(this, QStringLiteral("ed%1FillOpacity").arg(stem));
    mHighlight = FormKit::swatch(this, QStringLiteral("pnl%1FillHighlightColor").arg(stem));
    mHighlightOpacity = opacityBox(this, QStringLiteral("ed%1FillHighlightOpacity").arg(stem));
    second->addRow(tr("Fill"), colorRow(mFill, mFillOpacity, this));
    second->addRow(tr("Highlight"), colorRow(mHighlight, mHighlightOpacity, this));
    mStroke = addStrokeRows(this, second, stem, [this](const QString &field, bool typing) {
        store(typing ? typingKey(field) : QString(),
              [&](TcvMapPolyItem &area) { mStroke.read(area.style, field); });
    });
    addInfoboxColumn(stem);

    connect(mFill, &ColorButton::colorChosen, this, [this](const QColor &color) {
        store(QString(), [&](TcvMapPolyItem &area) { area.fill = toTColor(color); });
    });
    connect(mHighlight, &ColorButton::colorChosen, this, [this](const QColor &color) {
        store(QString(), [&](TcvMapPolyItem &area) { area.fillHighlight = toTColor(color); });
    });
    // The box's percent becomes a fraction: 40 is stored as 0.4, under a key of its own field.
    connect(mFillOpacity, &QSpinBox::valueChanged, this, [this](int percent) {
        store(typingKey(QStringLiteral("fillOpacity")),
              [&](TcvMapPolyItem &area) { area.fillOpacity = percent / 100.0; });
    });
    connect(mHighlightOpacity, &QSpinBox::valueChanged, this, [this](int percent) {
        store(typingKey(QStringLiteral("fillHighlightOpacity")),
              [&](TcvMapPolyItem &area) { area.fillHighlightOpacity = percent / 100.0; });
    });
    // All three opacity boxes of the area end their typing run the same way.
    for (QSpinBox *box : {mFillOpacity, mHighlightOpacity, mStroke.opacity})
        connect(box, &QSpinBox::editingFinished, this, &AreaShapePage::endTypingRun);
}

void AreaShapePage::fillElement(const TcvMapPolyItem &area)
{
    // The opacity boxes are set with signals blocked; the swatches are set through setColor, while
    // storing is tied to colorChosen.
    setSwatch(mFill, area.fill);
    setOpacity(mFillOpacity, area.fillOpacity);
    setSwatch(mHighlight, area.fillHighlight);
    setOpacity(mHighlightOpacity, area.fillHighlightOpacity);
    mStroke.show(area.style);
}
