// --verify: the participants that decode now, the prize table now, and each record replayed
// against them.
#include "app/Verify.h"

#include "app/Rehearsal.h"
#include "assets/ResultsRecord.h"
#include "assets/Roster.h"
#include "assets/Settings.h"
#include "assets/Verification.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <algorithm>
#include <memory>

// Checks finished draws by replaying them: the prize table and the participants are read once from
// the event folder, then each record is parsed and handed to VerifyRecord with both. With no
// record, or a list that cannot be used, it returns 1 before any photo is decoded. A record that
// fails is reported and the loop goes on, so one run reports on them all.
int RunVerify(const RunOptions& options, const CString& record, std::FILE* out)
{
    const CString& dir = options.eventDir;
    std::vector<CString> records;
    if (!record.empty()) {
        records.push_back(record);
    } else {
        for (const CString& name : FolderEntries(dir + "results/"))
            if (IsRecordFileName(name))
                records.push_back(dir + "results/" + name);
        // Reports come in the order of the file names, whatever order the folder lists them in.
        std::sort(records.begin(), records.end());
    }
    if (records.empty()) {
        WriteText(out, Tr("no record to verify in {0}\n", { dir + "results/" }));
        return 1;
    }

    auto prizes = std::make_unique<DrawState>();
    SetPrizeTable(*prizes, ReadSettingsFile(dir + "setting.txt"));
    CString listError;
    // The list is settled before the photos are decoded: an error here would leave no participants
    // to replay against.
    const Cast cast = CastEvent(dir + "imgs/", MaxPhotos, MaxParticipants, listError);
    if (!listError.empty()) {
        WriteText(out, listError + "\n");
        return 1;
    }
    std::vector<CString> why;
    // Whether a photo decodes does not depend on its size: small cells decode quickest.
    const std::vector<VerifiedParticipant> participants = DecodedCast(cast, { 64, 48 }, why);

    // Only ever raised to 1 and never set back: when the second of three records fails, the third
    // is still checked and the result stays 1.
    int status = 0;
    for (const CString& path : records) {
        std::string bytes;
        if (!ReadRegularFile(path, LargestRecord, bytes)) {
            WriteText(out, Tr("{0}: cannot be read ({1})\n", { path, LastErrorText() }));
            status = 1;
            continue;
        }
        // The lists kept beside the record for runs whose list has changed since.
        const CString folder = path.substr(0, path.find_last_of("/\\") + 1);
        // Looks beside the record, not in the event's results/: "a/b/r.txt" gives the folder
        // "a/b/", and a bare "r.txt" gives an empty one, because npos + 1 wraps to 0, so the
        // current directory is used. No value means that no such list could be read, which differs
        // from a list that is empty.
        const FindKeptList kept = [&folder](const CString& fingerprint) -> std::optional<std::string> {
            std::string text;
            if (!ReadRegularFile(folder + KeptListName(fingerprint), LargestRecord, text))
                return std::nullopt;
            return text;
        };
        const Verification verified = VerifyRecord(ParseResults(bytes), participants, *prizes, kept);
        if (verified.Verified()) {
            WriteText(out,
                verified.room.empty()
                    ? Tr(
                        "{0}: verified: {1} winners in {2} runs follow from the fingerprint {3} and the seed "
                        "the record states (no number from the room: nobody outside chose it)\n",
                        { path, std::to_string(verified.winners), std::to_string(verified.runs),
                            verified.fingerprint })
                    : Tr("{0}: verified: {1} winners in {2} runs follow from the fingerprint {3} and the "
                         "number "
                         "{4}\n",
                        { path, std::to_string(verified.winners), std::to_string(verified.runs),
                            verified.fingerprint, verified.room }));
            // Still a success, but the reader is told that these runs do not rest on the folder as
            // it stands.
            if (verified.keptRuns > 0)
                WriteText(out,
                    Tr("{0}: {1} of its runs were checked against the list kept beside it: the event's "
                       "folder "
                       "has changed since (its fingerprint now: {2})\n",
                        { path, std::to_string(verified.keptRuns), verified.fingerprintNow }));
            continue;
        }
        status = 1;
        // A line above 0 places the failure in the record; otherwise the verdict is on the record
        // as a whole.
        WriteText(out,
            verified.badLine > 0 ? Tr("{0}, line {1}: does not follow: {2}\n",
                { path, std::to_string(verified.badLine), verified.what })
                                 : Tr("{0}: does not verify: {1}\n", { path, verified.what }));
    }
    return status;
}
