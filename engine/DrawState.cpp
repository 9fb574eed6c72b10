// The draw's tables: the prizes, the files found and the thumbnails, each kept in step.
#include "engine/DrawState.h"

#include <algorithm>
#include <cassert>

void DrawState::AddPrize(const CString& name, int slots)
{
    assert(slots >= 1);
    if (prizeCount >= MaxPrizes)
        return;
    const int i = prizeCount++;
    prizeNames[i] = name;
    prizeSlots[i] = slots;
    prizePerPress[i] = 1;
    prizeWinners[i] = std::make_unique<int[]>(static_cast<size_t>(slots));
    std::fill_n(prizeWinners[i].get(), slots, -1);
    prizeSlotRects[i] = std::make_unique<CRect[]>(static_cast<size_t>(slots));
}

void DrawState::AddThumbnail(const CImage& picture, CString path, CString name, CString id, CString group)
{
    AddThumbnail(
        CThumbnail::Compress(picture), std::move(path), std::move(name), std::move(id), std::move(group));
}

void DrawState::AddThumbnail(CThumbnail thumb, CString path, CString name, CString id, CString group)
{
    assert(thumbCount < MaxPhotos);
    const int k = thumbCount++;
    thumbs[k] = std::make_unique<CThumbnail>(std::move(thumb));
    thumbPaths[k] = std::move(path);
    photoNames[k] = std::move(name);
    photoIds[k] = std::move(id);
    photoGroups[k] = std::move(group);
    photoStatus[k] = PhotoInPool;
}

void DrawState::AddFoundPhoto(CString path, CString name, CString id, CString group)
{
    assert(photoCount < MaxPhotos);
    const int k = photoCount++;
    photoPaths[k] = std::move(path);
    photoNames[k] = std::move(name);
    photoIds[k] = std::move(id);
    photoGroups[k] = std::move(group);
}

bool DrawState::MayWin(int k, int prize) const
{
    const std::vector<CString>& groups = prizeGroups[prize];
    return groups.empty() || std::find(groups.begin(), groups.end(), photoGroups[k]) != groups.end();
}

void DrawState::FreeThumbnails()
{
    for (auto& thumb : thumbs)
        thumb.reset();
    thumbCount = 0;
}
