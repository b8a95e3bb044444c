// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a marker's (or a legend entry's) icon at the size the map draws it; a click
// asks for another icon.
#pragma once

#include <QFrame>
#include <QImage>

class IconPreview : public QFrame
{
    Q_OBJECT

public:
    explicit IconPreview(QWidget *parent = nullptr);

    // Shows the image file at width x height pixels (nothing when it cannot be read).
    void setIcon(const QString &filePath, double width, double height);
    void setIconSize(double width, double height);
    QString iconFile() const { return mFile; }
    QSizeF iconSize() const { return {mWidth, mHeight}; }
    // Whether the file could be drawn.
    bool hasImage() const { return !mImage.isNull(); }

    QSize sizeHint() const override { return {72, 72}; }

    // The icon of a page element, from the page folder: an icon of the program's own library
    // that the page folder lacks is copied there first, as the page needs it too. Returns the
    // file to show.
    static QString pageIconFile(const QString &pageFolder, const QString &programFolder,
                                const QString &iconPath);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();

    QString mFile;
    double mWidth = 16;
    double mHeight = 16;
    QImage mImage;
};
