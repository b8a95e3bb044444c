// SPDX-License-Identifier: GPL-3.0-or-later
#include "regionpage.h"

#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "infobox/infoboxeditor.h"
#include "settings/trans.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/linkcombos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Compares every stored field the page can write, plus pievalue, but not the id; store() uses it
// to skip pushing an unchanged region.
bool sameSettings(const TcvGeometryItem &a, const TcvGeometryItem &b)
{
    return a.title == b.title && a.fill == b.fill && a.fill_mouseover == b.fill_mouseover &&
           a.link == b.link && a.link_target == b.link_target && a.infobox == b.infobox &&
           a.group == b.group && a.heatvalue == b.heatvalue && a.bubblevalue == b.bubblevalue &&
           a.pievalue == b.pievalue && a.hideAbbreviation == b.hideAbbreviation &&
           a.disableHeatMap == b.disableHeatMap && a.hidden == b.hidden;
}

QLineEdit *numberEdit(QWidget *parent, const QString &name)
{
    // Starts at "0" and has no validator, so any text can be typed; regionNumberValue() and
    // regionGroupValue() turn it into a number.
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(110);
    return edit;
}

// A field's caption above it.
QVBoxLayout *captioned(const QString &caption, QWidget *buddy, QWidget *parent)
{
    // The returned column holds only the caption; the caller adds the field under it.
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    return column;
}

} // namespace

