// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorthemedialog.h"

#include "visualisation/colortheme.h"
#include "widgets/colorchooser.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A theme picture that turns blue while the mouse is over it and chooses its theme on a click.
class ThemeThumb : public QLabel
{
public:
    // The picture is drawn at 160 by 140, the size themePicture's shapes are laid out in, so it
    // needs no scaling.
    ThemeThumb(int theme, TfrmMapColorTheme *dialog)
        : QLabel(dialog)
        , mTheme(theme)
        , mDialog(dialog)
    {
        setObjectName(QStringLiteral("pnlThumb%1").arg(theme));
        setPixmap(TfrmMapColorTheme::themePicture(theme, QSize(160, 140)));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Theme %1").arg(theme));
        setMargin(4);
        // Each thumb starts with the plain button background until the mouse enters it.
        setHighlighted(false);
    }

protected:
    void enterEvent(QEnterEvent *) override { setHighlighted(true); }
    void leaveEvent(QEvent *) override { setHighlighted(false); }
    // A release of any mouse button over the thumb chooses its theme and closes the dialog.
    void mouseReleaseEvent(QMouseEvent *) override { mDialog->chooseTheme(mTheme); }

private:
    void setHighlighted(bool on)
    {
        // The style sheet colours only the label's background, around and behind the picture,
        // within its 4-pixel margin.
        setStyleSheet(on ? QStringLiteral("background: #3A78D8;")
                         : QStringLiteral("background: palette(button);"));
    }
    int mTheme;
    TfrmMapColorTheme *mDialog;
};

} // namespace

TfrmMapColorTheme::TfrmMapColorTheme(QWidget *parent)
    : QDialog(parent)
    , mSetAsDefault(new QCheckBox(QStringLiteral("Set selected theme as default"), this))
{
    setObjectName(QStringLiteral("frmMapColorTheme"));
    setWindowTitle(QStringLiteral("Select Map Color Theme"));
    auto *heading = new QLabel(QStringLiteral("<b>Please select a map color theme below:</b> "
                                              "(You can further customize map color settings "
                                              "inside the map editor)"),
                               this);
    heading->setObjectName(QStringLiteral("lbHeading"));
    heading->setWordWrap(true);
    mSetAsDefault->setObjectName(QStringLiteral("cbSetAsDefault"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 4);
    // Themes are numbered from 1 and fill four columns per row below the heading: theme 5 goes to
    // row 2, column 0, and theme 12 to row 3, column 3.
    for (int theme = 1; theme <= kColorThemeCount; ++theme)
        grid->addWidget(new ThemeThumb(theme, this), 1 + (theme - 1) / 4, (theme - 1) % 4);
    // Row 4 lies below the thumbs as long as there are no more than twelve themes, which fill rows
    // 1 to 3.
    grid->addWidget(mSetAsDefault, 4, 0, 1, 3);
    grid->addWidget(cancel, 4, 3, Qt::AlignRight);
}

bool TfrmMapColorTheme::setAsDefault() const
{
    return mSetAsDefault->isChecked();
}

void TfrmMapColorTheme::chooseTheme(int theme)
{
    // Cancel never reaches this, so themeIndex stays 0 when no theme was chosen.
    mThemeIndex = theme;
    accept();
}

QPixmap TfrmMapColorTheme::themePicture(int theme, const QSize &size)
{
    QPixmap pixmap(size);
    const auto colors = colorTheme(theme);
    // A theme number with no colours gets a plain light grey picture.
    if (!colors) {
        pixmap.fill(Qt::lightGray);
        return pixmap;
    }
    pixmap.fill(toQColor(colors->background));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out for 160 by 140; an 80 by 70 picture scales them by 0.5 on both
    // axes.
    painter.scale(size.width() / 160.0, size.height() / 140.0);
    // Six made-up regions in a patchwork; the fifth shows the highlight colour.
    const QList<QPolygonF> regions = {
        QPolygonF({{18, 30}, {62, 20}, {70, 58}, {26, 70}}),
        QPolygonF({{62, 20}, {112, 26}, {104, 62}, {70, 58}}),
        QPolygonF({{112, 26}, {144, 40}, {138, 80}, {104, 62}}),
        QPolygonF({{26, 70}, {70, 58}, {76, 104}, {34, 116}}),
        QPolygonF({{70, 58}, {104, 62}, {110, 100}, {76, 104}}),
        QPolygonF({{104, 62}, {138, 80}, {128, 118}, {110, 100}}),
    };
    QPen border(toQColor(colors->border), 1.6);
    border.setJoinStyle(Qt::RoundJoin);
    painter.setPen(border);
    for (int i = 0; i < regions.size(); ++i) {
        // Region index 4 takes the highlight colour; the others cycle through the fills, so with
        // three fills regions 0, 1, 2, 3 and 5 take fills 0, 1, 2, 0 and 2.
        const TColor fill = i == 4 ? colors->highlight : colors->fills.at(i % colors->fills.size());
        painter.setBrush(toQColor(fill));
        painter.drawPolygon(regions[i]);
    }
    painter.setPen(QColor(0, 0, 0, 110));
    // The theme number goes in the lower right corner in translucent black, placed in the 160 by
    // 140 layout like the shapes.
    painter.drawText(QRectF(0, 118, 154, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(theme));
    return pixmap;
}
