// SPDX-License-Identifier: GPL-3.0-or-later
#include "selecttemplate.h"

#include "choosers/colorthemedialog.h"
#include "context/editorcontext.h"
#include "settings/trans.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each template entry keeps its numeric id under this role. Preselection, the Map ID label and
// choose all read the id from here, never from the caption.
constexpr int kIdRole = Qt::UserRole;
// Left inset of category text, used by both the delegate's text rectangle and the width computed
// in fillCategories, so the two stay in step.
constexpr int kCategoryTextLeft = 12;
const QSize kThumbSize(120, 100);

// Categories are drawn as flat bars; the last two (the last category and "Installed") darker.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row itself instead of calling the base paint, so only the white fill marks
    // the selected row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int rows = index.model()->rowCount();
        QColor background(0xE6, 0xE6, 0xE6);
        // Selection takes precedence over the darker shading: a selected row among the last two is
        // still white.
        if (option.state & QStyle::State_Selected)
            background = Qt::white;
        else if (index.row() >= rows - 2)
            background = QColor(0xC6, 0xC6, 0xC6);
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(QColor(0xA0, 0xA0, 0xA0));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->setPen(QColor(0x33, 0x33, 0x33));
        const QRect textRect = option.rect.adjusted(kCategoryTextLeft, 0, -4, 0);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                        textRect.width()));
        painter->restore();
    }

    // Keeps the base width but fixes every row at 24 pixels high, whatever the font.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 24};
    }
};

