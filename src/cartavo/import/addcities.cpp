// SPDX-License-Identifier: GPL-3.0-or-later
#include "addcities.h"

#include "choosers/markericondialog.h"
#include "context/editorcontext.h"
#include "model/json.h"
#include "settings/trans.h"
#include "styles/styledialogs.h"
#include "widgets/iconpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds the add-cities dialog. Its left list shows the cities of one country, and its right list
// collects the places that become markers. Places come from the city list, by selection or by
// typed search, or from the latitude and longitude fields. Each entry keeps its coordinates under
// this role as a point, with latitude in x and longitude in y. The city list is either given or
// read in the background. fillCities rebuilds the left list and the search completer when that
// list arrives or the country changes. process turns every entry of the right list into a new
// marker in the dialog's own copy of the marker list.
constexpr int kLatLngRole = Qt::UserRole;

// The city's entry text: name and country, and for the United States the state too.
QString cityText(const TcvCityItem &city)
{
    // Adding the state keeps US cities that share a name but lie in different states as separate
    // entries, since fillCities drops repeated texts. Elsewhere such cities collapse to the first
    // one read.
    if (city.country == QLatin1String("US"))
        return QStringLiteral("%1,%2,US").arg(city.name, city.admin1);
    return QStringLiteral("%1,%2").arg(city.name, city.country);
}

QListWidgetItem *placeItem(const QString &text, double lat, double lng)
{
    auto *item = new QListWidgetItem(text);
    // The coordinates travel with the item, so a clone placed in the selected list keeps them.
    // process reads latitude back from x and longitude from y.
    item->setData(kLatLngRole, QPointF(lat, lng));
    return item;
}

double realOrZero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Empty, non-numeric, infinite or NaN text gives 0, so an empty coordinate field adds a place
    // at 0.
    return ok && std::isfinite(value) ? value : 0;
}

// The search field reports every released key, as typing in it searches.
class SearchField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Unset until the constructor assigns it, which is why the call below is guarded.
    std::function<void()> keyReleased;

protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        // The base handler runs first, so the text already holds the new key when the search runs.
        QLineEdit::keyReleaseEvent(event);
        if (keyReleased)
            keyReleased();
    }
};

} // namespace

std::pair<double, double> TfrmAddCities::coordinateInRange(double lat, double lng)
{
    // Latitude is clamped, not wrapped: 95 becomes 89.5 and -100 becomes -89.5.
    lat = std::clamp(lat, -89.5, 89.5);
    // Longitude is shifted by whole turns of 360. For 190, (190-180)/360 floors to 0, so 190-360
    // gives -170. For -190, trunc(-10/360) is 0, so -190+360 gives 170. Values from -180 to 180
    // pass unchanged, 180 included.
    if (lng > 180)
        lng -= 360 * (1 + std::floor((lng - 180) / 360));
    else if (lng < -180)
        lng += 360 * (1 - std::trunc((lng + 180) / 360));
    return {lat, lng};
}

QString TfrmAddCities::coordinateText(double lat, double lng)
{
    // The two numbers in parentheses, comma separated, as numberText writes them.
    return QStringLiteral("(%1,%2)").arg(numberText(lat), numberText(lng));
}

