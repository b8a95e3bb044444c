// SPDX-License-Identifier: GPL-3.0-or-later
// Links as stored in the document and as shown in the link boxes.
#pragma once

#include <QString>

// Trimmed; the box's placeholder "http://" stores as no link.
QString LinkForStorage(const QString &link);
// Trimmed; no link shows as "http://".
QString LinkForDisplay(const QString &link);