// thumb.jpg of the template, stretched to 120 x 100; a plain card with the title's initial
// when the picture is missing or unreadable.
QIcon thumbnail(const QString &folder, const QString &title)
{
    // The folder must already end with a separator, since the file name is appended directly;
    // showCategory passes one ending in '/'.
    QImageReader reader(folder + QStringLiteral("thumb.jpg"));
    QImage image = reader.read();
    QPixmap pixmap(kThumbSize);
    // A missing file and an unreadable one both give a null image, so both get the fallback card.
    if (!image.isNull()) {
        pixmap = QPixmap::fromImage(
            image.scaled(kThumbSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        pixmap.fill(QColor(0xDD, 0xE6, 0xF0));
        QPainter painter(&pixmap);
        painter.setPen(QColor(0x5A, 0x7A, 0x9E));
        QFont font = painter.font();
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        // An empty title gives an empty string here, leaving the card blank.
        painter.drawText(pixmap.rect(), Qt::AlignCenter, title.left(1).toUpper());
    }
    return QIcon(pixmap);
}

} // namespace

// preselect is a template id that picks the starting category and, if that category lists it, the
// current entry.
TfrmSelectTemplate::TfrmSelectTemplate(EditorContext &context, int preselect, QWidget *parent)
    : QDialog(parent)
    , mContext(context)
    , mCategories(new QListWidget(this))
    , mTemplates(new QListWidget(this))
    , mThumbButton(new QToolButton(this))
    , mListButton(new QToolButton(this))
    , mMapId(new QLabel(this))
    , mSearch(new QLineEdit(this))
    , mNext(new QPushButton(QStringLiteral("Next"), this))
{
    setObjectName(QStringLiteral("frmSelectTemplate"));
    setWindowTitle(
        Trans::Format(QStringLiteral("%s - Select Map Template"), {QStringLiteral("Cartavo")}));
    mCategories->setObjectName(QStringLiteral("listCategory"));
    mCategories->setItemDelegate(new CategoryDelegate(mCategories));
    mCategories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTemplates->setObjectName(QStringLiteral("listTemplate"));
    mTemplates->setIconSize(kThumbSize);
    mTemplates->setResizeMode(QListView::Adjust);
    mTemplates->setMovement(QListView::Static);
    mTemplates->setWordWrap(true);
    mThumbButton->setObjectName(QStringLiteral("sbThumbView"));
    mThumbButton->setText(QStringLiteral("Thumb View"));
    mThumbButton->setCheckable(true);
    mListButton->setObjectName(QStringLiteral("sbListView"));
    mListButton->setText(QStringLiteral("List View"));
    mListButton->setCheckable(true);
    mMapId->setObjectName(QStringLiteral("lbMapId"));
    mSearch->setObjectName(QStringLiteral("edSearch"));
    mSearch->setPlaceholderText(QStringLiteral("Search templates"));
    mSearch->setClearButtonEnabled(true);
    mNext->setObjectName(QStringLiteral("bbNext"));
    mNext->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    auto *tips = new QLabel(QStringLiteral("Tips: Quickly jump to map by pressing its first "
                                           "letter"),
                            this);
    tips->setObjectName(QStringLiteral("lbTips"));

    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(mThumbButton);
    viewRow->addWidget(mListButton);
    viewRow->addSpacing(12);
    viewRow->addWidget(mSearch, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(viewRow);
    right->addWidget(mTemplates, 1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(mCategories);
    lists->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mMapId);
    bottom->addSpacing(12);
    bottom->addWidget(tips);
    bottom->addStretch();
    bottom->addWidget(mNext);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    // Changing the category row rebuilds the template list; the setCurrentRow call below fills the
    // list this way.
    connect(mCategories, &QListWidget::currentRowChanged, this, &TfrmSelectTemplate::showCategory);
    connect(mTemplates, &QListWidget::currentItemChanged, this,
            &TfrmSelectTemplate::updateSelectionState);
    connect(mTemplates, &QListWidget::itemDoubleClicked, this, &TfrmSelectTemplate::choose);
    connect(mThumbButton, &QToolButton::clicked, this, [this] { setThumbView(true); });
    connect(mListButton, &QToolButton::clicked, this, [this] { setThumbView(false); });
    connect(mSearch, &QLineEdit::textChanged, this, &TfrmSelectTemplate::applySearch);
    connect(mNext, &QPushButton::clicked, this, &TfrmSelectTemplate::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come before the resize, since this sets the category list's fixed width that the dialog
    // width is derived from.
    fillCategories();
    // Room for four thumbnails across beside the category list, however wide that became.
    resize(mCategories->width() + 660, 560);
    setThumbView(mContext.settings.SelectMapTemplate.ThumbView);
    // This emits currentRowChanged, so showCategory has filled the template list before the
    // preselection loop searches it.
    mCategories->setCurrentRow(startCategory(preselect));
    if (preselect != 0) {
        // Scans the sorted entries for the preselected id; if the category lacks it, no entry
        // becomes current.
        for (int row = 0; row < mTemplates->count(); ++row) {
            if (mTemplates->item(row)->data(kIdRole).toInt() == preselect) {
                mTemplates->setCurrentRow(row);
                mTemplates->scrollToItem(mTemplates->item(row));
                mTemplates->setFocus();
            }
        }
    }
    // Called explicitly because no current item may have been set, in which case no change signal
    // has updated Next and the label.
    updateSelectionState();
}

// Example: id 42, title "France", subtitle "Regions" gives "France #42 \r\nRegions"; with an empty
// subtitle, "France #42". Since the id is in the caption, sorting and search see it too.
QString TfrmSelectTemplate::entryCaption(int id, const QString &title, const QString &subtitle)
{
    QString caption = title + QStringLiteral(" #") + QString::number(id);
    if (!subtitle.isEmpty())
        caption += QStringLiteral(" \r\n") + subtitle;
    return caption;
}

// Rows follow the context's category order, so a row below categories.Count() is also an index
// into mContext.categories; "Installed" is always last.
void TfrmSelectTemplate::fillCategories()
{
    for (const auto &category : mContext.categories)
        mCategories->addItem(category->name);
    mCategories->addItem(Trans::String(91)); // "Installed"

    // Wide enough for names such as "United Kingdom by Counties and Unitary Authorities", within
    // reason; a longer name is elided and shown whole in its tool tip.
    const QFontMetrics metrics = mCategories->fontMetrics();
    int widest = 0;
    for (int row = 0; row < mCategories->count(); ++row) {
        QListWidgetItem *item = mCategories->item(row);
        item->setToolTip(item->text());
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    }
    // Text inset, 8 pixels of right padding, both frame borders and a vertical scroll bar's width,
    // which would otherwise take room from the text.
    const int chrome = kCategoryTextLeft + 8 + 2 * mCategories->frameWidth() +
                       mCategories->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: widest name 150, frame 1, scroll bar 17 gives 150+12+8+2+17 = 189, raised to the
    // minimum 200; anything above 340 is capped and the name elided.
    mCategories->setFixedWidth(std::clamp(widest + chrome, 200, 340));
}

int TfrmSelectTemplate::startCategory(int preselect) const
{
    const int rows = mCategories->count();
    // The remembered row is reused only while it still exists in the list.
    if (preselect == 0) {
        const int remembered = mContext.settings.SelectMapTemplate.CategoryIndex;
        if (remembered != -1 && remembered >= 0 && remembered < rows)
            return remembered;
        // Falls back to the last catalogue category; with only "Installed" listed, 1 - 2 = -1 is
        // raised to 0.
        return std::max(0, rows - 2);
    }
    // The first category from the third on (not "Installed") that holds the template.
    const QString wanted = QString::number(preselect);
    for (int row = 2; row < mContext.categories.Count(); ++row) {
        // The id must equal a whole comma-separated item, so 4 does not match 42.
        const QStringList ids = mContext.categories.Items(row)->templates.split(QLatin1Char(','));
        if (ids.contains(wanted))
            return row;
    }
    // No category holds the id: the first row opens, and nothing is selected unless that row lists
    // it.
    return 0;
}

void TfrmSelectTemplate::showCategory(int row)
{
    mTemplates->clear();
    if (row < 0)
        return;
    // Any row past the catalogue categories counts as "Installed".
    const bool installed = row >= mContext.categories.Count();
    QStringList ids;
    if (installed) {
        for (const auto &item : mContext.installed)
            ids.append(QString::number(item->id));
    } else {
        ids = mContext.categories.Items(row)->templates.split(QLatin1Char(','));
    }
    QList<QListWidgetItem *> entries;
    for (const QString &idText : std::as_const(ids)) {
        bool ok = false;
        const int id = idText.toInt(&ok);
        const TcvTemplateItem *item = ok ? mContext.templates.FindById(id) : nullptr;
        // Unknown or unparsable ids are dropped; deprecated templates are hidden from catalogue
        // categories but still listed under "Installed".
        if (!item || (!installed && item->deprecated))
            continue;
        // This caption is also the sort key and the text the search matches.
        auto *entry = new QListWidgetItem(entryCaption(id, item->title, item->subtitle));
        entry->setData(kIdRole, id);
        entry->setIcon(
            thumbnail(mContext.folders.templateFolder() + idText + QLatin1Char('/'), item->title));
        entries.append(entry);
    }
    // Descending by caption, ignoring case: "Z" first.
    std::stable_sort(entries.begin(), entries.end(), [](auto *a, auto *b) {
        return a->text().compare(b->text(), Qt::CaseInsensitive) > 0;
    });
    for (QListWidgetItem *entry : std::as_const(entries))
        mTemplates->addItem(entry);
    // Re-applies the current search so the filter stays in force across category changes.
    applySearch(mSearch->text());
    // Clearing removed the current item, so Next and the label must be refreshed.
    updateSelectionState();
}

QList<int> TfrmSelectTemplate::shownTemplates() const
{
    QList<int> ids;
    for (int row = 0; row < mTemplates->count(); ++row) {
        if (!mTemplates->item(row)->isHidden())
            ids.append(mTemplates->item(row)->data(kIdRole).toInt());
    }
    return ids;
}

void TfrmSelectTemplate::setThumbView(bool thumbs)
{
    mThumbButton->setChecked(thumbs);
    mListButton->setChecked(!thumbs);
    mTemplates->setViewMode(thumbs ? QListView::IconMode : QListView::ListMode);
    mTemplates->setIconSize(thumbs ? kThumbSize : QSize(0, 0));
    // A 170 by 150 cell holds the 120 by 100 thumbnail with room for a wrapped caption; an empty
    // size removes the grid in list mode.
    mTemplates->setGridSize(thumbs ? QSize(170, 150) : QSize());
    mTemplates->setSpacing(thumbs ? 6 : 1);
}

void TfrmSelectTemplate::applySearch(const QString &text)
{
    // Entries are hidden, not removed, so clearing the search shows them again without a rebuild;
    // an all-space text shows every entry.
    const QString wanted = text.trimmed();
    for (int row = 0; row < mTemplates->count(); ++row) {
        QListWidgetItem *entry = mTemplates->item(row);
        // Case-insensitive substring match on the whole caption, so "#42" finds id 42 but also
        // 420.
        entry->setHidden(!wanted.isEmpty() && !entry->text().contains(wanted, Qt::CaseInsensitive));
    }
}

void TfrmSelectTemplate::updateSelectionState()
{
    QListWidgetItem *entry = mTemplates->currentItem();
    // A current entry hidden by the search counts as no selection.
    const bool selected = entry && !entry->isHidden();
    mNext->setEnabled(selected);
    mMapId->setVisible(selected);
    if (selected)
        mMapId->setText(Trans::String(90) + entry->data(kIdRole).toString()); // "Map ID: "
}

void TfrmSelectTemplate::choose()
{
    QListWidgetItem *entry = mTemplates->currentItem();
    if (!entry || entry->isHidden())
        return;
    // Category row and view mode are saved before the theme step, so they are kept even if the
    // theme dialog is then cancelled.
    auto &section = mContext.settings.SelectMapTemplate;
    section.CategoryIndex = mCategories->currentRow();
    section.ThumbView = mThumbButton->isChecked();
    const int id = entry->data(kIdRole).toInt();
    // A reference into settings, so storing a new default below writes the settings directly.
    int &defaultTheme = mContext.settings.MapColorTheme.ThemeIndex;
    // With a default theme stored, the theme dialog is skipped and the default used.
    if (defaultTheme != -1) {
        mTemplateId = id;
        mThemeIndex = defaultTheme;
        accept();
        return;
    }
    // The chooser is disabled while the modal theme dialog runs and re-enabled whatever its
    // outcome.
    setEnabled(false);
    TfrmMapColorTheme themes(this);
    // Cancel, or a theme index of 0 or less, counts as no choice and the chooser stays open.
    const bool chosen = themes.exec() == QDialog::Accepted && themes.themeIndex() > 0;
    setEnabled(true);
    if (!chosen)
        return;
    // Once an index is stored here, later calls to choose skip the theme dialog.
    if (themes.setAsDefault())
        defaultTheme = themes.themeIndex();
    mTemplateId = id;
    mThemeIndex = themes.themeIndex();
    accept();
}