TfrmAddCities::TfrmAddCities(EditorContext &context, const TcvMarkerList &markers,
                             std::shared_ptr<const TcvCityList> cities, const QString &lastCountry,
                             const QString &lastIconPath, QWidget *parent)
    : QDialog(parent)
    , mContext(context)
    , mMarkers(markers)
{
    setObjectName(QStringLiteral("TfrmAddCities"));
    setWindowTitle(QStringLiteral("Add Markers by Cities"));

    // Places: country, search, cities, and the places picked.
    auto *places = new QGroupBox(QStringLiteral("Select Cities"), this);
    mCountries = new QComboBox(places);
    mCountries->setObjectName(QStringLiteral("cbCountry"));
    auto *search = new SearchField(places);
    mSearch = search;
    mSearch->setObjectName(QStringLiteral("edtSearch"));
    mSearch->setPlaceholderText(QStringLiteral("Search city"));
    // The completer's model is a QStringListModel owned by the search field. fillCities relies on
    // that type when it casts the model to replace the word list.
    mSearch->setCompleter(new QCompleter(new QStringListModel(mSearch), mSearch));
    mSearch->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    mCities = new QListWidget(places);
    mCities->setObjectName(QStringLiteral("lstCities"));
    mCities->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mCities->setUniformItemSizes(true); // thousands of entries
    mLoading = new QLabel(QStringLiteral("Loading the city list..."), places);
    mAddCities = new QPushButton(QStringLiteral("Add To List >>"), places);
    mAddCities->setObjectName(QStringLiteral("btnAddCities"));
    // Add stays off until a city is clicked or selected; the connections below switch it on.
    mAddCities->setEnabled(false);
    mSelected = new QListWidget(places);
    mSelected->setObjectName(QStringLiteral("lstSelected"));
    mDelete = new QPushButton(QStringLiteral("Delete"), places);
    mDelete->setObjectName(QStringLiteral("btnDelete"));
    // Delete is enabled by a click in the selected list and disabled again when that list empties.
    mDelete->setEnabled(false);

    auto *placeGrid = new QGridLayout(places);
    placeGrid->addWidget(new QLabel(QStringLiteral("Country"), places), 0, 0);
    placeGrid->addWidget(mCountries, 0, 1);
    placeGrid->addWidget(new QLabel(QStringLiteral("City"), places), 1, 0);
    placeGrid->addWidget(mSearch, 1, 1);
    placeGrid->addWidget(mLoading, 2, 0, 1, 2);
    placeGrid->addWidget(mCities, 3, 0, 1, 2);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mAddCities);
    middle->addStretch();
    placeGrid->addLayout(middle, 3, 2);
    placeGrid->addWidget(new QLabel(QStringLiteral("Selected"), places), 2, 3);
    placeGrid->addWidget(mSelected, 3, 3);
    placeGrid->addWidget(mDelete, 4, 3, Qt::AlignRight);
    placeGrid->setColumnStretch(1, 1);
    placeGrid->setColumnStretch(3, 1);

    // Typed coordinates.
    auto *typed = new QGroupBox(QStringLiteral("Manually Input Lat/Long Coordinate"), this);
    mLat = new QLineEdit(typed);
    mLat->setObjectName(QStringLiteral("edtLat"));
    mLng = new QLineEdit(typed);
    mLng->setObjectName(QStringLiteral("edtLng"));
    auto *addTyped = new QPushButton(QStringLiteral("Add to List"), typed);
    addTyped->setObjectName(QStringLiteral("btnAddCoordinate"));
    // With auto-default off, the button does not become the dialog's default button when it takes
    // focus.
    addTyped->setAutoDefault(false);
    auto *typedGrid = new QGridLayout(typed);
    typedGrid->addWidget(new QLabel(QStringLiteral("Latitude ( south is negative )"), typed), 0, 0);
    typedGrid->addWidget(mLat, 0, 1);
    typedGrid->addWidget(new QLabel(QStringLiteral("Longitude ( west is negative )"), typed), 1, 0);
    typedGrid->addWidget(mLng, 1, 1);
    typedGrid->addWidget(addTyped, 0, 2, 2, 1, Qt::AlignVCenter);

    // Icon.
    auto *iconBox = new QGroupBox(QStringLiteral("Marker Icon"), this);
    mIcon = new IconPreview(iconBox);
    mIcon->setObjectName(QStringLiteral("imgIcon"));
    mIcon->setToolTip(QStringLiteral("Click to change the icon"));
    // Both sizes start at 16, the same size process falls back to when a field holds no number.
    mWidth = new QLineEdit(QStringLiteral("16"), iconBox);
    mWidth->setObjectName(QStringLiteral("edtIconWidth"));
    mHeight = new QLineEdit(QStringLiteral("16"), iconBox);
    mHeight->setObjectName(QStringLiteral("edtIconHeight"));
    auto *iconGrid = new QGridLayout(iconBox);
    iconGrid->addWidget(mIcon, 0, 0, 2, 1);
    iconGrid->addWidget(new QLabel(QStringLiteral("Width"), iconBox), 0, 1);
    iconGrid->addWidget(mWidth, 0, 2);
    iconGrid->addWidget(new QLabel(QStringLiteral("Height"), iconBox), 1, 1);
    iconGrid->addWidget(mHeight, 1, 2);

    // Label and infobox.
    auto *labelBox = new QGroupBox(QStringLiteral("Marker Label Setting"), this);
    mShowLabel = new QCheckBox(QStringLiteral("Show City Name"), labelBox);
    mShowLabel->setObjectName(QStringLiteral("cbShowLabel"));
    mPosition = new QComboBox(labelBox);
    mPosition->setObjectName(QStringLiteral("cbLabelPosition"));
    // The five positions are message entries 1 to 5. process finds the choice by matching its text
    // against the same entries.
    for (int i = 1; i <= 5; ++i)
        mPosition->addItem(Trans::String(i));
    // Index 3 preselects the fourth of the five positions.
    mPosition->setCurrentIndex(3);
    auto *labelStyle = new QPushButton(QStringLiteral("Marker Label Style"), labelBox);
    labelStyle->setObjectName(QStringLiteral("btnLabelStyle"));
    labelStyle->setAutoDefault(false);
    auto *labelGrid = new QGridLayout(labelBox);
    labelGrid->addWidget(mShowLabel, 0, 0, 1, 2);
    labelGrid->addWidget(new QLabel(QStringLiteral("Label Position"), labelBox), 1, 0);
    labelGrid->addWidget(mPosition, 1, 1);
    labelGrid->addWidget(labelStyle, 2, 0, 1, 2);
    auto *infoboxBox = new QGroupBox(QStringLiteral("Infobox Setting"), this);
    mShowInfobox = new QCheckBox(QStringLiteral("Show City Name"), infoboxBox);
    mShowInfobox->setObjectName(QStringLiteral("cbShowInfobox"));
    auto *infoboxColumn = new QVBoxLayout(infoboxBox);
    infoboxColumn->addWidget(mShowInfobox);
    infoboxColumn->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *processButton =
        buttons->addButton(QStringLiteral("Process"), QDialogButtonBox::AcceptRole);
    processButton->setObjectName(QStringLiteral("btnProcess"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddCities::process);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *settingsRow = new QHBoxLayout;
    settingsRow->addWidget(iconBox);
    settingsRow->addWidget(labelBox);
    settingsRow->addWidget(infoboxBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(places, 1);
    layout->addWidget(typed);
    layout->addLayout(settingsRow);
    layout->addWidget(buttons);

    // The country list is small; the cities arrive later when they were not read before.
    mCountryList.LoadFromFile(context.folders.systemFolder() + QStringLiteral("country.js"));
    // Without a remembered country the combo opens on the entry with code US. When no entry has
    // the wanted code, it keeps its first entry.
    const QString wanted = lastCountry.isEmpty() ? QStringLiteral("US") : lastCountry;
    for (int i = 0; i < mCountryList.Count(); ++i) {
        const TcvCountryItem &country = mCountryList.Items(i);
        mCountries->addItem(country.name, country.code);
        // This selection happens before the currentIndexChanged connection below, so filling the
        // combo never calls fillCities; setCities fills the cities instead.
        if (country.code == wanted)
            mCountries->setCurrentIndex(i);
    }
    // An empty remembered icon path falls back to a fixed icon file in the mapicons folder.
    setIconPath(lastIconPath.isEmpty() ? QStringLiteral("mapicons/icon017.svg") : lastIconPath);

    connect(mCountries, &QComboBox::currentIndexChanged, this, &TfrmAddCities::fillCities);
    // Every key release searches with the whole current text.
    search->keyReleased = [this] {
        searchCity(mSearch->text());
    };
    connect(mCities, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Clicking a city copies its text into the search field and allows adding it.
        mSearch->setText(item->text());
        mAddCities->setEnabled(true);
    });
    connect(mCities, &QListWidget::itemSelectionChanged, this,
            [this] { mAddCities->setEnabled(!mCities->selectedItems().isEmpty()); });
    connect(mAddCities, &QPushButton::clicked, this, &TfrmAddCities::addSelectedCities);
    connect(mSelected, &QListWidget::itemClicked, this, [this] { mDelete->setEnabled(true); });
    connect(mDelete, &QPushButton::clicked, this, &TfrmAddCities::deleteSelected);
    connect(addTyped, &QPushButton::clicked, this, &TfrmAddCities::addCoordinate);
    connect(mWidth, &QLineEdit::textEdited, this, &TfrmAddCities::setIconSize);
    connect(mHeight, &QLineEdit::textEdited, this, &TfrmAddCities::setIconSize);
    connect(mIcon, &IconPreview::clicked, this, &TfrmAddCities::chooseIcon);
    // The style is edited in place in mLabelStyle; process copies it into each marker when labels
    // are shown.
    connect(labelStyle, &QPushButton::clicked, this,
            [this] { editMarkerLabelStyle(this, mContext, mLabelStyle); });

    // A city list read before is used at once. Otherwise the list stays disabled, with the loading
    // note shown, until the background read calls back.
    if (cities) {
        setCities(std::move(cities));
    } else {
        mCities->setEnabled(false);
        TcvCityList::loadInBackground(context.folders.systemFolder() + QStringLiteral("city.js"),
                                      this, [this](std::shared_ptr<TcvCityList> loaded) {
                                          setCities(loaded);
                                          // The loaded list is passed on through citiesLoaded, so
                                          // the caller can hand it to a later dialog and skip the
                                          // read.
                                          emit citiesLoaded(loaded);
                                      });
    }
    resize(760, 640);
}

