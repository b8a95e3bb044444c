// SPDX-License-Identifier: GPL-3.0-or-later
#include "usermap.h"

void TcvUserMap::LoadFromJSON(const Json *root)
{
    if (!root)
        return;
    if (!root->is_object())
        throw TcvReadError(QString(), QStringLiteral("the document is not a JSON object"));
    JsonFieldReader reader(*root);
    describe(*this, reader);
}

void TcvUserMap::SaveToJSON(Json *root) const
{
    if (!root)
        return;
    if (!root->is_object())
        *root = Json::object();
    JsonFieldWriter writer(*root);
    describe(*this, writer);
}
