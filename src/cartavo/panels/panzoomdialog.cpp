// SPDX-License-Identifier: GPL-3.0-or-later
#include "panzoomdialog.h"

#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/formkit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One preset of control colours, the three that theme() copies into a TcvZoomSettingStyle:
// background, border and symbol.
struct ThemeColors
{
    TColor background;
    TColor border;
    TColor symbol;
};

// Row n - 1 holds theme n, so theme 1 is the first row; the array is sized by kThemeCount, so
// listing more rows than that fails to compile.
const ThemeColors kThemes[TfrmPanAndZoom::kThemeCount] = {
    {rgbColor(0xFF, 0xFF, 0xFF), rgbColor(0x99, 0x99, 0x99), rgbColor(0x67, 0x89, 0xCC)},
    {rgbColor(0xFF, 0xE0, 0x33), rgbColor(0x99, 0x99, 0x99), rgbColor(0x66, 0x66, 0x66)},
    {rgbColor(0x80, 0x1A, 0x1A), rgbColor(0xD8, 0xAF, 0xAF), rgbColor(0xF6, 0xF6, 0xF6)},
    {rgbColor(0x5D, 0x5D, 0x5D), rgbColor(0xE6, 0xF1, 0xB8), rgbColor(0xD0, 0xF4, 0x3E)},
    {rgbColor(0x03, 0x4F, 0xC0), rgbColor(0xE5, 0xE5, 0xE5), rgbColor(0xF6, 0xF6, 0xF6)},
    {rgbColor(0x00, 0x00, 0x00), rgbColor(0x66, 0x66, 0x66), rgbColor(0xEE, 0xEE, 0xEE)},
};

// The home button and the zoom control as the map shows them, in a theme's colours.
QIcon themePicture(const ThemeColors &theme, qreal pixelRatio)
{
    const QSize size(72, 40);
    // The picture is drawn in logical 72 by 40 units; the pixmap holds that times the ratio (144
    // by 80 device pixels at ratio 2), and setting the device pixel ratio lets the painter keep
    // using logical coordinates.
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    // The backdrop colour is fixed, so every theme's picture differs only in the control colours.
    picture.fill(QColor(0xDD, 0xE6, 0xEE));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(theme.border), 1.5));
    painter.setBrush(toQColor(theme.background));
    // Home box on the left and zoom box on the right, both filled with the theme background and
    // outlined in its border colour.
    const QRectF home(6, 8, 24, 24);
    const QRectF zoom(38, 4, 26, 32);
    painter.drawRoundedRect(home, 4, 4);
    painter.drawRoundedRect(zoom, 4, 4);
    painter.setPen(QPen(toQColor(theme.symbol), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Roof chevron first, then the walls as a second subpath started by moveTo, so roof and walls
    // are not joined by a line.
    QPainterPath house;
    house.moveTo(11, 20);
    house.lineTo(18, 13);
    house.lineTo(25, 20);
    house.moveTo(13, 19);
    house.lineTo(13, 27);
    house.lineTo(23, 27);
    house.lineTo(23, 19);
    painter.drawPath(house);
    // A plus in the upper half of the zoom box, crossing at (51, 12), and a minus in the lower
    // half at y 28.
    painter.drawLine(QPointF(46, 12), QPointF(56, 12));
    painter.drawLine(QPointF(51, 7), QPointF(51, 17));
    painter.drawLine(QPointF(46, 28), QPointF(56, 28));
    // A thinner divider in the border colour at y 20, the middle of the zoom box (4 + 32 / 2),
    // separating plus from minus.
    painter.setPen(QPen(toQColor(theme.border), 1));
    painter.drawLine(QPointF(38, 20), QPointF(64, 20));
    return QIcon(picture);
}

} // namespace

