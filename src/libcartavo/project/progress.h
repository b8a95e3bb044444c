// SPDX-License-Identifier: GPL-3.0-or-later
// Progress and cancellation of the slow project steps (unpacking, copying, packing). Both
// callbacks run on the thread doing the work; an editor running that work on a worker
// thread passes them on to its window with a queued call.
#pragma once

#include <functional>

class Progress
{
public:
    std::function<void(int percent)> onProgress; // 0 to 100
    std::function<bool()> isCancelled;           // polled between files

    void report(int percent) const
    {
        if (onProgress)
            onProgress(mFrom + (mTo - mFrom) * percent / 100);
    }
    bool cancelled() const { return isCancelled && isCancelled(); }

    // The same callbacks with 0 to 100 mapped onto from to to, for one step of several.
    Progress part(int from, int to) const
    {
        Progress step = *this;
        step.mFrom = mFrom + (mTo - mFrom) * from / 100;
        step.mTo = mFrom + (mTo - mFrom) * to / 100;
        return step;
    }

private:
    int mFrom = 0;
    int mTo = 100;
};