QString TfrmAddCities::countryCode() const
{
    // Returns the code stored as item data when the countries were added, not the shown name.
    return mCountries->currentData().toString();
}

void TfrmAddCities::setCities(std::shared_ptr<const TcvCityList> cities)
{
    // Called once, either from the constructor or from the background load. It hides the loading
    // note, enables the list and fills it for the current country.
    mCityList = std::move(cities);
    mLoading->hide();
    mCities->setEnabled(true);
    fillCities();
}

void TfrmAddCities::fillCities()
{
    // Clearing first means a country change or a new list replaces every entry.
    mCities->clear();
    // Until the city list arrives, the left list stays empty.
    if (!mCityList)
        return;
    const QString code = countryCode();
    QStringList texts;
    QSet<QString> seen;
    for (int i = 0; i < mCityList->Count(); ++i) {
        const TcvCityItem &city = mCityList->Items(i);
        if (city.country != code)
            continue;
        const QString text = cityText(city);
        // A text already seen is skipped, so among cities with the same text the first one in the
        // list gives the coordinates.
        if (seen.contains(text))
            continue;
        seen.insert(text);
        texts.append(text);
        mCities->addItem(placeItem(text, city.lat, city.lng));
    }
    // The completer offers exactly the texts in the list, in list order.
    static_cast<QStringListModel *>(mSearch->completer()->model())->setStringList(texts);
    // The cleared list has no selection, so Add goes off until a city is chosen again.
    mAddCities->setEnabled(false);
}

