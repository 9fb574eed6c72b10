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
    // make_unique leaves zeros, and 0 is a valid thumbnail index, so every slot has to be set to
    // -1 to read as empty.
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
    assert(thumbCount < MaxParticipants);
    // Growing comes before the index is used; where the tables are already long enough, nothing
    // moves.
    GrowTo(thumbCount + 1);
    const int k = thumbCount++;
    thumbs[k] = std::make_unique<CThumbnail>(std::move(thumb));
    thumbPaths[k] = std::move(path);
    photoNames[k] = std::move(name);
    photoIds[k] = std::move(id);
    photoGroups[k] = std::move(group);
    photoStatus[k] = PhotoInPool;
}

// Fills the same name, ID and group tables as AddThumbnail, but counted by photoCount. The status
// stays as it was, so a person found is not in the pool until a thumbnail is added at that index.
void DrawState::AddFoundPhoto(CString path, CString name, CString id, CString group)
{
    assert(photoCount < MaxParticipants);
    GrowTo(photoCount + 1);
    const int k = photoCount++;
    photoPaths[k] = std::move(path);
    photoNames[k] = std::move(name);
    photoIds[k] = std::move(id);
    photoGroups[k] = std::move(group);
}

bool DrawState::AnyoneDrawn() const
{
    if (stopPresses > 0)
        return true;
    for (int k = 0; k < thumbCount; ++k)
        if (photoStatus[k] == PhotoWon || photoStatus[k] == PhotoWithdrawn)
            return true;
    // With repeated wins allowed a winner may still be PhotoInPool, so the slots are searched as
    // well as the statuses.
    for (int p = 0; p < prizeCount; ++p)
        for (int s = 0; s < prizeSlots[p]; ++s)
            if (prizeWinners[p][s] >= 0)
                return true;
    return false;
}

// Before the first draw the thumbnails are rebuilt and renumbered in list order. Afterwards
// prizeWinners holds thumbnail indices, so nobody is moved: entries are updated in place and
// newcomers go at the end.
int DrawState::TakeList(std::vector<ListedPerson>& people)
{
    int leftOut = 0;
    if (!AnyoneDrawn()) {
        // Nobody's place in the draw is known to anyone yet: the list's order, as a fresh start.
        // A thumbnail kept keeps its file: none for a card, also when the photo did not decode.
        std::vector<std::unique_ptr<CThumbnail>> kept(static_cast<size_t>(thumbCount));
        std::vector<CString> keptPaths(static_cast<size_t>(thumbCount));
        for (int k = 0; k < thumbCount; ++k) {
            // Pictures and paths are set aside first, since FreeThumbnails drops the pictures and
            // AddThumbnail then writes over the tables from index 0.
            kept[static_cast<size_t>(k)] = std::move(thumbs[k]);
            keptPaths[static_cast<size_t>(k)] = thumbPaths[k];
        }
        FreeThumbnails();
        for (ListedPerson& person : people) {
            std::unique_ptr<CThumbnail> picture;
            CString path = person.path;
            if (person.picture) {
                // A new picture goes before the kept one. person.thumb is still an index in the
                // old numbering here, so it is read before it is reset.
                picture = std::make_unique<CThumbnail>(std::move(*person.picture));
            } else if (person.thumb >= 0 && person.thumb < static_cast<int>(kept.size())) {
                picture = std::move(kept[static_cast<size_t>(person.thumb)]);
                path = keptPaths[static_cast<size_t>(person.thumb)];
            }
            person.thumb = -1;
            if (!picture || thumbCount == MaxParticipants) {
                // Only someone who has a picture but finds the tables full is counted; one without
                // a picture is skipped uncounted, with thumb at -1.
                leftOut += picture ? 1 : 0;
                continue;
            }
            AddThumbnail(std::move(*picture), std::move(path), person.name, person.id, person.group);
            person.thumb = thumbCount - 1;
        }
        return leftOut;
    }
    std::vector<char> listed(static_cast<size_t>(thumbCount), 0);
    std::vector<ListedPerson*> newcomers;
    for (ListedPerson& person : people) {
        const int k = person.thumb;
        if (k < 0 || k >= thumbCount) {
            // The pointers stay good because `people` is not resized while they are in use.
            newcomers.push_back(&person);
            continue;
        }
        listed[static_cast<size_t>(k)] = 1;
        if (person.picture) {
            thumbs[k] = std::make_unique<CThumbnail>(std::move(*person.picture));
            thumbPaths[k] = person.path;
        }
        photoNames[k] = person.name;
        photoIds[k] = person.id;
        photoGroups[k] = person.group;
        // Only PhotoOffList turns back into PhotoInPool; someone won or withdrawn stays so, though
        // their name, ID and group are updated.
        if (photoStatus[k] == PhotoOffList)
            photoStatus[k] = PhotoInPool;
    }
    // This runs before newcomers are added: `listed` covers only the old thumbCount, and a
    // newcomer's index would lie past its end.
    for (int k = 0; k < thumbCount; ++k)
        if (!listed[static_cast<size_t>(k)] && photoStatus[k] == PhotoInPool)
            photoStatus[k] = PhotoOffList;
    for (ListedPerson* person : newcomers) {
        person->thumb = -1;
        if (!person->picture)
            continue;
        if (thumbCount == MaxParticipants) {
            ++leftOut;
            continue;
        }
        AddThumbnail(std::move(*person->picture), person->path, person->name, person->id, person->group);
        person->thumb = thumbCount - 1;
    }
    return leftOut;
}

// Groups are compared as exact text, so someone with an empty group cannot win a restricted prize
// unless its groups include an empty one. Neither index is checked.
bool DrawState::MayWin(int k, int prize) const
{
    const std::vector<CString>& groups = prizeGroups[prize];
    return groups.empty() || std::find(groups.begin(), groups.end(), photoGroups[k]) != groups.end();
}

void DrawState::GrowTo(int people)
{
    const auto n = static_cast<size_t>(std::max(people, 0));
    // The length of thumbs stands for all seven tables, which must therefore be resized together.
    // They never shrink here, and a negative count is taken as 0.
    if (thumbs.size() >= n)
        return;
    thumbs.resize(n);
    thumbPaths.resize(n);
    photoNames.resize(n);
    photoIds.resize(n);
    photoGroups.resize(n);
    photoStatus.resize(n, PhotoAbsent);
    photoPaths.resize(n);
}

// Only the pictures and the count go. Table lengths, names, paths and statuses stay until
// AddThumbnail writes over them, so read them only below thumbCount.
void DrawState::FreeThumbnails()
{
    for (auto& thumb : thumbs)
        thumb.reset();
    thumbCount = 0;
}
