// SPDX-License-Identifier: GPL-3.0-or-later
#include "usermap.h"

Result TcvUserMap::LoadFromJSON(const Json *root)
{
    JsonReadState state;
    // A null root is not an error: nothing is read and the state stays unfailed. A root that is
    // not an object fails with an empty member name.
    if (root && !root->is_object())
        state.fail(QString(), QStringLiteral("the document is not a JSON object"));
    else if (root) {
        JsonFieldReader reader(*root, state);
        describe(*this, reader);
    }
    return state.result();
}

void TcvUserMap::SaveToJSON(Json *root) const
{
    if (!root)
        return;
    // Anything that is not an object is replaced by an empty object, so the writer always has an
    // object to fill.
    if (!root->is_object())
        *root = Json::object();
    JsonFieldWriter writer(*root);
    describe(*this, writer);
}

QString TcvAccessibility::ToJSONText() const
{
    return TextForm()
        .escaped("description", description)
        .boolean("datatable", datatable)
        .member(QStringLiteral("accessibility"));
}
