// SPDX-License-Identifier: GPL-3.0-or-later
#include "markericondialog.h"

#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "settings/trans.h"
#include "templates/iconpage.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The category list: white on dark grey, the chosen entry black on light blue.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints each row by hand instead of calling the base class: it fills the whole row rect, then
    // draws the text inset 12 px on the left and 4 px on the right, cut with an ellipsis to fit.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          selected ? QColor(0x7F, 0xCE, 0xFF) : QColor(0x4B, 0x4B, 0x4B));
        painter->setPen(selected ? Qt::black : Qt::white);
        // For a row 200 px wide, the text gets 184 px (200 - 12 - 4) before it is elided.
        const QRect text = option.rect.adjusted(12, 0, -4, 0);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the style's width but sets the row height to the font height plus 12, never below
        // 24; a 16 px font gives 28.
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(24, option.fontMetrics.height() + 12)};
    }
};

// "Image Files (*.jpg;*.png)|*.jpg;*.png" as a file dialog filter.
QString dialogFilter(const QString &filter)
{
    // For "Image Files (*.jpg;*.png)|*.jpg;*.png" the title is "Image Files (*.jpg;*.png)" and the
    // patterns are "*.jpg;*.png". With no '|', the patterns are empty and the result ends in "
    // ()".
    const QString title = filter.section(QLatin1Char('|'), 0, 0);
    const QString patterns = filter.section(QLatin1Char('|'), 1, 1);
    // The title's own bracketed part is dropped and rebuilt from the patterns with spaces, giving
    // "Image Files (*.jpg *.png)".
    return title.section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") +
           QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

TfrmMarkerIcon::TfrmMarkerIcon(EditorContext &context, QWidget *parent)
    : QDialog(parent)
    , mContext(context)
    , mCategories(new QListWidget(this))
    , mBrowser(new BrowserView(this))
{
    setObjectName(QStringLiteral("frmMarkerIcon"));
    setWindowTitle(QStringLiteral("Select Icon"));
    mCategories->setObjectName(QStringLiteral("listCategory"));
    mCategories->setItemDelegate(new CategoryDelegate(mCategories));
    mCategories->setStyleSheet(QStringLiteral("QListWidget { background: #4B4B4B; border: 0; }"));
    mCategories->setFixedWidth(200);
    mCategories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mCategories->setTextElideMode(Qt::ElideRight);
    mBrowser->setObjectName(QStringLiteral("crmIconList"));
    auto *import = new QPushButton(QStringLiteral("Import Icons (*.png, *.jpg)"), this);
    import->setObjectName(QStringLiteral("bbImportIcon"));
    auto *close = new QPushButton(Trans::String(103), this); // "Close"
    close->setObjectName(QStringLiteral("bbClose"));

    // These three fixed rows come first, so the context's icon categories start at row 3. That
    // fits the entry numbers showEntry uses.
    for (int string : {56, 57, 58})
        mCategories->addItem(QStringLiteral("( %1 )").arg(Trans::String(string)));
    for (const auto &category : mContext.iconCategories)
        mCategories->addItem(category->name);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *right = new QVBoxLayout;
    right->addWidget(mBrowser, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(mCategories);
    layout->addLayout(right, 1);
    resize(760, 500);

    connect(mCategories, &QListWidget::currentRowChanged, this, &TfrmMarkerIcon::showEntry);
    // Any console message from the page is handed to choose as an icon name; choose drops anything
    // the page did not list.
    connect(mBrowser->consolePage(), &ConsoleReportingPage::consoleMessage, this,
            [this](const QString &message) { choose(message); });
    connect(import, &QPushButton::clicked, this, &TfrmMarkerIcon::importClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // This runs after the signals are connected, so the row change calls showEntry and builds the
    // first page. startEntry gets the remembered index and the category count.
    mCategories->setCurrentRow(IconChooser::startEntry(mContext.settings.MarkerIcon.CategoryIndex,
                                                       mContext.iconCategories.Count()));
}

int TfrmMarkerIcon::categoryIndex() const
{
    return mCategories->currentRow();
}

QString TfrmMarkerIcon::pageFile() const
{
    return mContext.folders.workingFolder() + QStringLiteral("markerlist.htm");
}

void TfrmMarkerIcon::showEntry(int entry)
{
    const QString iconFolder = mContext.pageFolder() + QStringLiteral("mapicons/");
    // Kept so that choose can check a clicked name against exactly the icons on this page.
    mShown = IconChooser::iconNames(entry, iconFolder, mContext.settings.RecentlyUsedIcon.Items(),
                                    mContext.iconCategories);
    QFile templateFile(mContext.folders.systemFolder() + QStringLiteral("markerlist.txt"));
    QByteArray templateBytes;
    // A missing or unreadable template leaves templateBytes empty, and it is passed on as it is.
    if (templateFile.open(QIODevice::ReadOnly))
        templateBytes = templateFile.readAll();
    // Uses the browser's current width, but never less than 200 px.
    const QByteArray page = IconChooser::iconPage(templateBytes, std::max(mBrowser->width(), 200),
                                                  IconChooser::iconListLines(mShown, iconFolder));
    QFile out(pageFile());
    // The browser loads the page only when the file could be written.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(page);
        out.close();
        mBrowser->load(QUrl::fromLocalFile(pageFile()));
    }
}

void TfrmMarkerIcon::choose(const QString &iconName)
{
    // Only icons the page lists can be chosen; other console output is not a choice.
    if (!mShown.contains(iconName))
        return;
    // Set before accept(), because the finished handler in open reads iconName() when accept()
    // emits finished.
    mIcon = iconName;
    accept();
}

void TfrmMarkerIcon::importClicked()
{
    // The translated filter is in the "title|patterns" form, so dialogFilter turns it into the
    // file dialog's form.
    const QStringList files = QFileDialog::getOpenFileNames(this, windowTitle(), QString(),
                                                            dialogFilter(Trans::Filter(11)));
    if (!files.isEmpty())
        importIcons(files);
}

void TfrmMarkerIcon::importIcons(const QStringList &files)
{
    // The wait cursor and the disabled dialog cover only the copy. Both are restored before the
    // message, so the message box is usable.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const int copied =
        IconChooser::importIcons(files, {mContext.folders.iconLibraryFolder(),
                                         mContext.pageFolder() + QStringLiteral("mapicons/")});
    const QString message =
        Trans::Format(Trans::Message(91), {QString::number(copied), Trans::String(58)});
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (mSink)
        mSink(message);
    else
        QMessageBox::information(this, windowTitle(), message);
}

TfrmMarkerIcon *TfrmMarkerIcon::open(EditorContext &context, QWidget *parent,
                                     std::function<void(const QString &)> done)
{
    auto *chooser = new TfrmMarkerIcon(context, parent);
    // The dialog deletes itself after closing, so the returned pointer is only valid until then.
    // The lambda holds context by reference, so context must outlive the dialog.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::finished, chooser, [chooser, &context, done](int result) {
        // done is called only when the dialog was accepted and an icon was chosen; the settings
        // stay unchanged otherwise.
        if (result != QDialog::Accepted || chooser->iconName().isEmpty())
            return;
        context.settings.MarkerIcon.CategoryIndex = chooser->categoryIndex();
        context.settings.RecentlyUsedIcon.Add(chooser->iconName());
        done(QStringLiteral("mapicons/") + chooser->iconName());
    });
    // Qualified because the static open hides QDialog::open. The dialog is shown without blocking,
    // and the function returns at once.
    chooser->QDialog::open();
    return chooser;
}
