// SPDX-License-Identifier: GPL-3.0-or-later
#include "grouphighlighthelp.h"

#include "widgets/formkit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Six regions in two rows; the mouse pointer visits them in turn. With grouping, regions
// 0, 2 and 4 share one group id and 1, 3 and 5 another, so a whole group lights up.
class HighlightAnimation : public QWidget
{
public:
    // A 40 ms timer advances the frame; mStep wraps after 25 frames for each of the six regions,
    // so the pointer stays one second on a region and the loop lasts six seconds.
    HighlightAnimation(bool grouped, QWidget *parent) : QWidget(parent), mGrouped(grouped)
    {
        setFixedSize(200, 130);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            mStep = (mStep + 1) % (kFramesPerRegion * 6);
            update();
        });
        timer->start(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
        // Integer division picks the region under the pointer: steps 0 to 24 give region 0, 25 to
        // 49 region 1, and so on.
        const int hovered = mStep / kFramesPerRegion;
        for (int i = 0; i < 6; ++i) {
            // With grouping a region is lit when its index has the same parity as the hovered one,
            // so hovering region 3 lights 1, 3 and 5; without grouping only the hovered region is
            // lit.
            const bool lit = i == hovered || (mGrouped && i % 2 == hovered % 2);
            painter.setPen(QPen(Qt::white, 2));
            painter.setBrush(lit ? QColor(0x1D, 0x50, 0x8D) : QColor(0x6C, 0x98, 0xCE));
            painter.drawRect(region(i));
            if (mGrouped) {
                painter.setPen(Qt::white);
                // The label is the group id, 1 for even and 2 for odd indices, matching the parity
                // rule used for lighting.
                painter.drawText(region(i), Qt::AlignCenter, QString::number(1 + i % 2));
            }
        }
        // The pointer glides towards the centre of the region it is over.
        const QPointF tip = region(hovered).center() + QPointF(6, 6);
        // The closed polygon outlines an arrow cursor with its point at tip; it jumps to the next
        // region whenever mStep crosses a multiple of kFramesPerRegion.
        QPainterPath arrow;
        arrow.moveTo(tip);
        arrow.lineTo(tip + QPointF(0, 16));
        arrow.lineTo(tip + QPointF(4, 12));
        arrow.lineTo(tip + QPointF(8, 19));
        arrow.lineTo(tip + QPointF(10, 18));
        arrow.lineTo(tip + QPointF(6, 11));
        arrow.lineTo(tip + QPointF(11, 11));
        arrow.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
    }

private:
    static constexpr int kFramesPerRegion = 25;

    // Regions form a 3 by 2 grid, column i % 3 and row i / 3, spaced 60 by 55 from a 10 pixel
    // margin with a 2 pixel gap; region 5 is (130, 65, 58, 53) and ends inside the fixed 200 by
    // 130 widget.
    QRectF region(int i) const
    {
        const int column = i % 3;
        const int row = i / 3;
        return QRectF(10 + column * 60, 10 + row * 55, 58, 53);
    }

    bool mGrouped;
    int mStep = 0;
};

} // namespace

TfrmGroupHighlightHint::TfrmGroupHighlightHint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGroupHighlightHint"));
    setWindowTitle(QStringLiteral("Group Highlight Descripton"));

    auto *header = FormKit::plainLabel(QStringLiteral("Group Highlight Feature:"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    auto *grid = new QGridLayout;
    // Both columns come from this table, each with a caption, an animation mode and two notes, so
    // the loop below builds them the same way.
    const struct
    {
        const char *caption;
        bool grouped;
        const char *notes[2];
    } columns[] = {
        {"Grouped Regions",
         true,
         {"- Assign same Group ID for regions", "- Enable Group Highlight Feature"}},
        {"Without Grouping",
         false,
         {"- Set the Group ID to zero", "- Disable Group Highight Feature"}},
    };
    for (int c = 0; c < 2; ++c) {
        auto *caption = FormKit::plainLabel(QLatin1String(columns[c].caption), this);
        caption->setFont(bold);
        grid->addWidget(caption, 0, c);
        grid->addWidget(new HighlightAnimation(columns[c].grouped, this), 1, c);
        grid->addWidget(FormKit::plainLabel(QLatin1String(columns[c].notes[0]), this), 2, c);
        grid->addWidget(FormKit::plainLabel(QLatin1String(columns[c].notes[1]), this), 3, c);
    }
    grid->setHorizontalSpacing(24);

    auto *buttons = new QDialogButtonBox(this);
    auto *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("bbClose"));
    // The only button has the reject role, so the dialog always ends as Rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(
        FormKit::plainLabel(QStringLiteral("- Regions with same Group ID will be highlighted "
                                           "at the same time when mouseover"),
                            this));
    layout->addWidget(
        FormKit::plainLabel(QStringLiteral("- Assign an Integer value for each region"), this));
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showGroupHighlightHelp(QWidget *parent)
{
    // The dialog lives on the stack and exec blocks until it closes, so it is destroyed when this
    // function returns.
    TfrmGroupHighlightHint dialog(parent);
    dialog.exec();
}