void TfrmAddCities::searchCity(const QString &text)
{
    // An empty field leaves the selection as it is.
    if (text.isEmpty())
        return;
    for (int i = 0; i < mCities->count(); ++i) {
        QListWidgetItem *item = mCities->item(i);
        // The first entry whose text begins with the typed text, ignoring case, becomes the only
        // selection and is scrolled to the top. With no match nothing changes.
        if (!item->text().startsWith(text, Qt::CaseInsensitive))
            continue;
        mCities->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        mCities->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
}

void TfrmAddCities::addSelectedCities()
{
    // Texts already in the selected list. The set grows as cities are added, so each city is added
    // at most once and the city list's order is kept.
    QSet<QString> present;
    for (int i = 0; i < mSelected->count(); ++i)
        present.insert(mSelected->item(i)->text());
    for (int i = 0; i < mCities->count(); ++i) {
        QListWidgetItem *city = mCities->item(i);
        if (!city->isSelected() || present.contains(city->text()))
            continue;
        present.insert(city->text());
        // The clone carries the text and the coordinates stored under kLatLngRole.
        auto *entry = city->clone();
        entry->setSelected(false);
        mSelected->addItem(entry);
    }
}

void TfrmAddCities::addCoordinate()
{
    // Both fields are read with realOrZero and brought into range before the entry is made, so the
    // shown text and the stored point agree. Typed places are not checked for duplicates.
    const auto [lat, lng] = coordinateInRange(realOrZero(mLat->text()), realOrZero(mLng->text()));
    mSelected->addItem(placeItem(coordinateText(lat, lng), lat, lng));
    // Clearing the fields readies them for the next place.
    mLat->clear();
    mLng->clear();
}

void TfrmAddCities::deleteSelected()
{
    const int row = mSelected->currentRow();
    // With no current entry, for example before any click in the list, there is nothing to delete.
    if (row < 0)
        return;
    // takeItem hands the item over, so it is deleted here.
    delete mSelected->takeItem(row);
    if (mSelected->count() == 0) {
        mDelete->setEnabled(false);
        return;
    }
    // The next entry moves into the deleted row and becomes current. Deleting the last of three
    // rows (row 2) makes row 1 current.
    mSelected->setCurrentRow(std::min(row, mSelected->count() - 1));
}

void TfrmAddCities::setIconPath(const QString &path)
{
    mIconPath = path;
    // The preview is sized from the two fields, where text that is not a number gives 0. The path
    // is kept for process and iconPath.
    mIcon->setIcon(IconPreview::pageIconFile(mContext.pageFolder(), mContext.programFolder(), path),
                   realOrZero(mWidth->text()), realOrZero(mHeight->text()));
}

void TfrmAddCities::setIconSize(const QString &text)
{
    bool ok = false;
    double size = text.trimmed().toDouble(&ok);
    // Negative, non-numeric, infinite or NaN sizes become 0, so typing -5 shows 0 in the other
    // field.
    if (!ok || size < 0 || !std::isfinite(size))
        size = 0;
    const QString sizeText = numberText(size);
    // Typing on in the field the user edits; the other follows.
    if (mWidth->text() != text)
        mWidth->setText(sizeText);
    if (mHeight->text() != text)
        mHeight->setText(sizeText);
    // The icon is kept square: both sides take the one size.
    mIcon->setIconSize(size, size);
}

void TfrmAddCities::chooseIcon()
{
    // The chooser calls back with the picked path, which updates the preview and the stored path.
    TfrmMarkerIcon::open(mContext, this, [this](const QString &path) { setIconPath(path); });
}

void TfrmAddCities::process()
{
    const auto sizeOf = [](const QLineEdit *field) {
        bool ok = false;
        const double size = field->text().trimmed().toDouble(&ok);
        // Unlike realOrZero, a field without a number gives 16 here, the fields' starting size.
        return ok && std::isfinite(size) ? size : 16.0;
    };
    const double width = sizeOf(mWidth);
    const double height = sizeOf(mHeight);
    // A negative index from IndexOfText becomes position 0.
    const int position =
        std::max(0, IndexOfText(mPosition->currentText(),
                                {Trans::String(1), Trans::String(2), Trans::String(3),
                                 Trans::String(4), Trans::String(5)}));
    // New markers take ids after the highest existing one: with a highest id of 7, three places
    // become markers 8, 9 and 10.
    int id = mMarkers.maxId();
    for (int i = 0; i < mSelected->count(); ++i) {
        const QListWidgetItem *entry = mSelected->item(i);
        const QPointF latLng = entry->data(kLatLngRole).toPointF();
        // Markers are added to the dialog's own copy of the list, which markers() returns after
        // OK.
        TcvMarkerItem *marker = mMarkers.GetOrAdd(++id);
        marker->lat = latLng.x();
        marker->lng = latLng.y();
        marker->name = entry->text();
        marker->icon.path = mIconPath;
        marker->icon.width = width;
        marker->icon.height = height;
        // The anchor is half the size, negated: a 16 by 16 icon gets -8 and -8.
        marker->icon.anchorx = -width / 2;
        marker->icon.anchory = -height / 2;
        // The label gets the whole edited style, then its own text and position. With the box
        // unchecked, the marker's label is not set here.
        if (mShowLabel->isChecked()) {
            marker->label = mLabelStyle;
            marker->label.text = entry->text();
            marker->label.position = position;
        }
        // The infobox text is the entry text, either a city's text or a coordinate text.
        if (mShowInfobox->isChecked())
            marker->infobox = entry->text();
    }
    // Accepting comes last, after every marker is written.
    accept();
}
