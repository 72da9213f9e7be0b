/*
 * Tests file downloads at two levels: single transfers to a scratch file, and component updates
 * that the version controller queues on top of the transfer controller. A fake download source
 * offers contents by remote name and can be slowed or made to announce a wrong size. Transfers
 * finish in the background, so tests wait for the idle state before they look at a file or a
 * status. Component tests log in first and then read the status of each file from the version
 * model.
 */
#include "controllers/files/FileTransferController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/Files.h"
#include "foundation/Folders.h"
#include "protocol/SharingMessages.h"
#include "support/ScratchFile.h"
#include "support/Waiting.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{

// 1031 and 1036 are the Windows language identifiers of German and French. Their remote files are
// the ones under de_DE and fr_FR.
constexpr ComponentFile kGerman = LanguageFile(1031);
constexpr ComponentFile kFrench = LanguageFile(1036);

class Download : public testing::Test
{
protected:
    // The language files are written to the client's real folders, not to the scratch file, so
    // they need removing. The destructor's body runs before the members go, so the client can
    // still be asked for the paths.
    ~Download() override
    {
        for (const ComponentFile id : {kGerman, kFrench})
            DeleteFolder(GetParentFolder(NormalizePath(Files().GetFileFolder(id) + Files().GetFileName(id))));
    }

    IFileVersionModel& Files() const { return versions.GetModel(); }
    void Finish()
    {
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(WaitUntil([&] { return transfer.GetModel().IsIdle(); }));
    }
    void LogIn()
    {
        client.manager.GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::LoggedIn);
    }

    // The order of the members matters: the two references are taken from the client, and the
    // entry is built from the path of the target.
    CTestClient client;
    CFileTransferController& transfer = *client.manager.GetFileTransferController();
    CFileVersionController& versions = *client.manager.GetFileVersionController();
    const CScratchFile target{"old"};
    const FileTransferEntry entry{GetFileNameFromPath(target.Path()), GetParentFolder(target.Path())};
};

TEST_F(Download, ReplacesTheFileWhateverItsSize)
{
    for (const std::size_t size : {0, 20000, 20001})
    {
        const std::string content(size, 'n');
        client.downloads.Offer(entry.remoteFile, content);
        transfer.StartDownload(entry, {});
        // Starting the same entry again while it is under way must not count it twice, so the
        // total below stays at one file's size.
        transfer.StartDownload(entry, {});
        EXPECT_EQ(transfer.GetModel().GetTotalBytes(), size);
        Finish();
        EXPECT_EQ(target.Content(), content);
        EXPECT_EQ(transfer.GetModel().GetDoneBytes(), 0u);
    }
}

TEST_F(Download, MissingTruncatedOrCancelledLeavesTheOldFile)
{
    // Nothing has been offered under this name yet, so this is the missing file.
    transfer.StartDownload(entry, {});
    Finish();

    CFakeDownloads::File& file = client.downloads.Offer(entry.remoteFile, std::string(50000, 'n'));
    // The source now promises 50,001 bytes and delivers 50,000, which makes the download
    // truncated.
    ++file.announcedSize;
    transfer.StartDownload(entry, {});
    Finish();

    --file.announcedSize;
    file.slow = true;
    transfer.StartDownload(entry, {});
    // Waiting for the first bytes makes sure that the cancel hits a running transfer and not one
    // that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return transfer.GetModel().GetDoneBytes() > 0; }));
    transfer.CancelDownload();
    EXPECT_TRUE(transfer.GetModel().IsCancelled());

    // The data is collected in a file beside the target, which may go some time after the cancel.
    // The target is checked once for all three cases, since nothing would put "old" back after a
    // wrong replacement.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(target.Path() + L"._TEMP"); }));
    EXPECT_EQ(target.Content(), "old");
}

TEST(DownloadPath, StaysInsideTheFolder)
{
    EXPECT_EQ((FileTransferEntry{L"de_DE/a.strings", L"C:\\data"}.GetLocalPath()), L"C:\\data\\de_DE\\a.strings");
    // The names climb out of the folder, start at a root or a drive, name a stream, or end without
    // a file. ".. /a" is there because Windows drops trailing spaces, which would turn ".. " into
    // "..".
    for (const wchar_t* name : {L"../a", L"b\\..\\..\\a", L".. /a", L"/a", L"C:a", L"a:stream", L"b/"})
        EXPECT_FALSE((FileTransferEntry{name, L"C:\\data"}.GetLocalPath())) << name;
}

TEST_F(Download, EachLoginAsksTheServerForItsDriverVersionAndExpectsTheClientsOwn)
{
    std::vector<std::uint32_t> asked;
    // The handler records the question and then overwrites it in place with the answer. Four
    // numbers in the list mean one question.
    client.server.Answer<CMirrorDriverVersionMessage>([&](CMirrorDriverVersionMessage& request) {
        asked.insert(asked.end(), {request.major, request.minor, request.build, request.revision});
        request = CMirrorDriverVersionMessage(9, 9, 9, 9);
    });
    LogIn();
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Files().GetExpectedVersion(ComponentFile::Client), (FileVersion{0x0004'0006, 0x00CE'0000}));
}

TEST_F(Download, QueuedComponentsAreAllSettledInOrder)
{
    LogIn();
    EXPECT_EQ(Files().GetUpToDateStatus(ComponentFile::GdiPlus), FileStatus::UpToDate);
    client.downloads.Offer(L"de_DE/Localizable.strings", "text");
    CHintRecorder settled(Files());
    versions.MakeFileUpToDate(kGerman);
    // No French file is offered, so this one fails. It must still settle, as out of date, and
    // leave the queue empty.
    versions.MakeFileUpToDate(kFrench);
    Finish();
    EXPECT_EQ(settled.Take(), (std::vector{kGerman, kFrench}));
    EXPECT_EQ(Files().GetUpToDateStatus(kGerman), FileStatus::UpToDate);
    EXPECT_EQ(Files().GetUpToDateStatus(kFrench), FileStatus::OutOfDate);

    versions.MakeFileUpToDate(kGerman);
    // There is no wait here: a component that is already up to date settles within the call and
    // starts no transfer.
    EXPECT_EQ(settled.Take(), std::vector{kGerman});
    EXPECT_TRUE(transfer.GetModel().IsIdle());
}

TEST_F(Download, CancelMarksOnlyTheRunningComponentAndAskingAgainResumes)
{
    LogIn();
    CFakeDownloads::File& german = client.downloads.Offer(L"de_DE/Localizable.strings", std::string(50000, 'n'));
    client.downloads.Offer(L"fr_FR/Localizable.strings", "text");
    german.slow = true;
    versions.MakeFileUpToDate(kGerman);
    versions.MakeFileUpToDate(kFrench);
    // German is slow and still running, with French queued behind it. The cancel ends both, but
    // French never began and keeps its out-of-date status.
    transfer.CancelDownload();
    EXPECT_EQ(Files().GetUpToDateStatus(kGerman), FileStatus::DownloadCancelled);
    EXPECT_EQ(Files().GetUpToDateStatus(kFrench), FileStatus::OutOfDate);

    german.slow = false;
    // Asking in the reverse order shows that neither the cancelled component nor the dropped one
    // blocks a later request.
    for (const ComponentFile id : {kFrench, kGerman})
    {
        versions.MakeFileUpToDate(id);
        Finish();
        EXPECT_EQ(Files().GetUpToDateStatus(id), FileStatus::UpToDate);
    }
}

} // namespace
} // namespace CorvaneClient
