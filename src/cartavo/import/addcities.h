// SPDX-License-Identifier: GPL-3.0-or-later
// "Add Markers by Cities": places picked from the city list, or typed as coordinates, become
// markers with one icon and one label style.
#pragma once

#include "model/marker.h"
#include "templates/reflists.h"

#include <QDialog>

#include <memory>

class EditorContext;
class IconPreview;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmAddCities : public QDialog
{
    Q_OBJECT

public:
    // cities: the city list when it was read before; without it the window reads it in the
    // background and says so with citiesLoaded.
    TfrmAddCities(EditorContext &context, const TcvMarkerList &markers,
                  std::shared_ptr<const TcvCityList> cities, const QString &lastCountry,
                  const QString &lastIconPath, QWidget *parent = nullptr);

    // After OK.
    const TcvMarkerList &markers() const { return mMarkers; }
    QString countryCode() const;
    QString iconPath() const { return mIconPath; }
    TcvMarkerLabel &labelStyle() { return mLabelStyle; }

    // The controls, as the user works them.
    QComboBox *countries() const { return mCountries; }
    QListWidget *cityList() const { return mCities; }
    QListWidget *selectedList() const { return mSelected; }
    QLineEdit *searchField() const { return mSearch; }
    QLineEdit *latitudeField() const { return mLat; }
    QLineEdit *longitudeField() const { return mLng; }
    QLineEdit *sizeField() const { return mWidth; }
    QCheckBox *labelShown() const { return mShowLabel; }
    QCheckBox *infoboxShown() const { return mShowInfobox; }
    QComboBox *labelPosition() const { return mPosition; }
    bool citiesReady() const { return mCityList != nullptr; }

    void setCities(std::shared_ptr<const TcvCityList> cities);
    void searchCity(const QString &text);
    void addSelectedCities();
    void addCoordinate();
    void deleteSelected();
    void setIconPath(const QString &path);
    void setIconSize(const QString &text);
    void process();

    // The entry text of a place typed as coordinates, after they were brought into range.
    static QString coordinateText(double lat, double lng);
    static std::pair<double, double> coordinateInRange(double lat, double lng);

signals:
    void citiesLoaded(std::shared_ptr<const TcvCityList> cities);

private:
    void fillCities();
    void chooseIcon();

    EditorContext &mContext;
    TcvMarkerList mMarkers;
    TcvCountrylist mCountryList;
    std::shared_ptr<const TcvCityList> mCityList;
    TcvMarkerLabel mLabelStyle;
    QString mIconPath;

    QComboBox *mCountries;
    QLineEdit *mSearch;
    QListWidget *mCities;
    QLabel *mLoading;
    QPushButton *mAddCities;
    QListWidget *mSelected;
    QPushButton *mDelete;
    QLineEdit *mLat;
    QLineEdit *mLng;
    IconPreview *mIcon;
    QLineEdit *mWidth;
    QLineEdit *mHeight;
    QCheckBox *mShowLabel;
    QComboBox *mPosition;
    QCheckBox *mShowInfobox;
};