// mSetting is a copy of setting. The controls change only widgets until accept() writes them into
// that copy, so Cancel leaves it as it was, and the caller's setting is never written.
TfrmPanAndZoom::TfrmPanAndZoom(const TcvZoomSetting &setting, QWidget *parent)
    : QDialog(parent)
    , mSetting(setting)
    , mHomeControl(new QCheckBox(tr("Show Home Button"), this))
    , mZoomControl(new QCheckBox(tr("Show Zoom Control"), this))
    , mDraggable(new QCheckBox(tr("Map Draggable"), this))
    , mMouseWheel(new QCheckBox(tr("Enable ScrollWheel"), this))
    , mBackground(FormKit::swatch(this, QStringLiteral("pnlBgColor"), tr("Background")))
    , mBorder(FormKit::swatch(this, QStringLiteral("pnlBorderColor"), tr("Border")))
    , mSymbol(FormKit::swatch(this, QStringLiteral("pnlSymbolColor"), tr("Symbol")))
{
    setObjectName(QStringLiteral("frmPanAndZoom"));
    setWindowTitle(tr("Pan and Zoom Setting"));
    mHomeControl->setObjectName(QStringLiteral("cbHomeControl"));
    mZoomControl->setObjectName(QStringLiteral("cbZoomControl"));
    mDraggable->setObjectName(QStringLiteral("cbDraggable"));
    mDraggable->setToolTip(tr("Pan Map with Mouse Dragging"));
    mMouseWheel->setObjectName(QStringLiteral("cbMouseWheel"));
    mMouseWheel->setToolTip(tr("Enable Map Zooming with Mouse Wheel"));

    // The controls start from the passed values, so OK without touching anything returns the same
    // switches and colours.
    mHomeControl->setChecked(setting.homeControl);
    mZoomControl->setChecked(setting.zoomControl);
    mDraggable->setChecked(setting.draggable);
    mMouseWheel->setChecked(setting.mouseWheel);
    mBackground->setColor(toQColor(setting.style.backgroundColor));
    mBorder->setColor(toQColor(setting.style.borderColor));
    mSymbol->setColor(toQColor(setting.style.symbolColor));

    auto *layout = new QVBoxLayout(this);
    // Adds a bold caption as its own row of the main column.
    auto heading = [this, layout](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("font-weight: 600;"));
        layout->addWidget(label);
    };
    // Two controls side by side, indented 12 px under their heading; the stretch keeps them at the
    // left.
    auto pairRow = [layout](QWidget *first, QWidget *second) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 0, 0);
        row->addWidget(first);
        row->addSpacing(24);
        row->addWidget(second);
        row->addStretch();
        layout->addLayout(row);
    };
    heading(tr("User Interface:"));
    pairRow(mHomeControl, mZoomControl);
    layout->addSpacing(6);
    heading(tr("User Interaction:"));
    pairRow(mDraggable, mMouseWheel);
    layout->addSpacing(6);
    heading(tr("Select color theme below:"));
    auto *themes = new QGridLayout;
    themes->setContentsMargins(12, 0, 0, 0);
    // Theme numbers run from 1 to kThemeCount, matching theme(); the grid holds three per row, so
    // theme 4 lands at row 1, column 0.
    for (int number = 1; number <= kThemeCount; ++number) {
        auto *picture = new QToolButton(this);
        picture->setObjectName(QStringLiteral("imgTheme%1").arg(number));
        // The picture is drawn at the dialog's pixel ratio at construction time, and the icon size
        // matches the picture's logical 72 by 40.
        picture->setIcon(themePicture(kThemes[number - 1], devicePixelRatioF()));
        picture->setIconSize(QSize(72, 40));
        picture->setAutoRaise(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setToolTip(tr("Theme %1").arg(number));
        // A click only recolours the three swatches; nothing reaches mSetting before OK.
        connect(picture, &QToolButton::clicked, this, [this, number] { chooseTheme(number); });
        themes->addWidget(picture, (number - 1) / 3, (number - 1) % 3);
    }
    layout->addLayout(themes);
    layout->addSpacing(6);
    heading(tr("or customize your own color theme:"));
    auto *colours = new QHBoxLayout;
    colours->setContentsMargins(12, 0, 0, 0);
    for (auto [caption, button] : {std::pair{tr("Background"), mBackground},
                                   {tr("Border"), mBorder},
                                   {tr("Symbol"), mSymbol}}) {
        auto *label = new QLabel(caption, this);
        // Each caption is the buddy label of its swatch.
        label->setBuddy(button);
        colours->addWidget(label);
        colours->addWidget(button);
        colours->addSpacing(12);
    }
    colours->addStretch();
    layout->addLayout(colours);
    layout->addSpacing(8);

    // Connecting to &QDialog::accept still reaches the override below through virtual dispatch, so
    // OK stores the choices first.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bbOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bbCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Any number below 1 or above kThemeCount, 0 included, gives nullopt; otherwise the result is row
// number - 1. The function is static and needs no dialog.
std::optional<TcvZoomSettingStyle> TfrmPanAndZoom::theme(int number)
{
    if (number < 1 || number > kThemeCount)
        return std::nullopt;
    TcvZoomSettingStyle style;
    style.backgroundColor = kThemes[number - 1].background;
    style.borderColor = kThemes[number - 1].border;
    style.symbolColor = kThemes[number - 1].symbol;
    return style;
}

void TfrmPanAndZoom::chooseTheme(int number)
{
    // A number that theme() rejects leaves the swatches as they are.
    if (const auto style = theme(number)) {
        mBackground->setColor(toQColor(style->backgroundColor));
        mBorder->setColor(toQColor(style->borderColor));
        mSymbol->setColor(toQColor(style->symbolColor));
    }
}

// Copies all seven controls into mSetting before closing, so zoomSetting() after an accepted
// exec() holds the choices. Members the dialog does not show, such as the zoom levels, keep the
// values passed in.
void TfrmPanAndZoom::accept()
{
    mSetting.homeControl = mHomeControl->isChecked();
    mSetting.zoomControl = mZoomControl->isChecked();
    mSetting.draggable = mDraggable->isChecked();
    mSetting.mouseWheel = mMouseWheel->isChecked();
    mSetting.style.backgroundColor = toTColor(mBackground->color());
    mSetting.style.borderColor = toTColor(mBorder->color());
    mSetting.style.symbolColor = toTColor(mSymbol->color());
    QDialog::accept();
}