QString regionNumberText(double value)
{
    // The shortest text that reads back to the same double: 2.5 gives "2.5" and 1e21 gives
    // "1e+21".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double regionNumberValue(const QString &text)
{
    bool ok = false;
    // Text that is not a number reads as 0: "abc" gives 0 and "3.5" gives 3.5.
    const double value = text.toDouble(&ok);
    // "inf" and "nan" read as numbers but cannot be written into the map file.
    return ok && std::isfinite(value) ? value : 0;
}

int regionGroupValue(const QString &text)
{
    bool ok = false;
    // Base 10 integers only: "12" gives 12, while "1.5", "" or a value outside int gives 0.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

RegionPage::RegionPage(EditorContext &context, QWidget *parent) : PropertyPage(context, parent)
{
    setObjectName(QStringLiteral("sboxRegion"));
    setAccessibleName(tr("Region Properties"));

    auto *heading = new QLabel(tr("Region Properties"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    mName = new QLabel(this);
    mName->setObjectName(QStringLiteral("lbRegionName"));
    // Plain text, so a region name is never read as markup.
    mName->setTextFormat(Qt::PlainText);
    mName->setStyleSheet(QStringLiteral("font-weight: 600; color: #1D508D;"));
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addSpacing(8);
    top->addWidget(mName, 1);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addWidget(makeFieldsColumn(), 3);
    columns->addWidget(makeValuesColumn(), 2);
    // The three columns share the width in the ratio 3 : 2 : 4.
    columns->addWidget(makeInfoboxColumn(), 4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(top);
    layout->addLayout(columns, 1);

    // Returns the pressed button as an int; offerFeature() compares it with QMessageBox::Yes.
    mAsk = [this](const QString &question) {
        return int(QMessageBox::question(this, window()->windowTitle(), question,
                                         QMessageBox::Yes | QMessageBox::No));
    };
    // Any focus change in the application starts a new typing run, so the next edit gets a new key
    // and a new undo step.
    connect(qApp, &QApplication::focusChanged, this, [this] { ++mTypingRun; });
}

QWidget *RegionPage::makeFieldsColumn()
{
    auto *column = new QWidget(this);
    mTitle = new QLineEdit(column);
    mTitle->setObjectName(QStringLiteral("edRegionTitle"));
    mNormal = new ColorButton(column);
    mNormal->setObjectName(QStringLiteral("pnlRegionNormalColor"));
    mHighlight = new ColorButton(column);
    mHighlight->setObjectName(QStringLiteral("pnlRegionHighlightColor"));
    mLink = new LinkComboBox(column);
    mLink->setObjectName(QStringLiteral("cboRegionLink"));
    mLinkTarget = new LinkTargetComboBox(column);
    mLinkTarget->setObjectName(QStringLiteral("cboRegionLinkTarget"));
    mLinkTarget->setMinimumContentsLength(8);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *title = captioned(tr("Title / Abbreviation:"), mTitle, column);
    title->addWidget(mTitle);
    layout->addLayout(title);

    auto *colours = new QHBoxLayout;
    for (auto [caption, swatch] :
         {std::pair{tr("Normal"), mNormal}, {tr("Highlight"), mHighlight}}) {
        auto *label = new QLabel(caption, column);
        label->setBuddy(swatch);
        colours->addWidget(label);
        colours->addWidget(swatch);
        colours->addSpacing(12);
    }
    colours->addStretch();
    layout->addLayout(colours);

    QVBoxLayout *link = captioned(tr("Link to web address"), mLink, column);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(mLink, 3);
    linkRow->addWidget(mLinkTarget, 2);
    link->addLayout(linkRow);
    layout->addLayout(link);
    layout->addStretch();

    // Each handler passes its field name to store(), where it becomes the first part of the
    // command's key.
    connect(mTitle, &QLineEdit::textEdited, this, [this] { store(QStringLiteral("title")); });
    // Enter ends the typing run: what follows is a new undo step.
    connect(mTitle, &QLineEdit::returnPressed, this, [this] { ++mTypingRun; });
    // The colour and link fields store only on their chosen and edited signals, not on every
    // change.
    connect(mNormal, &ColorButton::colorChosen, this, [this] { store(QStringLiteral("fill")); });
    connect(mHighlight, &ColorButton::colorChosen, this,
            [this] { store(QStringLiteral("fill_mouseover")); });
    connect(mLink, &LinkComboBox::linkEdited, this, [this] { store(QStringLiteral("link")); });
    connect(mLinkTarget, &LinkTargetComboBox::targetEdited, this,
            [this] { store(QStringLiteral("link_target")); });
    return column;
}

QWidget *RegionPage::makeValuesColumn()
{
    auto *column = new QWidget(this);
    mGroup = numberEdit(column, QStringLiteral("edRegionGroup"));
    mHeatValue = numberEdit(column, QStringLiteral("edRegionHeatValue"));
    mBubbleValue = numberEdit(column, QStringLiteral("edRegionBubbleValue"));
    mHeatMapDisable = new QCheckBox(tr("Disable"), column);
    mHeatMapDisable->setObjectName(QStringLiteral("cbRegionHeatMapDisable"));
    mHeatMapDisable->setToolTip(tr("Disable heat map for this region"));
    mHideAbbreviation = new QCheckBox(tr("Hide Abbreviation"), column);
    mHideAbbreviation->setObjectName(QStringLiteral("cbRegionAbbreviation"));
    mHide = new QCheckBox(tr("Hide Region"), column);
    mHide->setObjectName(QStringLiteral("cbRegionHide"));

    // The up-down steps within 0 to 100; typed values are not limited.
    auto *upDown = new QWidget(column);
    upDown->setObjectName(QStringLiteral("updownRegionGroup"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Each arrow repeats while held and takes no focus, so stepping does not change the focus and
    // does not start a new typing run.
    for (auto [arrow, step] : {std::pair{Qt::UpArrow, 1}, {Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(upDown);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFixedSize(18, 11);
        button->setFocusPolicy(Qt::NoFocus);
        // The step is captured by copy because C++17 lambdas cannot capture structured bindings.
        connect(button, &QToolButton::clicked, this, [this, step = step] { stepGroup(step); });
        arrows->addWidget(button);
    }
    auto *hint = new QToolButton(column);
    hint->setObjectName(QStringLiteral("imgRegionGroupIDHint"));
    hint->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    hint->setIconSize(QSize(16, 16));
    hint->setAutoRaise(true);
    hint->setCursor(Qt::PointingHandCursor);
    hint->setToolTip(tr("Group ID for regions, CLICK to see details."));
    // The hint button only emits groupHintRequested.
    connect(hint, &QToolButton::clicked, this, &RegionPage::groupHintRequested);

    auto *grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);
    // Caption in column 0 and field in column 1; column 2 holds the extras and takes the spare
    // width.
    auto addRow = [&](int row, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, column);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, tr("Group ID"), mGroup);
    auto *groupExtras = new QHBoxLayout;
    groupExtras->setSpacing(2);
    groupExtras->addWidget(upDown);
    groupExtras->addWidget(hint);
    groupExtras->addStretch();
    grid->addLayout(groupExtras, 0, 2);
    addRow(1, tr("Heat Map Data"), mHeatValue);
    grid->addWidget(mHeatMapDisable, 1, 2);
    addRow(2, tr("Bubble Chart Data"), mBubbleValue);
    // The two hide boxes span all three columns.
    grid->addWidget(mHideAbbreviation, 3, 0, 1, 3);
    grid->addWidget(mHide, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);

    // The filter watches focus-in on these fields to offer the feature behind each one.
    for (QLineEdit *edit : {mGroup, mHeatValue, mBubbleValue})
        edit->installEventFilter(this);
    // textEdited comes only from typing, not from setText() in fill(), so stepGroup() calls
    // store() itself.
    connect(mGroup, &QLineEdit::textEdited, this, [this] { store(QStringLiteral("group")); });
    connect(mHeatValue, &QLineEdit::textEdited, this,
            [this] { store(QStringLiteral("heatvalue")); });
    connect(mBubbleValue, &QLineEdit::textEdited, this,
            [this] { store(QStringLiteral("bubblevalue")); });
    connect(mHeatMapDisable, &QCheckBox::clicked, this,
            [this] { store(QStringLiteral("disableHeatMap")); });
    connect(mHideAbbreviation, &QCheckBox::clicked, this,
            [this] { store(QStringLiteral("hideAbbreviation")); });
    connect(mHide, &QCheckBox::clicked, this, [this] { store(QStringLiteral("hidden")); });
    return column;
}

QWidget *RegionPage::makeInfoboxColumn()
{
    auto *column = new QWidget(this);
    mInfobox = new InfoboxEditor(context(), column);
    mInfobox->setObjectName(QStringLiteral("ibxRegionInfobox"));
    mInfobox->setKindName(QStringLiteral("Region"));
    // The returned layout is not yet on any widget; setLayout() below gives it to the column.
    auto *layout = captioned(tr("Infobox"), mInfobox, column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mInfobox, 1);
    column->setLayout(layout);
    connect(mInfobox, &InfoboxEditor::infoboxEdited, this,
            [this] { store(QStringLiteral("infobox")); });
    return column;
}

// Colours for regions with no stored settings; they are shown, and then stored on the first edit.
void RegionPage::setNewRegionColors(const QColor &normal, const QColor &highlight)
{
    mNewNormal = normal;
    mNewHighlight = highlight;
}

void RegionPage::documentChanged()
{
    // The infobox editor follows whichever document the page has.
    mInfobox->setDocument(document());
}

int RegionPage::regionId() const
{
    // The first selected id, or -1 with no document or an empty selection.
    return document() ? document()->selection().ids.value(0, -1) : -1;
}

TcvGeometryItem RegionPage::shownSettings(int regionId) const
{
    if (document()) {
        // A stored entry is shown as it is; otherwise a default item gets the id and the
        // new-region colours.
        if (const TcvGeometryItem *stored = document()->userMap().map.geometry.Find(regionId))
            return *stored;
    }
    // A new entry draws its demo values when it is made; showing it takes none.
    const std::uint32_t state = DemoRandom::state();
    TcvGeometryItem fresh;
    // Putting the generator state back means just showing an unstored region does not move it.
    DemoRandom::setState(state);
    fresh.id = regionId;
    fresh.fill = toTColor(mNewNormal);
    fresh.fill_mouseover = toTColor(mNewHighlight);
    return fresh;
}

void RegionPage::fill()
{
    const int id = regionId();
    // fill() runs only through refill(), which returns without a document; an id that is no region
    // shows an empty name.
    const TcvRegionItem *region = document()->regions().Find(id);
    mName->setText(region ? region->name : QString());
    const TcvGeometryItem shown = shownSettings(id);
    mTitle->setText(shown.title);
    mNormal->setColor(toQColor(shown.fill));
    mHighlight->setColor(toQColor(shown.fill_mouseover));
    mLink->setLink(shown.link);
    mLinkTarget->setTarget(shown.link_target);
    mInfobox->setInfobox(shown.infobox);
    mGroup->setText(QString::number(shown.group));
    mHeatValue->setText(regionNumberText(shown.heatvalue));
    mHeatMapDisable->setChecked(shown.disableHeatMap);
    mBubbleValue->setText(regionNumberText(shown.bubblevalue));
    mHideAbbreviation->setChecked(shown.hideAbbreviation);
    mHide->setChecked(shown.hidden);
    // setChecked() emits no clicked, so the enabled state of the heat field is updated here.
    updateHeatValueState();
}

void RegionPage::updateHeatValueState()
{
    mHeatValue->setEnabled(!mHeatMapDisable->isChecked());
}

void RegionPage::store(const QString &field)
{
    const int id = regionId();
    // Runs before the early return, so the heat field follows its check box even when nothing is
    // stored.
    updateHeatValueState();
    // Nothing is stored while filling, without a document, or when the id is not a known region
    // (such as -1).
    if (isFilling() || !document() || !document()->regions().Find(id))
        return;
    // Starting from the shown settings keeps fields the page does not edit, such as pievalue; an
    // unstored region starts from the defaults with the new-region colours.
    TcvGeometryItem region = shownSettings(id);
    region.title = mTitle->text();
    region.fill = toTColor(mNormal->color());
    region.fill_mouseover = toTColor(mHighlight->color());
    region.link = mLink->link();
    region.link_target = mLinkTarget->target();
    region.infobox = mInfobox->infobox();
    region.group = regionGroupValue(mGroup->text());
    region.heatvalue = regionNumberValue(mHeatValue->text());
    region.disableHeatMap = mHeatMapDisable->isChecked();
    region.bubblevalue = regionNumberValue(mBubbleValue->text());
    region.hideAbbreviation = mHideAbbreviation->isChecked();
    region.hidden = mHide->isChecked();

    const TcvGeometryItem *stored = document()->userMap().map.geometry.Find(id);
    // Edits that give back the stored values push nothing, for example typing a character and
    // deleting it. A region with no stored entry always pushes, which creates its entry.
    if (stored && sameSettings(*stored, region))
        return;
    const QString name = document()->regions().Find(id)->name;
    // The key joins the field and the run, for example "title#3"; after a focus change the title's
    // next edit uses "title#4".
    push(new ChangeRegionsCommand(document(), tr("Change %1").arg(name), {region},
                                  field + QLatin1Char('#') + QString::number(mTypingRun)));
}

void RegionPage::stepGroup(int step)
{
    // The text is clamped to 0 to 100 before stepping: "250" up gives 100, "abc" down gives 0 and
    // "7" up gives 8.
    const int current = std::clamp(regionGroupValue(mGroup->text()), 0, 100);
    mGroup->setText(QString::number(std::clamp(current + step, 0, 100)));
    store(QStringLiteral("group"));
}

bool RegionPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back from a question box or another window is no entering.
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        // Only these reasons count as entering a field; activation, pop-up and menu bar focus are
        // ignored.
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            // Asked once the focus has settled, not in the middle of moving it.
            QMetaObject::invokeMethod(
                this, [this, field = QPointer<QObject>(watched)] { offerFeature(field); },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    // The filter never consumes the event.
    return PropertyPage::eventFilter(watched, event);
}

void RegionPage::offerFeature(QObject *field)
{
    // A feature is offered only with a document, a live field and an enabled page.
    if (!document() || !field || !isEnabled())
        return;
    const TcvMap &map = document()->userMap().map;
    // The field is matched by pointer. Group highlight is switched on directly by a command; heat
    // and bubble maps are only requested, by signal.
    if (field == mGroup && !map.grouphighlight.enable) {
        if (mAsk(Trans::Message(22)) != QMessageBox::Yes)
            return;
        // Going through push() keeps this command from refilling the page.
        push(new ChangeUserMapValue<bool>(
            document(), tr("Enable Region Group Highlight"), SettingChange::GroupHighlight,
            [](TcvUserMap &m) -> bool & { return m.map.grouphighlight.enable; }, true));
    } else if (field == mHeatValue && !map.heatmap.enable) {
        if (mAsk(Trans::Message(23)) == QMessageBox::Yes)
            emit heatMapRequested();
    } else if (field == mBubbleValue && !map.bubblemap.enable) {
        if (mAsk(Trans::Message(35)) == QMessageBox::Yes)
            emit bubbleMapRequested();
    }
}
